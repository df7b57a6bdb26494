// CDrawRStockInfo: the quote panel beside the chart of a Shanghai or Shenzhen stock (kind 1),
// bond (2) or fund (3): the order-book ratio, five asks and bids with their volumes in the
// right strip, the last price, change, volumes, turnover, prices and amounts. Every quote
// with money-flow figures also refreshes the live money-flow snapshot.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

constexpr int kStockInfoStock = 1;
constexpr int kStockInfoBond = 2;
constexpr int kStockInfoFund = 3;

class CDrawRStockInfo : public CDrawRQuoteTable {
public:
    CDrawRStockInfo(CCutBase* pOwnerPane, int kind);

    int BuildRows(CZqView* pHost);
    // The money-flow source goes to the snapshot first; the cells are filled whatever its fate.
    void FillQuote(const QuoteFill& fill) override;
    int MarketBytesRead() const override;
    int RequiredMarketPart() const override { return 0; }
    int Kind() const { return kind; }

    int32_t kind;

private:
    void FillFiveLevel(const QuoteFill& fill);
    // v / V as v, "万" or "亿".
    void PutLarge(int cell, int64_t value, int volumeUnit);
};
