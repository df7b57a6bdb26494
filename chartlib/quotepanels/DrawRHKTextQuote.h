// CDrawRHKTextQuote: the quote panel of a Hong Kong security as one column of eighteen
// labelled values, in a stock flavour (price-earnings ratio and dividend yield) and a warrant
// flavour (premium and strike price).
#pragma once
#include "chartlib/quotepanels/DrawRHKTable.h"

class CDrawRHKTextQuote : public CDrawRHKTable {
public:
    CDrawRHKTextQuote(const RECT& rect, int stockFlavour);

    int BuildRows(CZqView* pHost);
    // Shows the lot size cached for the security at once.
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    void FillHKQuote(const HKQuoteBlock& block, const QuoteCommonBlock& common) override;

    int32_t stockFlavour;
};
