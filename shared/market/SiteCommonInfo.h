// The one communication settings record (1606 bytes), kept in Communication.ini under
// section and key "站点公共信息".
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/ProxyEntry.h"

#pragma pack(push, 1)
struct SiteCommonInfo
{
    char currentSite[6][128];     // 0    current site of kinds 1 to 6 (its section name)
    uint8_t autoLogin;            // 768  log in automatically at start-up
    uint8_t unifiedLogin;         // 769  every site logs in with savedUser and savedPassword
    uint8_t autoSite[6];          // 770  automatic site choice of kinds 1 to 6
    uint8_t mainLogin[6];         // 776  main-login marker of kinds 1 to 6 (its own kind or 0)
    uint8_t fastestOnReconnect;   // 782
    uint8_t autoReconnect;        // 783
    uint8_t useBrowserSettings;   // 784
    uint8_t useDialUp;            // 785
    char dialEntry[128];          // 786
    uint8_t useDefaultProxy;      // 914
    char oldProxyUser[64];        // 915  default proxy of the older layout
    char oldProxyPassword[64];    // 979
    char oldProxyHost[17];        // 1043
    int32_t oldProxyPort;         // 1060
    int32_t oldProxyType;         // 1064
    char savedUser[64];           // 1068
    char savedPassword[64];       // 1132
    uint8_t savePassword;         // 1196
    uint8_t loginDialogFlag;      // 1197
    uint8_t rememberUser;         // 1198
    uint8_t carrier;              // 1199
    uint8_t askCarrier;           // 1200
    uint8_t loginPageFlags;       // 1201 bit 0: log in with user ID and password
    uint8_t unused1202;           // 1202
    uint8_t autoSiteTrading;      // 1203
    uint8_t mainLoginTrading;     // 1204
    uint8_t tradingRow;           // 1205
    uint32_t tradingWindow;       // 1206
    int32_t proxyMoved;           // 1210 1 once the older default proxy moved to defaultProxy
    ProxyEntry defaultProxy;      // 1214
    char currentTradingSite[128]; // 1478
};
#pragma pack(pop)

static_assert(sizeof(SiteCommonInfo) == 1606);
static_assert(offsetof(SiteCommonInfo, autoLogin) == 768);
static_assert(offsetof(SiteCommonInfo, mainLogin) == 776);
static_assert(offsetof(SiteCommonInfo, dialEntry) == 786);
static_assert(offsetof(SiteCommonInfo, oldProxyPort) == 1060);
static_assert(offsetof(SiteCommonInfo, savedUser) == 1068);
static_assert(offsetof(SiteCommonInfo, savePassword) == 1196);
static_assert(offsetof(SiteCommonInfo, tradingWindow) == 1206);
static_assert(offsetof(SiteCommonInfo, defaultProxy) == 1214);
static_assert(offsetof(SiteCommonInfo, currentTradingSite) == 1478);
