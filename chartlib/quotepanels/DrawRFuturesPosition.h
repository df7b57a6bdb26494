// CDrawRFuturesPosition: volume, open interest, settlement and the day's opened and closed
// positions of a futures contract.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

class CDrawRFuturesPosition : public CDrawRQuoteTable {
public:
    explicit CDrawRFuturesPosition(const RECT& rect);

    int BuildRows(CZqView* pHost);
    // A new stock forgets the open interest, so its first 增仓 is 0.
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    void FillQuote(const QuoteFill& fill) override;

    int32_t lastOpenInterest = 0;  // of the previous update, 0 for none
};
