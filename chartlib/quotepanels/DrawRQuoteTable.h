// The quote tables of futures-type instruments and their kin: one value column of labelled
// rows in two strips, filled from the real-time, snapshot, history and depth answers in one
// order that every such table shares.
#pragma once
#include <span>
#include "chartlib/quotepanels/DrawRTable.h"
#include "chartlib/quotepanels/QuoteBlocks.h"

struct DispatchArgs;
struct MoneyFlowBlock;
struct PanelAnswer;

// What an answer gives a table's filler.
struct QuoteFill {
    const QuoteMarketBlock& market;
    const QuoteCommonBlock& common;
    int32_t reference;            // the history answers' previous close, else 0
    const MoneyFlowBlock* flow;   // the money-flow block the answer carries, or null
    const StockEntry& stock;      // the table's stock
    int64_t unit;                 // its price unit
    int16_t decimals;             // and price decimals
};

class CDrawRQuoteTable : public CDrawRTable {
public:
    using CDrawRTable::CDrawRTable;

    // The answers in their order; 1 when cells changed (the table is then repainted).
    int OnUpdate(void* pNewData, CZqView* pView) override;
    virtual void FillQuote(const QuoteFill&) {}
    virtual void FillDepth(const DepthBlock&) {}
    // Whether the table takes depth answers (0x0A0A pushed, 0x0209).
    virtual bool TakesDepth() const { return false; }
    // The market-block bytes the filler reads; a shorter block is not taken.
    virtual int MarketBytesRead() const { return QuoteMarketBlock::kRead; }
    // The market part a 0x0201 answer's entry must have (futures and outer markets: 104);
    // 0 takes any.
    virtual int RequiredMarketPart() const { return 104; }

    // The label colour of the rows and the value colour "现手".
    static const COLORREF* FixedTextColor();
    static const COLORREF* VolumeColor();
    // A right-aligned row; a line adds the ruled separator after it.
    static RTableLineDef Row(const char* label, uint16_t flagsWord = 0x0A00, const COLORREF* valueColor = nullptr,
                             bool line = false);

protected:
    static int64_t RoundHalfAway(double value) { return static_cast<int64_t>(value < 0 ? value - 0.5 : value + 0.5); }
    // The construction style of the basic tables: with display option 1 the top and bottom
    // borders too.
    void ApplyOptionStyle();
    // One value column sized by the sample over two strips of the rows, in the ruled
    // border of the settings.
    int SetupRows(const char* widthSample, std::span<const RTableLineDef> rows, CZqView* pHost);
    // One value column over the groups, in the same ruled border.
    int SetupOneColumn(const char* widthSample, uint16_t format, int groupCount, std::span<const RTableLineDef> rows,
                       CZqView* pHost);
    // The cell's text from the signed or the unsigned formatter.
    void PutNumber(int cell, int64_t value, int64_t reference, int64_t divisor, int16_t decimals, uint8_t flags = 0);
    void PutUnsigned(int cell, int32_t value, int32_t reference, int32_t divisor, int16_t decimals);
    // Above upper: value / upper with two decimals and the upper suffix; above lower likewise;
    // else the whole value.
    void PutSuffixed(int cell, double value, double upper, const char* upperSuffix, double lower,
                     const char* lowerSuffix);
    int PriceUnit() const;
    int PriceDecimals() const;
    // The 28-byte request of the type; the stock goes to the lists' stocks when lists are given.
    uint8_t* BuildListedRequest(uint16_t type, const StockEntry** outStock, uint8_t sequence, int16_t* length,
                                DispatchArgs* lists);
    // The arrows move the first visible row (left and right by a group); 0 for other keys.
    int ScrollByKey(UINT key, CZqView* pHost);
    // One up or down key per 120 of the delta; 0 when the point is outside the table.
    int ScrollByWheel(short delta, int x, int y);

private:
    // Hands the blocks with the stock's price scale to FillQuote.
    void Fill(const QuoteMarketBlock& market, const QuoteCommonBlock& common, int32_t reference,
              const MoneyFlowBlock* flow);
    bool TakeDepthPush(const PanelAnswer& answer);
    bool TakeQuote(const PanelAnswer& answer);
};
