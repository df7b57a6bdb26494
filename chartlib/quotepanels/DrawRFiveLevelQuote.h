// CDrawRFiveLevelQuote: five sell and five buy levels with their volumes, then the prices,
// for the 0x5900 market.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

class CDrawRFiveLevelQuote : public CDrawRQuoteTable {
public:
    explicit CDrawRFiveLevelQuote(const RECT& rect);

    int BuildRows(CZqView* pHost, const StockEntry* stock);
    void FillQuote(const QuoteFill& fill) override;
};
