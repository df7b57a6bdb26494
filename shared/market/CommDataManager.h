// The communication data manager: one connection channel per server kind, created for the
// window that receives "VEL Comm Data"; it fills each channel's parameters from the site
// settings, reconnects dropped links, probes live ones, routes the library's notices to the
// owner's data sink by channel and builds the connection menu and status text.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <vector>
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/String.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataSink.h"
#include "shared/market/CommThreadData.h"
#include "shared/market/LoginRecord.h"
#include "shared/market/SiteCommonInfo.h"

// wParam values of OnCommNotify that carry one of the manager's connections in lParam.
constexpr WPARAM kCommConnectRequest = 1024;
constexpr WPARAM kCommIsConnectedRequest = 1025;
constexpr WPARAM kCommDisconnectRequest = 1026;
constexpr uint16_t kAllChannels = 0xFFFF;
constexpr uint16_t kSaveSiteMarker = 100;
constexpr uint16_t kLoginMarkA = 127;
constexpr uint16_t kLoginMarkB = 146;

// Command ids of the connection menu.
constexpr UINT kMenuDisconnectAll = 100;
constexpr UINT kMenuCommSettings = 110;
constexpr UINT kMenuReconnectAll = 200;
constexpr UINT kMenuSiteBase = 0x1000;

class CommDataManager
{
public:
    CommDataManager();
    virtual ~CommDataManager();
    CommDataManager(const CommDataManager&) = delete;
    CommDataManager& operator=(const CommDataManager&) = delete;

    // The handler behind "VEL Comm Data". Posted records (the closed notice) are released
    // here, whoever they reach.
    virtual int OnCommNotify(CommDataSink* sink, WPARAM wParam, LPARAM lParam);

    int CreateMarketChannels(HWND owner, UINT message, int quotes, int info, int futures, int forex, int hongKong,
                             int outer, int anyThread, const LoginRecord* login);
    int AddChannel(uint16_t channel, HWND owner, uint32_t serverKind, const LoginRecord* login);
    CommConnection* GetCommConnection(uint16_t channel, CommThreadData** data = nullptr);
    CommConnection* FindChannelByKind(uint32_t serverKind, CommThreadData** data = nullptr);
    CommConnection* FindChannelByHandle(uint32_t handle, uint16_t* channel = nullptr, CommThreadData** data = nullptr);
    CommConnection* GetLiveConnection(uint16_t channel, CommThreadData** data = nullptr);
    int GetActiveChannels(uint16_t* pending = nullptr);
    // The first channel still waiting for its first connection (its mark cleared), or
    // kAllChannels; a channel with no site to connect to clears its mark and waits for nothing.
    uint16_t TakeUnstartedChannel();
    int IsFirstAttempt(uint16_t channel);
    int IsFirstAttemptByHandle(uint32_t handle);
    static int ConnectWithLogin(CommDataManager* manager, uint16_t channel, int skipPrerequisite, int unused,
                                const LoginRecord* login, uint16_t optionFlags);
    // Spec kAllChannels drops every link (the timers bring them back); else toggles one
    // channel, switching first to the site named by the text when it is another.
    int Reconnect(uint16_t spec, const char* siteName = nullptr);
    void EnableReconnectTimer(int on, int key, int keyIsServerKind);
    void RetireChannel(CommThreadData* data);
    CString GetStatusText();
    // Creates a pop-up menu into *menu (the caller destroys it); returns the number of
    // connected channels.
    int BuildConnectionMenu(HMENU* menu, int addCommands);
    void CloseAllChannels();
    // Drops every channel's link and keeps the channels, to be connected again.
    void DisconnectAllChannels();

    bool AnyThread() const { return anyThread_ != 0; }
    // Makes the calling thread the one whose notices the manager takes (a manager made on one
    // thread for a window that lives on another).
    void AdoptCallingThread() { homeThread_ = GetCurrentThreadId(); }
    bool TimersEnabled() const { return timersEnabled_ != 0; }
    void SetTimersEnabled(bool on) { timersEnabled_ = on ? 1 : 0; }
    // The channels in map order.
    std::vector<CommThreadData*> Channels() const;
    // Whether the address is one of this manager's connections.
    bool OwnsConnection(const CommConnection* connection) const;
    bool IsProcessWide() const;

    // Communication.ini and Peltomark.ini in the Setting folder of the current program folder,
    // or the paths set here; a call with nulls goes back to the Setting folder.
    static CString CommIniPath();
    static CString ProgramIniPath();
    static void SetSettingsPaths(const char* commIni, const char* programIni);
    // Whether a path was set above (else each is derived from the program folder).
    static bool HasCommIniPath();
    static bool HasProgramIniPath();

private:
    // Each channel with a link whose current site could be loaded from the site settings.
    void ForEachCurrentSite(const std::function<void(CommThreadData*, CommConnection*)>& visit);
    void BuildSiteMenu(HMENU menu, CommThreadData* data, const char* itemText, const char* status);
    int RouteNotify(CommDataSink* sink, WPARAM wParam, CommNotify* notify);

    CMapWordToPtr channels_{10};
    std::vector<CommThreadData*> retired_;
    uint8_t anyThread_ = 0;
    uint8_t timersEnabled_ = 1;
    DWORD homeThread_ = 0;
};

// The process-wide manager, made on first use.
CommDataManager& GetCommDataManager();
// The in-memory communication settings record the page frame reads from Communication.ini.
SiteCommonInfo& GetCommSettingsRecord();
// Connects a channel of the process-wide manager.
int ConnectChannel(int channel, int unused, int disconnectAllFirst);
int ConnectConnectionWithLogin(CommDataManager* manager, CommConnection* connection, const LoginRecord* login);
// The channel of the main login server from Communication.ini; 1 when it cannot be read.
int GetMainLoginChannel();
// The server kinds switched on in the program profile's market switches (quotes always);
// 1 when the profile cannot be read.
int CountConfiguredChannels();
