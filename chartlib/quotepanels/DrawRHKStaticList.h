// CDrawRHKStaticList: twenty-one static and per-trade figures of a Hong Kong security in one
// scrollable column (two groups under the wide display options), in a stock flavour and a
// warrant flavour whose valuation rows are the warrant's volatility and gearing.
#pragma once
#include "chartlib/quotepanels/DrawRHKTable.h"

struct DispatchArgs;

class CDrawRHKStaticList : public CDrawRHKTable {
public:
    explicit CDrawRHKStaticList(const RECT& rect);

    int BuildRows(CZqView* pHost, int flavour);
    using CDrawRTable::BuildRequest;
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return BuildRequest(outStock, sequence, length, nullptr);
    }
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length, DispatchArgs* lists);
    int OnKey(UINT key, UINT repeat, UINT keyFlags, CZqView* pHost) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    bool TakesStatic() const override { return true; }
    void FillHKQuote(const HKQuoteBlock& block, const QuoteCommonBlock& common) override;
    void FillHKStatic(const HKStaticAnswer& answer) override;

    int32_t stockFlavour = 1;
};
