// CViewQuote: the quote page family: chart pages whose indicator strip stays away while the
// page is in view mode 2, and whose double click switches minute and day charts.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewQuote : public CViewCutPage {
    DECLARE_DYNCREATE(CViewQuote)
public:
    CViewQuote();
    CVelCoolTab* ShowTabStrip(int nFlags, CVelCoolTab* pStrip) override;
    // The "[图形分析]" pages' way of opening a stock (Compare, TLFX); the plain quote page opens
    // its request as it is.
    virtual int OpenGraphAnalysis(const ChartOpenRequest* pRequest);
    // Code 4096 for a stock of the page's market group: Enter as from the keyboard wizard;
    // another group: 4096 (the frame opens another page); 0 otherwise.
    int HandleStockCommand(int nCode, const StockEntry* pStock);
};
