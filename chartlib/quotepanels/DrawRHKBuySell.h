// CDrawRHKBuySell: the five best bid and ask levels of a Hong Kong security as queued shares
// and orders, under the best prices and above a bar of the bid side's share of the queue.
// Only the grid comes from the base: the values are drawn from a kept copy of the block.
#pragma once
#include "chartlib/quotepanels/DrawRHKTable.h"

struct DispatchArgs;

// " 850 (012)", " 12.50K (003)", " 2.00M (01K)"; 0 (nothing written) when out is missing or
// the shares or orders are below 1.
int FormatQueueCell(char* out, size_t size, int shares, int orders);
// The drawn pair: " 999" / "999 ", " 1.00K" / "1.00K ", " 2.00M" / "2.00M ". Returns 1.
int FormatSharesAndOrders(CString& sharesText, CString& ordersText, int shares, int orders);

class CDrawRHKBuySell : public CDrawRHKTable {
public:
    explicit CDrawRHKBuySell(const RECT& rect);

    int BuildRows(CZqView* pHost);
    using CDrawRTable::BuildRequest;
    // Asks for nothing: the stock is handed back and listed, no packet made.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length, DispatchArgs* lists);
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return BuildRequest(outStock, sequence, length, nullptr);
    }
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    void FillHKQuote(const HKQuoteBlock& block, const QuoteCommonBlock& common) override;
    void Draw(CDC* pDC, const CRect& update) override;

    // The bid side's share of the ten queued volumes, 0.5 without any.
    double BidRatio() const;

    HKQuoteBlock keptBlock{};
    CString bidText;
    CString askText;

private:
    void DrawTitles(CDC* pDC, const RECT& reference, const RECT& shares, const CRect& update);
    void DrawLevels(CDC* pDC);
    void DrawRatioBar(CDC* pDC);
};
