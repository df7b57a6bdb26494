// CDrawRIndexInfo: the quote panel beside the chart of a market index: last value, change,
// volume and amount, the market's bid and ask totals and the counts of rising, flat and
// falling issues, beside the previous close, day range and order difference.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

// The index quote block (at entry +192 of real-time answers, +16 of the index answers).
struct IndexQuoteBlock {
    static constexpr int kSize = 60;  // the furthest field read ends here
    int32_t open, high, low, last;
    uint32_t volume;
    float amount;  // hundreds
    int16_t rising, falling, issues;
    uint32_t bidTotal, askTotal;
    int16_t issuesWide;  // used instead of issues when not 0
};

class CDrawRIndexInfo : public CDrawRQuoteTable {
public:
    explicit CDrawRIndexInfo(CCutBase* pOwnerPane);

    int BuildRows(CZqView* pHost);
    // Writes every cell; reference below 1 means the index's previous close.
    void Fill(const IndexQuoteBlock& block, CDC* pDC, int32_t reference);
    int OnUpdate(void* pNewData, CZqView* pView) override;

    static bool LoadIndexBlock(const uint8_t* at, int64_t available, IndexQuoteBlock* out);
};
