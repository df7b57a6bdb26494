// The pages of the right-hand bottom pane and the notice it hands its host with a page id.
#pragma once
#include <windows.h>
#include <cstdint>

class StockEntry;

// RightPageId: the pages 40000 to 40047 of the right-hand bottom pane.
constexpr int kRightPageQuote = 40000;
constexpr int kRightPageTicks = 40001;
constexpr int kRightPagePrices = 40002;
constexpr int kRightPageTrend = 40003;
constexpr int kRightPageIndex = 40004;
constexpr int kRightPageHostArea = 40005;
constexpr int kRightPageHtml = 40007;
constexpr int kRightPageCost = 40008;
constexpr int kRightPageTicksAlone = 40010;
constexpr int kRightPageHKQuote = 40012;
constexpr int kRightPageHKBidAsk = 40013;
constexpr int kRightPageBuyCodes = 40014;
constexpr int kRightPageSellCodes = 40015;
constexpr int kRightPageBuyNames = 40016;
constexpr int kRightPageSellNames = 40017;
constexpr int kRightPageHKRelated = 40018;
constexpr int kRightPageHKStatic = 40019;
constexpr int kRightPageHKValue = 40020;
constexpr int kRightPageHKQuoteB = 40021;
constexpr int kRightPageHKStaticB = 40022;
constexpr int kRightPageHKValueB = 40023;
constexpr int kRightPageRange = 40024;
constexpr int kRightPageFuturesTicks = 40025;
constexpr int kRightPageFuturesQuote = 40026;
constexpr int kRightPageForex = 40027;
constexpr int kRightPageFuturesStats = 40028;
constexpr int kRightPageQuote29 = 40029;
constexpr int kRightPageFinance = 40030;
constexpr int kRightPageOrderBook = 40031;
constexpr int kRightPageRights = 40032;
constexpr int kRightPageBigOrders = 40033;
constexpr int kRightPageValues = 40034;
constexpr int kRightPageWindow35 = 40035;
constexpr int kRightPageEtf = 40039;
constexpr int kRightPageTitle = 40040;
constexpr int kRightPageDealerCost = 40041;
constexpr int kRightPageTenLevel = 40042;
constexpr int kRightPageTenLevelB = 40043;
constexpr int kRightPageTicksB = 40044;
constexpr int kRightPageFundFlow = 40045;
constexpr int kRightPageUnlockCost = 40046;
constexpr int kRightPageGauge = 40047;
// The fund-flow figure's second request kind.
constexpr int kRightFundFlowKind2 = 40048;
// The chart command that moves the host's floating detail window.
constexpr int kFloatingDetailCommand = 30228;

// Actions of the HTML page's notice.
constexpr int kHtmlShowEnable = 0;
constexpr int kHtmlDestroy = 1;
constexpr int kHtmlCreate = 2;
constexpr int kHtmlShow = 3;
constexpr int kHtmlHide = 4;

// The notice handed with a page id to the host's ChartCommand. Its 32-bit form is 36 bytes;
// it never leaves the process, so this record holds whole pointers in the same order.
struct PageNotice {
    int32_t action = 0;         // action or page id
    int32_t value = 0;          // 0; the day's date in the K-line pane's past-day notice
    void* area = nullptr;       // RECT* of the page area, or in a request notice the sequence
    void* lengthOut = nullptr;  // int16_t* where the host writes the request length
    StockEntry* stock = nullptr;
    void* packets = nullptr;    // DispatchArgs* of a request notice
    void* lengths = nullptr;
    int32_t extra = 0;
    HWND window = NULL;         // the HTML window; the host writes a new one here
    // In-process only: a request notice's answer, a new[] packet the host hands back (its
    // length in lengthOut).
    uint8_t* answer = nullptr;
};
