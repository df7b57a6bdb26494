// The chart-opening commands of a page (技术分析, 分时走势, TICK, multi-day trends, 星空图, Gann
// charts), the command pages by name, and the period and index operations of a page's pane
// host. They work on the page through ChartCommandPage and reach other frames through
// ChartCommandFrames, which the page frames put in place.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class StockEntry;

// Commands.
constexpr UINT kCmdTechAnalysis = 30222;   // 技术分析
constexpr UINT kCmdTrend = 30223;          // 分时走势
constexpr UINT kCmdTodayTrend = 30068;     // 当日分时
constexpr UINT kCmdChooseStock = 30088;    // 选择股票
constexpr UINT kCmdRecentDaysFirst = 30147;  // 最近2日 ... 最近10日
constexpr UINT kCmdRecentDaysLast = 30157;
constexpr UINT kCmdStarField = 30234;      // 星空图
constexpr UINT kCmdTickTrend = 30248;      // TICK
constexpr UINT kCmdGannFirst = 30284;
constexpr UINT kCmdGannLast = 30290;
constexpr UINT kCmdLevel2Page = 30112;
// The handled-without-a-result answer of the pane-host operations.
constexpr int kHandledNoResult = 1024;
// Trend style bits of a minute pane.
constexpr uint32_t kPaneMultiDayStyle = 0x200000;
constexpr uint32_t kPaneTickStyle = 0x400000;

// One page as the commands see it.
class ChartCommandPage {
public:
    virtual ~ChartCommandPage() = default;
    virtual ChartOpenRequest& OpenRequest() = 0;
    // The pane host's current stock, null without one.
    virtual const StockEntry* CurrentStock() = 0;
    virtual BOOL IsRightPage() = 0;
    // Whether the pane host shows the chart in its own box (display mode 1).
    virtual BOOL UsesOwnBox() { return FALSE; }
    // The pane host opens the request, with re-layout.
    virtual int OpenChart(const ChartOpenRequest& request) = 0;
    virtual BOOL HasCurrentPane() = 0;
    virtual void AddPaneStyle(uint32_t bits) = 0;
    virtual void ClearPaneStyle(uint32_t bits) = 0;
    // The current pane's day-count operation.
    virtual void PaneDayCount(UINT command) = 0;
    virtual void Relayout() = 0;
    virtual std::vector<StockKey> GetStockList() = 0;
    virtual void SetStockList(const std::vector<StockKey>& stocks, int index) = 0;
    virtual void RefreshFrameRequests() = 0;
    // The page's frame makes it its active page (and is activated).
    virtual void ActivateInFrame() = 0;
    // The chart's current period code (alt: the chart's other period query).
    virtual int CurrentPeriod(BOOL alt) = 0;
    // The technical-switch operation of the page's menus (open type 96); its result.
    virtual int SwitchToTechnical() { return 0; }
    // A command to the page itself, as from a menu.
    virtual void RunCommand(UINT command) = 0;
    // The pane host's page-opening operation: the page of that type opens the request; FALSE
    // when no page took it.
    virtual BOOL OpenInPageType(int, const ChartOpenRequest&) { return FALSE; }
};

// What the commands need of the page frames.
class ChartCommandFrames {
public:
    virtual ~ChartCommandFrames() = default;
    // The active cut page of the frame that FindPageFrame gives for page type -1 (asked with
    // 0, then with 1), null when none or when that frame is the active child frame.
    virtual ChartCommandPage* FindChartFramePage(ChartCommandPage& from) = 0;
    // A right-hand page's frame's active cut page when it is a window and not the page.
    virtual ChartCommandPage* ActiveFramePageOf(ChartCommandPage& from) = 0;
    // The active cut page of the frame FindPageFrameForStock gives for the command.
    virtual ChartCommandPage* FindPageForStock(const StockKey& stock, UINT command) = 0;
    // Opens the stored page of that name for the stock; FALSE when it does not open.
    virtual BOOL OpenPageByName(ChartCommandPage& from, LPCSTR name, const StockKey* stock) = 0;
    // Saves the current page under the name (the page does not exist yet).
    virtual void SavePageFile(ChartCommandPage& from, LPCSTR name) = 0;
    // Command 30088 (the stock chooser) to the given page's frame, else the active child frame.
    virtual void ChooseStock(ChartCommandPage* target) = 0;
    virtual void ShowMessage(LPCSTR text) = 0;
    // The main cut page of the page's frame, null without one.
    virtual ChartCommandPage* MainCutPageOf(ChartCommandPage&) { return nullptr; }
};
void SetChartCommandFrames(ChartCommandFrames* frames);
ChartCommandFrames* GetChartCommandFrames();

// The commands; 1 when a chart was opened (or the command was passed on), else 0.
int OpenTechAnalysis(ChartCommandPage& page, const StockEntry* stock);
int OnTrendCommand(ChartCommandPage& page);
int OpenChartForStock(ChartCommandPage& page, const StockEntry* stock, UINT command, ChartCommandPage* target);
// OpenChartForStock with the page's current stock.
int OpenChartCommand(ChartCommandPage& page, UINT command, ChartCommandPage* target);
// A chart command of this family by id: 30222, 30223, 30290 (the Gann parameters), the rest
// to OpenChartForStock; 0 for a command of no chart.
int RunChartCommand(ChartCommandPage& page, UINT command);
bool IsPageChartCommand(UINT command);
// The Gann parameter dialog of a kind (112 the square, 113 the hexagon) for a figure; 1 on OK.
int OpenGannDialog(ChartCommandPage& page, int kind, void* figure);

// The name of the page a command opens for a stock under the display style: 1 with a name,
// 0 without one, 30112 for the trend command in style 1.
int GetCommandPageName(const StockKey* stock, int command, CString& name);
int GetCommandPageNameForStyle(const StockKey* stock, int command, int styleFlags, CString& name);
// GetCommandPageName; when it gives a name the page settings do not hold, the current page
// is saved under it first.
int EnsureCommandPage(ChartCommandPage& page, const StockKey* stock, int command, CString& name);

// Period and index operations on the page's own request.
int OpenTechnicalPeriod(ChartCommandPage& page, int period, int message);
int OpenTechnicalPeriodAlt(ChartCommandPage& page, int period, int message);
// The next and previous index chart kind (16-34, with their skips and wraps).
int NextIndexKind(int type);
int PreviousIndexKind(int type);
int OnIndexNext(ChartCommandPage& page, ChartCommandPage* other = nullptr);
int OnIndexPrevious(ChartCommandPage& page, ChartCommandPage* other = nullptr);
int IsType272(ChartCommandPage& page, ChartCommandPage* other = nullptr);
