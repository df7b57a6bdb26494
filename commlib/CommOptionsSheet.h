// The communication settings for codes 0x02 and 0x10 of VelSetCommOptions: the tree sheet of
// the address pages and the advanced page, run modally over the library's settings record,
// which is read from Communication.ini before and written back after.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

class CImageList;
class CommSiteSettings;

// Adds the page's 32 x 32 picture (bitmap resource name, magenta transparent); one that
// cannot be loaded is added as a blank, so every later page keeps its own.
void AddSheetPageImage(CImageList& images, const char* name);

// The library's settings object: the application's, else one kept for the process (a
// program that links the library's code without its application object).
CommSiteSettings& LibrarySiteSettings();

struct ConnectInfo;

// lParam of "VEL ORN HqjyData" to the trading-link window, around a run of the sheet.
struct TradingLinkNotice {
    int32_t size;        // 16
    uint32_t handle;     // the caller's ConnectInfo word at +346 (stored as 0)
    int32_t event;       // kSheetOpening or kSheetClosed
    int32_t serverKind;  // the caller's ConnectInfo server kind
    static constexpr int32_t kSheetOpening = 0x4000;
    static constexpr int32_t kSheetClosed = 0x8000;
};
static_assert(sizeof(TradingLinkNotice) == 16);
static_assert(offsetof(TradingLinkNotice, handle) == 4);
static_assert(offsetof(TradingLinkNotice, event) == 8);
static_assert(offsetof(TradingLinkNotice, serverKind) == 12);

// The settings sheet: an address page for each allowed kind whose market switch of
// Peltomark.ini is on, then the advanced page. Any end but OK puts the current sites back;
// the record is written in every case. 1 when the sheet was closed with OK. caller (or null)
// serves only the trading-link notices. firstPage: 1 quotes, 2 information, 3 futures,
// 4 foreign exchange, 5 Hong Kong, 6 trading, 7 advanced; else the first page added.
int OpenCommSettingsSheet(ConnectInfo* caller, const char* title, bool information, bool futures,
                          bool foreignExchange, bool hongKong, bool outerMarkets, int firstPage,
                          bool trading, bool quotes, HWND parent = nullptr);

// Codes 0x02 (every kind) and 0x10 (the advanced page alone) of VelSetCommOptions.
int RunCommOptionsSheet(int code, HWND parent, ConnectInfo* caller);
