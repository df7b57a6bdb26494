// CDrawRIndexQuote: the one-column quote of an index-like instrument of market group 0x7000
// (latest index, change, volume, amount, previous close, open, high, low).
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

class CDrawRIndexQuote : public CDrawRQuoteTable {
public:
    explicit CDrawRIndexQuote(const RECT& rect);

    int BuildRows(CZqView* pHost, const StockEntry* stock);
    void FillQuote(const QuoteFill& fill) override;
    // The 48-byte block of group 0x7000; a 0x0201 answer of another class is not taken.
    int MarketBytesRead() const override { return kIndexQuoteBlock; }
    int RequiredMarketPart() const override { return kIndexQuoteBlock; }

    static constexpr int kIndexQuoteBlock = 48;
};
