// CDrawRForexInfo: the quote of a foreign-exchange instrument (price, change, amplitude, bid,
// ask and the day's prices), fed by the stock table's answer handling. Nothing is written
// until the quote has all of open, high, low, bid and ask, so a half-filled quote never shows.
#pragma once
#include "chartlib/quotepanels/DrawRStockInfo.h"

class CDrawRForexInfo : public CDrawRStockInfo {
public:
    explicit CDrawRForexInfo(CCutBase* pOwnerPane);

    // layout 0: one group of ten rows; otherwise five groups of two.
    virtual int BuildRows(CZqView* pHost, int16_t layout);
    void FillQuote(const QuoteFill& fill) override;
    // 24 bytes for foreign exchange, 48 for group 0x7000.
    int MarketBytesRead() const override;

    int16_t layoutFlag = 0;
};
