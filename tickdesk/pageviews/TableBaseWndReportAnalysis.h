// CTableBaseWndReportAnalysis: the table window of the many-stock analysis reports (indicator
// ranking, strength report, interval analysis, hot-block analysis). Its strip shows the
// standard market buttons until the first analysis request, and never again after it.
#pragma once
#include "tickdesk/pageviews/TableBaseWnd.h"

constexpr UINT kAnalysisGridMessage = WM_USER + 10;  // 1034: to the analysis grid
constexpr uint32_t kAnalysisMarketTabs = 0x61;

class CTableBaseWndReportAnalysis : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndReportAnalysis)
public:
    CTableBaseWndReportAnalysis();

    // A grid whose window refuses to close stays (logged, null); otherwise the grid of the
    // open type, its caption on the page's title bar and the type's start (the history
    // warning, the ranking's start message, the block report's worker).
    CZqGridTable* CreateGrid(LPCSTR lpszName, ChartOpenRequest* pRequest, ReportTabItem* pItem, int a, int b,
                             int c) override;
    void GetTabCaption(CString& text, const ChartOpenRequest* pRequest, int a, int b) override;
    // The analysis grids take their answers (the block report's quotes among them) as messages.
    int ProcessAnswer(CommNotify* pNotify) override;
    void PrepareForRequest(const ChartOpenRequest* pRequest, int nFlag) override;
    void RelayoutAndReset(int a, int b) override;
    uint32_t GetMarketTabFlags() const { return m_nMarketTabFlags; }

protected:
    CZqGridTable* MakeGridForType(int nOpenType) override;
    afx_msg LRESULT OnAnalysisGridMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
