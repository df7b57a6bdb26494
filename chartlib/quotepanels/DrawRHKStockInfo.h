// CDrawRHKStockInfo: the basic-info panel of a Hong Kong stock: order-book ratio and
// difference, five ask and five bid levels priced from the best prices and the Hong Kong
// price steps with their queued shares and orders, and the day's figures, in two strips.
#pragma once
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include "chartlib/quotepanels/HKQuoteBlock.h"

class CDrawRHKStockInfo : public CDrawRStockInfo {
public:
    explicit CDrawRHKStockInfo(const RECT& rect);

    int BuildRows(CZqView* pHost);
    void FillQuote(const QuoteFill& fill) override;
    int MarketBytesRead() const override { return kHKMarketPart; }
    int RequiredMarketPart() const override { return kHKMarketPart; }

private:
    void Fill(const HKQuoteBlock& block, const QuoteCommonBlock& common, const QuoteFill& fill);
};
