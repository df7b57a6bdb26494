// CDrawRHKTable: what the Hong Kong quote panels share: the routing of the Hong Kong
// answers (pushed quotes, 0x0201 of the Hong Kong class, 0x0301, 0x0305 and, for the tables
// that ask for it, the static data 0x0609) to their fillers, and the scaled number texts.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"
#include "chartlib/quotepanels/HKQuoteBlock.h"
#include "chartlib/quotepanels/HKStaticAnswer.h"

class CDrawRHKTable : public CDrawRQuoteTable {
public:
    explicit CDrawRHKTable(const RECT& rect);

    // 1 when the table was repainted: after a fill and after any answer naming the stock that
    // was not skipped (history mode, no entries, no block of the stock).
    int OnUpdate(void* pNewData, CZqView* pView) override;
    // Every block of the stock that the routing takes; the fillers write cells only with
    // a main data object (HasMainData).
    virtual void FillHKQuote(const HKQuoteBlock&, const QuoteCommonBlock&) {}
    // Whether the table takes the static answer 0x0609.
    virtual bool TakesStatic() const { return false; }
    virtual void FillHKStatic(const HKStaticAnswer&) {}

    // The row builders' layout: one value column, label font and ruled border of the settings.
    int SetupHKRows(uint16_t format, int groupCount, std::span<const RTableLineDef> rows, CZqView* pHost);

protected:
    bool HasMainData() const;
    // The stock's previous close when the reference is below 1.
    int32_t ReferenceOr(int32_t reference) const;
    // v, v / 1000 + "K" above 1000, v / 1000000 + "M" above 1000000.
    void PutScaled(int cell, double value) { PutSuffixed(cell, value, 1000000.0, "M", 1000.0, "K"); }
    void PutDouble(int cell, double value, int64_t reference, int64_t divisor, int16_t decimals, uint8_t flags = 0);
    void PutText(int cell, const char* text);
    // " %d"
    void PutWhole(int cell, int value);
    // " %.3f/%.3f" of the price steps at the two prices.
    void PutSpread(int cell, int32_t first, int32_t second);
    // The lot size cached for the security: the block's, 1 for a block without one.
    int CacheLotSize(const HKQuoteBlock& block);

private:
    bool Route(const struct PanelAnswer& answer);
    bool FillFrom(const uint8_t* packet, int length, size_t blockAt, size_t commonAt);
};
