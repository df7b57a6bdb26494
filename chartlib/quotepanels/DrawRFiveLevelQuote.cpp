/*
 * Shows five sell and five buy levels with their volumes, followed by the day's figures, in a
 * table of 32 rows. BuildRows fixes the row order and FillQuote writes to the same rows by number,
 * so a row added or moved in one must be followed in the other. Most numbers are given the
 * previous settlement as their reference.
 */
#include "chartlib/quotepanels/DrawRFiveLevelQuote.h"
#include <vector>
#include "chartlib/quotepanels/PanelGlobals.h"
#include "shared/market/StockEntry.h"

namespace {

// Levels 2 to 5 of a side: {i32 price, u16 volume} pairs of 6 bytes.
constexpr size_t kBuyLevelsAt = 44;
// Four levels of 6 bytes from 44 end at 68, where the sell side begins.
constexpr size_t kSellLevelsAt = 68;

// Valid for levels 2 to 5 only; level 1 has its own offsets. Sell level 3 has its price at 68 + 6
// = 74 and its volume at 78.
int32_t LevelPrice(const QuoteMarketBlock& m, size_t side, int level) { return m.At(side + 6 * (level - 2)); }
int32_t LevelVolume(const QuoteMarketBlock& m, size_t side, int level) { return m.WordAt(side + 6 * (level - 2) + 4); }

}  // namespace

CDrawRFiveLevelQuote::CDrawRFiveLevelQuote(const RECT& rect) : CDrawRQuoteTable(nullptr)
{
    bounds = rect;
    ApplyOptionStyle();
    SetName("[期货-右小图基本信息]");
}

int CDrawRFiveLevelQuote::BuildRows(CZqView* pHost, const StockEntry*)
{
    const COLORREF* volume = VolumeColor();
    std::vector<RTableLineDef> rows = {
        Row("卖⑤"), Row("卖④", 0x0A20), Row("卖③", 0x0A20), Row("卖②"), Row("卖①", 0x0A00, nullptr, true),
        Row("买①"), Row("买②"), Row("买③"), Row("买④"), Row("买⑤", 0x0A00, nullptr, true),
        Row("最新"), Row("开盘"), Row("最高"), Row("涨跌", 0x2A00), Row("总手"), Row("外盘"),
    };
    // Ten unlabelled rows, 16 to 25, hold the volumes of the levels in rows 0 to 9: the volume for
    // row n is in row n + 16.
    for (int i = 0; i < 10; ++i)
        rows.push_back(Row("", 0x0A00, nullptr, i == 4 || i == 9));
    rows.push_back(Row("昨结"));
    rows.push_back(Row("昨收"));
    rows.push_back(Row("最低", 0x0A00, volume));
    rows.push_back(Row("涨幅"));
    rows.push_back(Row("现手"));
    rows.push_back(Row("内盘", 0x0A00, nullptr, true));
    return SetupRows("1234.7890", rows, pHost);
}

void CDrawRFiveLevelQuote::FillQuote(const QuoteFill& fill)
{
    const QuoteMarketBlock& market = fill.market;
    const QuoteCommonBlock& common = fill.common;
    const StockEntry* mine = &fill.stock;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    const int32_t open = market.At(0), high = market.At(4), low = market.At(8), latest = market.At(12);
    const int32_t settlement = market.At(40);
    // Shared outside the object, and overwritten on each fill.
    FiveLevelPrevSettlement = settlement;
    // Sell levels run downwards to the best price: level 5 goes to row 0 and level 2 to row 3,
    // with level 1 following in row 4.
    for (int level = 5; level >= 2; --level)
        PutNumber(5 - level, LevelPrice(market, kSellLevelsAt, level), settlement, P, D);
    PutNumber(4, market.At(32), settlement, P, D);
    PutNumber(5, market.At(24), settlement, P, D);
    for (int level = 2; level <= 5; ++level)
        PutNumber(4 + level, LevelPrice(market, kBuyLevelsAt, level), settlement, P, D);
    PutNumber(10, latest, settlement, P, D);
    PutNumber(11, open, settlement, P, D);
    PutNumber(12, high, settlement, P, D);
    const int64_t base = latest >= 1 && settlement >= 1 ? settlement : mine->previousClose;
    PutNumber(13, static_cast<int64_t>(latest) - base, 0, P, D);
    PutUnsigned(14, market.At(16), settlement, 1, 0);
    PutUnsigned(15, common.outer, settlement, 1, 0);
    for (int level = 5; level >= 2; --level)
        PutNumber(16 + (5 - level), LevelVolume(market, kSellLevelsAt, level), settlement, 1, 0);
    PutNumber(20, market.At(36), settlement, 1, 0);
    PutNumber(21, market.At(28), settlement, 1, 0);
    for (int level = 2; level <= 5; ++level)
        PutNumber(20 + level, LevelVolume(market, kBuyLevelsAt, level), settlement, 1, 0);
    PutNumber(26, settlement, settlement, P, D);
    PutNumber(27, mine->previousClose, settlement, P, D);
    PutNumber(28, low, settlement, P, D);
    // The settlement stands in the unit's place as divisor, so it must not be zero. A latest of
    // 1050 against 1000 gives 50 * 100 / 1000, shown as 5.00.
    if (latest >= 1 && settlement >= 1)
        PutNumber(29, (static_cast<int64_t>(latest) - settlement) * 100, 0, settlement, 2, 4);
    else
        PutNumber(29, 0, settlement, P, D);
    PutUnsigned(30, common.current, settlement, 1, 0);
    PutUnsigned(31, common.inner, settlement, 1, 0);
}
