/*
 * Builds a quote table of two equally long halves and writes prices and volumes into it by cell
 * number. BuildRows fixes the order of the rows, and FillQuote and FillDepth count on that order,
 * so a row added or moved there shifts the numbers used in both. The second half starts at
 * rowsPerGroup. Depth levels lengthen both halves alike; FillQuote writes level 1 from the quote,
 * FillDepth the levels from 2 up.
 */
#include "chartlib/quotepanels/DrawRFuturesInfo.h"
#include <algorithm>
#include <string_view>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr uint16_t kDepthRequestType = 0x0209;
const char* const kSellLabels[] = {"卖①", "卖②", "卖③", "卖④", "卖⑤"};
const char* const kBuyLabels[] = {"买①", "买②", "买③", "买④", "买⑤"};

// The low four bits of the type must be 1, and the remaining bits pick the number: 0x4501 gives 5,
// 0x4401 gives 3, 0x4502 gives 0. A null stock also gives 0.
int DepthLevelsOf(const StockEntry* stock)
{
    if (stock == nullptr || (stock->key.type & 0x000F) != 1)
        return 0;
    switch (stock->key.type & 0xFFF0) {
    case 0x4500: return 5;
    case 0x4400: return 3;
    default: return 0;
    }
}

}  // namespace

CDrawRFuturesInfo::CDrawRFuturesInfo(const RECT& rect) : CDrawRQuoteTable(nullptr)
{
    bounds = rect;
    ApplyOptionStyle();
    SetName("[期货-右小图基本信息]");
}

// The stock held decides; the number kept by BuildRows answers only while there is none. The fill
// methods compute cell numbers from this result, so it has to agree with the rows built.
int CDrawRFuturesInfo::DepthLevels() const
{
    const StockEntry* mine = GetStockRecord();
    return mine != nullptr ? DepthLevelsOf(mine) : m_depthLevels;
}

int CDrawRFuturesInfo::BuildRows(CZqView* pHost, const StockEntry* stock)
{
    m_depthLevels = DepthLevelsOf(stock);
    const int levels = m_depthLevels;
    const COLORREF* volume = VolumeColor();
    std::vector<RTableLineDef> rows = {
        Row("涨跌", 0x2A00), Row("最新价"), Row("最低价", 0x0A00, volume), Row("最高价"), Row("昨结算"),
        Row("总手"), Row("现手"), Row("卖价"), Row("买价"), Row("外盘", 0x0A00, nullptr, levels > 0),
    };
    // Sell levels run down to 1 and buy levels up from 1, so the two level 1 rows are neighbours.
    for (int level = levels; level >= 1; --level)
        rows.push_back(Row(kSellLabels[level - 1], 0x0A00, nullptr, level == 1));
    for (int level = 1; level <= levels; ++level)
        rows.push_back(Row(kBuyLabels[level - 1]));
    const char* const second[] = {" 涨幅", " 总持", " 日增", " 开盘", " 均价", " 委比", " 委差", " 卖量", " 买量", " 内盘"};
    for (const char* label : second) {
        const bool volumeColored = std::string_view(label) == " 开盘" || std::string_view(label) == " 委差" ||
                                   std::string_view(label) == " 卖量";
        rows.push_back(Row(label, 0x0A00, volumeColored ? volume : nullptr));
    }
    // These unlabelled rows take the depth volumes, on the same rows as the prices. They keep the
    // second half as long as the first, 10 + 2 * levels, which is 20 for five levels.
    for (int i = 0; i < 2 * levels; ++i)
        rows.push_back(Row("", 0x0A00, volume, i == levels - 1));
    rows.back().SetSolidSeparator();
    return SetupRows("1234.7890", rows, pHost);
}

uint8_t* CDrawRFuturesInfo::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length,
                                         DispatchArgs* lists)
{
    uint8_t* packet = CDrawRTable::BuildRequest(outStock, sequence, length);
    // The depth packet only ever accompanies a quote packet, and without lists there is nowhere to
    // put it, so the three-argument overload asks for the quote alone.
    if (packet != nullptr && lists != nullptr && DepthLevels() > 0) {
        int16_t depthLength = 0;
        if (uint8_t* depth = BuildStockRequest(kDepthRequestType, sequence, &depthLength))
            lists->AddPacket(depth, depthLength);
    }
    return packet;
}

void CDrawRFuturesInfo::FillQuote(const QuoteFill& fill)
{
    const QuoteMarketBlock& market = fill.market;
    const QuoteCommonBlock& common = fill.common;
    const StockEntry* mine = &fill.stock;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    const int32_t open = market.At(0), high = market.At(4), low = market.At(8), latest = market.At(12);
    const int32_t total = market.At(16), interest = market.At(20);
    const int32_t buy1 = market.At(24), b = market.At(28), sell1 = market.At(32), s = market.At(36);
    const int32_t settlement = market.At(40);
    int32_t average = market.At(80);
    const int32_t lotArgument = market.WordAt(96), previousInterest = market.At(100);
    // The reference for the price cells and the divisor of 涨幅: the settlement for types 0x4xxx,
    // the previous close otherwise.
    const int64_t R = (mine->key.type & 0xF000) == 0x4000 ? settlement : mine->previousClose;
    const int V = std::max(GetVolumeUnit(&mine->key, lotArgument), 1);

    PutNumber(0, latest >= 1 && settlement >= 1 ? static_cast<int64_t>(latest) - settlement : 0, 0, P, 0);
    PutNumber(1, latest, R, P, D);
    PutNumber(2, low, R, P, D);
    PutNumber(3, high, R, P, D);
    PutNumber(4, settlement, R, P, D);
    PutUnsigned(5, total, 0, V, 0);
    PutUnsigned(6, common.current, 0, V, 0);
    PutNumber(7, sell1, R, P, D);
    PutNumber(8, buy1, R, P, D);
    PutUnsigned(9, common.outer, 0, V, 0);
    const int levels = DepthLevels();
    const int half = rowsPerGroup;
    if (levels > 0) {
        // With five levels these are cells 14 (卖①) and 15 (买①).
        PutNumber(10 + levels - 1, sell1, R, P, D);
        PutNumber(10 + levels, buy1, R, P, D);
    }
    // The unit does the division: latest 10200 against R 10000 hands over 20000 with unit 10000,
    // which is 2.00. R must be at least 1 to serve as that divisor.
    if (latest >= 1 && R >= 1)
        PutNumber(half, (static_cast<int64_t>(latest) - R) * 100, 0, R, 2, 4);
    else
        PutNumber(half, 0, R, P, D);
    PutNumber(half + 1, interest, 0, V, 0);
    // If either figure is missing the change is 0, so the whole position is not shown as one day's
    // increase.
    PutNumber(half + 2, interest != 0 && previousInterest != 0 ? static_cast<int64_t>(interest) - previousInterest : 0,
              0, 1, 0);
    PutNumber(half + 3, open, R, P, D);
    // Without an average the mean of four prices stands in: 100, 90, 110 and 104 give 101.
    // Widening the first term keeps the sum from overflowing 32 bits.
    if (average == 0)
        average = static_cast<int32_t>((static_cast<int64_t>(open) + low + high + latest) / 4);
    PutNumber(half + 4, average, R, P, D);
    const int64_t sum = static_cast<int64_t>(b) + s;
    // Scaled by 10000 and shown with unit 100 to keep two decimals: b 300 and s 100 give 200 *
    // 10000 / 400 = 5000, shown as 50.00. The test on sum prevents a division by zero.
    if (sum != 0 && b != s)
        PutNumber(half + 5, (static_cast<int64_t>(b) - s) * 10000 / sum, 0, 100, 2, 4);
    else
        PutNumber(half + 5, 0, 0, 1, 0);
    PutNumber(half + 6, static_cast<int64_t>(b) - s, 0, V, 0);
    PutNumber(half + 7, s, 0, V, 0);
    PutNumber(half + 8, b, 0, V, 0);
    PutUnsigned(half + 9, common.inner, 0, V, 0);
    if (levels > 0) {
        PutNumber(half + 10 + levels - 1, s, 0, V, 0);
        PutNumber(half + 10 + levels, b, 0, V, 0);
    }
}

void CDrawRFuturesInfo::FillDepth(const DepthBlock& depth)
{
    const StockEntry* mine = GetStockRecord();
    const int levels = DepthLevels();
    if (mine == nullptr || levels == 0)
        return;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const int V = std::max(GetVolumeUnit(&mine->key, 0), 1);
    const int half = rowsPerGroup;
    // Sell levels from the highest down to 2 above level 1, buy levels 2 and up below it.
    for (int level = levels; level >= 2; --level) {
        // With five levels, level 5 goes to cell 10 and level 2 to cell 13; cell 14 is left to
        // FillQuote.
        const int cell = 10 + (levels - level);
        PutNumber(cell, depth.sell[level - 1].price, mine->previousClose, P, D);
        PutUnsigned(half + cell, depth.sell[level - 1].volume, 0, V, 0);
    }
    for (int level = 2; level <= levels; ++level) {
        // With five levels, level 2 goes to cell 16 and level 5 to cell 19.
        const int cell = 10 + levels + (level - 1);
        PutNumber(cell, depth.buy[level - 1].price, mine->previousClose, P, D);
        PutUnsigned(half + cell, depth.buy[level - 1].volume, 0, V, 0);
    }
}
