// CViewCompare: a "[图形分析]" quote page: a stock opens as the index technical chart or the
// K-line chart, the period kept.
#pragma once
#include "tickdesk/pageviews/ViewQuote.h"

class CViewCompare : public CViewQuote {
    DECLARE_DYNCREATE(CViewCompare)
public:
    CViewCompare();
    int OpenGraphAnalysis(const ChartOpenRequest* pRequest) override;
    // The page's technical pane (made for the request's period and stock when it has none)
    // becomes the current pane with its main figure active. 1.
    int OpenTechnicalPane(StockEntry* pStock, int nActivate) override;
};
