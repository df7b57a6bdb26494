// CViewGraphAnalyse: the "[图形分析]" chart page of the financial formulas: a stock opens as the
// index technical chart or the day K-line chart; the information module's messages are not
// its business.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewGraphAnalyse : public CViewCutPage {
    DECLARE_DYNCREATE(CViewGraphAnalyse)
public:
    CViewGraphAnalyse();
    int OpenGraphAnalysis(const ChartOpenRequest* pRequest);

protected:
    afx_msg LRESULT OnInfoModuleMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
