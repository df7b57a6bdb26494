// CDrawRHKStaticData: ten slower-moving figures of a Hong Kong security in two groups of
// five: amplitude, historical volatility, month and 52-week extremes, averages and the
// per-trade figures, from the static answer 0x0609 and the real-time answers.
#pragma once
#include "chartlib/quotepanels/DrawRHKTable.h"

struct DispatchArgs;

class CDrawRHKStaticData : public CDrawRHKTable {
public:
    CDrawRHKStaticData(const RECT& rect, int flavour);

    int BuildRows(CZqView* pHost);
    using CDrawRTable::BuildRequest;
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return BuildRequest(outStock, sequence, length, nullptr);
    }
    // The 28-byte 0x0609 request; the stock goes to the lists' stocks when lists are given.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length, DispatchArgs* lists);
    bool TakesStatic() const override { return true; }
    void FillHKQuote(const HKQuoteBlock& block, const QuoteCommonBlock& common) override;
    void FillHKStatic(const HKStaticAnswer& answer) override;

    int32_t flavour;  // kept; the rows are the same for both
};
