// CViewQuote: the quote page family: chart pages that keep one indicator strip per chart kind
// (minute, K-line, star field, Gann), so switching between them keeps each strip's contents;
// the strips stay away while the page is in view mode 2, and a double click switches minute
// and day charts.
#pragma once
#include <cstdint>
#include <map>
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewQuote : public CViewCutPage {
    DECLARE_DYNCREATE(CViewQuote)
public:
    CViewQuote();
    ~CViewQuote() override;
    // Without a strip named: the current open type's own (none for a kind without one).
    CVelCoolTab* ShowTabStrip(int nFlags, CVelCoolTab* pStrip) override;
    // The strip of the current open type (the others hidden), or null.
    CVelCoolTab* GetCoolTab() override;
    // The strip of the current open type made, filled (refilled when the strip or the active
    // market class changed since the last call) and shown; every strip hidden for another type.
    void ShowIndicatorTabs();
    // The strip kept for an open type (36, 96, 105, 113-116), null when none was made.
    CVelCoolTab* GetStripOfType(int nOpenType) const;
    static bool HasOwnStrip(int nOpenType);
    // The "[图形分析]" pages' way of opening a stock (Compare, TLFX); the plain quote page opens
    // its request as it is.
    virtual int OpenGraphAnalysis(const ChartOpenRequest* pRequest);
    // Code 4096 for a stock of the page's market group: Enter as from the keyboard wizard;
    // another group: 4096 (the frame opens another page); 0 otherwise.
    int HandleStockCommand(int nCode, const StockEntry* pStock);
    // A pane's new stock goes on to the frame's quote bar (4097) while it is shown.
    int OnCurrentStock(StockEntry* pStock) override;
    void AfterOpenChart(int nOpened) override;
    // Pan mode: Escape; else the pane first, then F5 (minute <-> day) on a plain chart page.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    // The strips go before their windows would.
    void OnDestroy() override;

private:
    void HideStrips(const CVelCoolTab* pExcept);
    void FillStrip(int nOpenType, CVelCoolTab* pStrip);
    void DeleteStrips();

    std::map<uint16_t, CVelCoolTab*> m_strips;  // owned, each with its companion
    const CVelCoolTab* m_pLastStrip = nullptr;
    int m_nLastMarketClass = -1;
    int32_t m_nReserved = 0;
};
