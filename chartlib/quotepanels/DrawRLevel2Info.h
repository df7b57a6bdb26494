// CDrawRLevel2Info: the stock quote table of the ten-level page (latest, change, volume,
// amount, limit prices, turnover, volume ratio, inner and outer volume) with the trade count
// and two strength bars of the book's bid and ask totals from the ten-level answers.
#pragma once
#include "chartlib/quotepanels/DrawRStockBSTen.h"

class CDrawRLevel2Info : public CDrawRStockBSTen {
public:
    CDrawRLevel2Info(const RECT& rect, int mode);

    int BuildRows(CZqView* pHost) override;
    // Totals and trade count of the table's stock; 1 when an entry matched.
    int HandleMainStock(const uint8_t* answer, int length, CDC* pDC) override;
    void HandleMainStockBase(const QuoteMarketBlock& block, const QuoteCommonBlock& common, CDC* pDC,
                             int32_t reference) override;
    // The plain 0x0201 request of the table.
    uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length) override
    {
        return CDrawRTable::BuildRequest(outStock, sequence, length);
    }
    void Draw(CDC* pDC, const CRect& update) override;
    // The bars' lengths in percent of twice the cell width: bid (red) and ask (green).
    void BarPercents(int* bid, int* ask) const;

    float bidTotal = 0;
    float askTotal = 0;
    int32_t lastTotal = 0;
    int32_t tradeCount = 0;

private:
    int lotSize = 100;  // of the last quote
    // v as a plain number, "万" or "亿"; hundredMillion is the least value shown in "亿".
    void PutScaled(int cell, double value, double hundredMillion);
    void PutPerTrade();
    void DrawBar(CDC* pDC, int cell, int percent, int topInset, int bottomInset, COLORREF edge, COLORREF middle);
};
