// A page view as the chart commands see it, and the entries that bring the page's chart
// commands and its chart objects' requests to them.
#pragma once
#include "tickdesk/pageviews/PageChartCommands.h"

class CCutBase;
class CViewCutPage;

class CutPageCommandTarget : public ChartCommandPage {
public:
    explicit CutPageCommandTarget(CViewCutPage* pPage) : m_pPage(pPage) {}
    CViewCutPage* GetPage() const { return m_pPage; }

    ChartOpenRequest& OpenRequest() override;
    const StockEntry* CurrentStock() override;
    BOOL IsRightPage() override;
    BOOL UsesOwnBox() override;
    int OpenChart(const ChartOpenRequest& request) override;
    BOOL HasCurrentPane() override;
    void AddPaneStyle(uint32_t bits) override;
    void ClearPaneStyle(uint32_t bits) override;
    void PaneDayCount(UINT command) override;
    void Relayout() override;
    std::vector<StockKey> GetStockList() override;
    void SetStockList(const std::vector<StockKey>& stocks, int index) override;
    void RefreshFrameRequests() override;
    void ActivateInFrame() override;
    int CurrentPeriod(BOOL alt) override;
    void RunCommand(UINT command) override;
    BOOL OpenInPageType(int pageType, const ChartOpenRequest& request) override;

private:
    CViewCutPage* m_pPage;
};

// The minute pane's day-count operation (the pane family puts it in place; none: nothing).
using PaneDayCountHandler = void (*)(CCutBase* pPane, UINT command);
void SetPaneDayCountHandler(PaneDayCountHandler handler);

// A chart command of the page's menus and keys; 1 when one of the family took it.
int RunPageChartCommand(CViewCutPage* pPage, UINT command);
// 技术分析 on the page for the security (the page's own without one).
int OpenPageTechAnalysis(CViewCutPage* pPage, const StockEntry* pStock);
// The security's chart of the command on the page (0: its intraday chart).
int OpenPageChartForStock(CViewCutPage* pPage, const StockEntry* pStock, UINT command);

// The page's chart commands in its message map: ON_PAGE_CHART_COMMANDS().
#define ZQ_PAGE_CHART_ENTRY(first, last) \
    {WM_COMMAND, CN_COMMAND, (UINT)(first), (UINT)(last), nullptr, \
     [](CCmdTarget* pTarget, AFX_MSGCALL& call) -> BOOL { \
         return RunPageChartCommand(static_cast<ThisClass*>(pTarget), call.nID) != 0; }},
#define ON_PAGE_CHART_COMMANDS() \
    ZQ_PAGE_CHART_ENTRY(kCmdTechAnalysis, kCmdTrend) \
    ZQ_PAGE_CHART_ENTRY(kCmdTodayTrend, kCmdTodayTrend) \
    ZQ_PAGE_CHART_ENTRY(kCmdRecentDaysFirst, kCmdRecentDaysLast) \
    ZQ_PAGE_CHART_ENTRY(kCmdStarField, kCmdStarField) \
    ZQ_PAGE_CHART_ENTRY(kCmdTickTrend, kCmdTickTrend) \
    ZQ_PAGE_CHART_ENTRY(kCmdGannFirst, kCmdGannLast)
