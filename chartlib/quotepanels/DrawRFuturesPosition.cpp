/*
 * Fills a fixed table of 14 cells, 0 to 6 in the first half and 7 to 13 in the second, in the
 * order BuildRows lists them. Successive calls of FillQuote are linked by lastOpenInterest, from
 * which 增仓 is computed, and SetStocks clears it.
 */
#include "chartlib/quotepanels/DrawRFuturesPosition.h"
#include <algorithm>
#include <vector>
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

CDrawRFuturesPosition::CDrawRFuturesPosition(const RECT& rect) : CDrawRQuoteTable(nullptr)
{
    bounds = rect;
    ClearStyle(0x0F00);
    AddStyle(0x4009000);
    SetName("[期货-右小图基本信息]");
}

int CDrawRFuturesPosition::BuildRows(CZqView* pHost)
{
    const std::vector<RTableLineDef> rows = {
        Row("总量"), Row("持仓"), Row("现结", 0x8A00), Row("今开仓"), Row("多头开仓"), Row("空头开仓"),
        Row("外盘", 0x0A00, nullptr, true), Row(" 现手"), Row(" 增仓"), Row(" 日增"), Row(" 今平仓"),
        Row(" 多头平仓"), Row(" 空头平仓"), Row(" 内盘", 0x0A00, nullptr, true),
    };
    return SetupRows("12345", rows, pHost);
}

// The reset does not compare stocks, so setting the same one again also restarts 增仓.
int CDrawRFuturesPosition::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    lastOpenInterest = 0;
    return CDrawRQuoteTable::SetStocks(stocks, count, pHost);
}

void CDrawRFuturesPosition::FillQuote(const QuoteFill& fill)
{
    const QuoteMarketBlock& market = fill.market;
    const QuoteCommonBlock& common = fill.common;
    const StockEntry* mine = &fill.stock;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    // At least 1, so that a zero or negative unit never reaches the cells.
    const int V = std::max(GetSharesPerHand(mine->key.type, market.WordAt(96)), 1);
    const int32_t interest = market.At(20), settlement = market.At(40);
    PutUnsigned(0, market.At(16), 0, V, 0);
    PutNumber(1, interest, 0, V, 0);
    PutNumber(2, market.At(44), settlement, P, D);
    PutUnsigned(3, common.opened, 0, V, 0);
    PutNumber(4, market.At(68), 0, V, 0);
    PutNumber(5, market.At(76), 0, V, 0);
    PutUnsigned(6, common.outer, 0, V, 0);
    PutUnsigned(7, common.current, 0, V, 0);
    // The change since the previous update, not since the day's start: 5000 followed by 5120 shows
    // 120. The old value must be read here before the next line replaces it.
    PutNumber(8, lastOpenInterest != 0 ? static_cast<int64_t>(interest) - lastOpenInterest : 0, 0, V, 0);
    lastOpenInterest = interest;
    PutNumber(9, static_cast<int64_t>(interest) - market.At(100), 0, 1, 0);
    PutUnsigned(10, common.closed, 0, V, 0);
    PutNumber(11, market.At(72), 0, V, 0);
    PutNumber(12, market.At(80), 0, V, 0);
    PutUnsigned(13, common.inner, 0, V, 0);
}
