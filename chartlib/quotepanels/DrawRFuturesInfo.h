// CDrawRFuturesInfo: the basic quote table of futures and outer-market instruments, with
// five (0x4500) or three (0x4400) depth levels each way for category 1.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

struct DispatchArgs;

class CDrawRFuturesInfo : public CDrawRQuoteTable {
public:
    explicit CDrawRFuturesInfo(const RECT& rect);

    int BuildRows(CZqView* pHost, const StockEntry* stock);
    using CDrawRTable::BuildRequest;
    // The 0x0201 request; for a depth market also 0x0209, appended to lists when given.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length, DispatchArgs* lists);
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return BuildRequest(outStock, sequence, length, nullptr);
    }
    void FillQuote(const QuoteFill& fill) override;
    void FillDepth(const DepthBlock& depth) override;
    bool TakesDepth() const override { return DepthLevels() > 0; }
    // 5 for market 0x4500 category 1, 3 for 0x4400 category 1, else 0.
    int DepthLevels() const;

private:
    int m_depthLevels = 0;  // of the rows built
};
