// CDrawRStockBSTen: the ten-level order book, 卖十 to 卖一 and 买一 to 买十 with the price and
// volume of each level. Levels 1 to 5 come from the real-time quote, 6 to 10 from the
// ten-level answers.
#pragma once
#include "chartlib/quotepanels/DrawRQuoteTable.h"

struct DispatchArgs;

constexpr uint16_t kTenLevelRequest = 0x020A;
constexpr uint16_t kTenLevelPush = 0x0A0B;

class CDrawRStockBSTen : public CDrawRQuoteTable {
public:
    CDrawRStockBSTen(const RECT& rect, int mode);

    virtual int BuildRows(CZqView* pHost);
    // Rows 0-4 and 15-19 from the entries of the table's stock; 1 when one matched.
    virtual int HandleMainStock(const uint8_t* answer, int length, CDC* pDC);
    // Rows 5-14 from the stock block.
    virtual void HandleMainStockBase(const QuoteMarketBlock& block, const QuoteCommonBlock& common, CDC* pDC,
                                     int32_t reference);
    using CDrawRTable::BuildRequest;
    // The 0x020A request goes to the lists; the 0x0A0B registration is returned.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length, DispatchArgs* lists);
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return BuildRequest(outStock, sequence, length, nullptr);
    }
    int OnUpdate(void* pNewData, CZqView* pView) override;
    void FillQuote(const QuoteFill& fill) override { HandleMainStockBase(fill.market, fill.common, nullptr, fill.reference); }
    int MarketBytesRead() const override { return QuoteMarketBlock::kSize; }
    int RequiredMarketPart() const override { return 0; }

    int32_t mode;

protected:
    // The construction style of both ten-level tables.
    void ApplyTenLevelStyle();
    // Takes a ten-level answer (0x020A, 0x0A0B) when the notice holds one: -1 when it is
    // none, else 1 when cells changed.
    int TakeTenLevelNotice(void* pNewData, CZqView* pView);
    // The lot size of the stock block, at least 1 (100 when the stock gives none).
    int LotSize(const QuoteMarketBlock& block) const;
};
