// CViewGraphAnalyse: the "[图形分析]" chart page of the financial formulas: a stock opens as the
// index technical chart or the day K-line chart with the last financial formula drawn over
// it; the information module's messages are not its business.
#pragma once
#include "platform/classlib/StringArray.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewGraphAnalyse : public CViewCutPage {
    DECLARE_DYNCREATE(CViewGraphAnalyse)
public:
    CViewGraphAnalyse();
    // Every chart this page opens is the graph analysis chart of the request's stock.
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend) override;
    int OpenGraphAnalysis(const ChartOpenRequest* pRequest);
    // The pane host's technical pane, then the last financial formula as its main-chart
    // indicator list. 0.
    int OpenTechnicalPane(StockEntry* pStock, int nActivate) override;
    const CStringArray& GetFormulaNames() const { return m_names; }

    // The last financial formula's name, program-wide: read once from the profile
    // ("UserData", "LastFinFormula") while it is empty.
    static CString& LastFinancialFormula();
    // The name as held now, without reading the profile.
    static CString PeekLastFinancialFormula();

protected:
    afx_msg LRESULT OnInfoModuleMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CStringArray m_names;
};
