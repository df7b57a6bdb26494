// CViewTLFX: a "[图形分析]" quote page: a stock opens as the index technical chart or the
// K-line chart, period code 6 and display mode 1.
#pragma once
#include "tickdesk/pageviews/ViewQuote.h"

class CViewTLFX : public CViewQuote {
    DECLARE_DYNCREATE(CViewTLFX)
public:
    CViewTLFX();
    int OpenGraphAnalysis(const ChartOpenRequest* pRequest) override;
    // The pane host's technical pane, asked to activate it.
    int OpenTechnicalPane(StockEntry* pStock, int nActivate) override;
};
