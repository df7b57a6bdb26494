// CViewReport: the quote report page: a table window of the second report slot filling the
// page, with the market's report tabs, opened on a market when the page is first shown.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CGridTableReport;

// The market the report page opens on: Shanghai A shares.
constexpr uint16_t kReportPageDefaultMarket = 0x1101;

class CViewReport : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReport)
public:
    CViewReport();
    ~CViewReport() override;

    // The report grid of the page's table window, null before it exists.
    CGridTableReport* GetReportTable();
    // Opens the report of a market category word.
    BOOL OpenMarketReport(uint16_t marketWord);
    // A block's report request (130 with a block kind: a block by name) goes to the page's own
    // report table; any other opening is the page's as before.
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int keepPanel, int forceTrend) override;
    // Whether this page is in the page frame that requests and answers go through.
    bool IsOnActivePage() const;
    // The table's quotes asked for again (after a reconnect, say): a new server session
    // pushes only what was asked of it.
    void Refresh() override;
    const StockEntry* GetSelectedStock() const override;
    // The grid's function key for the keyboard wizard's two-character input "01" to "06"
    // (F1 to F6); 0 for any other text.
    static UINT WizardFunctionKey(const CString& text);
    // The wizard's Enter with "01" to "06" is that function key in the grid; other keys are
    // the page's.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Code 4097, or 4096 with a stock of the shown market group: Enter as from the wizard;
    // 4096 with another group: 4096; 0 otherwise.
    int HandleStockCommand(int nCode, const StockEntry* pStock);
    // The table window's title in table mode, else " ".
    void GetTitleText(CString* out) const override;
    // The keyboard focus goes to the report grid.
    void FocusContent() override;
    // A message for the report grid, sent on; 0 without a grid.
    LRESULT ForwardToGrid(UINT message, WPARAM wParam, LPARAM lParam);
    // The page's request again as the market report (130), the block name cleared: mode 1 has
    // the table window rebuild on it, any other mode has the page open it.
    int RequestRanking(int nMode);

protected:
    void OnInitialUpdate() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMinuteChart();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bReportOpen = false;  // the market's stocks are in the table
    int m_nOpenTries = 0;
};
