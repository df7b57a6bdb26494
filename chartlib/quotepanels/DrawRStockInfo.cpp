/*
 * Lays out a quote table in two strips and fills its cells by number from each quote. BuildRows
 * makes both strips equally long, and the fill methods reach the right one by adding rowsPerGroup,
 * so rows and cell numbers must change together. FillQuote first saves money-flow figures if there
 * are any, then leaves the five-level market to FillFiveLevel, whose block has other offsets, and
 * fills the other markets itself. The kind set in the constructor selects the last rows in
 * BuildRows and the matching cells in FillQuote.
 */
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "chartlib/quotepanels/MoneyFlowSnapshot.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/ValueItems.h"

namespace {

constexpr int16_t kTotalVolumeColor = 12;  // "总手;手数"
constexpr int16_t kRiseColor = 9;          // "上涨"
constexpr int16_t kFallColor = 10;         // "下跌"
// MarketBytesRead and FillQuote both test for this type and must agree, or the stated size would
// belong to a different layout from the one read.
constexpr MarketType kFiveLevelMarket = 0x5900;

// The row separator drawn black.
RTableLineDef& Black(RTableLineDef& row)
{
    row.SetSolidSeparator();
    // The row holds a pointer, so the colour must outlive it; a local variable would not do.
    row.rowSeparatorColor = &kTableBlack;
    return row;
}

}  // namespace

CDrawRStockInfo::CDrawRStockInfo(CCutBase* pOwnerPane, int newKind) : CDrawRQuoteTable(pOwnerPane), kind(newKind)
{
    ClearStyle(0x0300);
    AddStyle(0x9C00);
    CPublicData* data = GetPublicData();
    if (data->TestStyleFlags(1) == 0)
        ClearStyle(kTableBorderTop | kTableBorderBottom);
    else if (data->TestStyleFlags(4) != 0)
        AddStyle(0x04000000);
    SetName("[个股-右小图基本信息]");
}

int CDrawRStockInfo::MarketBytesRead() const
{
    const StockEntry* mine = GetStockRecord();
    // The five-level layout ends before the stock block's net value.
    return mine != nullptr && mine->key.type == kFiveLevelMarket ? QuoteMarketBlock::kRead : QuoteMarketBlock::kSize;
}

int CDrawRStockInfo::BuildRows(CZqView* pHost)
{
    const bool plain = GetPublicData()->TestStyleFlags(4) == 0;
    const COLORREF* fixed = FixedTextColor();
    const COLORREF* volume = VolumeColor();
    std::vector<RTableLineDef> left;
    left.push_back(Row("委比", 0x8A00, nullptr, true));
    for (const char* label : {"卖⑤", "卖④", "卖③", "卖②", "卖①"})
        left.push_back(Row(label));
    if (plain)
        Black(left.back());
    for (const char* label : {"买①", "买②", "买③", "买④", "买⑤"})
        left.push_back(Row(label));
    left.back().SetSolidSeparator();
    left.push_back(Row("成交"));
    left.push_back(Row("涨跌", 0x2A00));
    left.push_back(Row("幅度", 0x8A00));
    left.push_back(Row("总手", 0x0A00, DisplayColor(kTotalVolumeColor)));
    left.push_back(Row(kind == kStockInfoFund ? "净值" : "换手", 0x0A00, volume, plain));
    if (kind == kStockInfoStock) {
        left.push_back(Row("现手", 0x0A00, volume, plain));
        // size() - 2 is the 换手 row, just above the 现手 row added last; it loses its separator so
        // that the two stand together.
        left[left.size() - 2].separatorPenStyle = kLineNoSeparator;
        left.push_back(Row("外盘", 0x0A00, DisplayColor(kRiseColor)));
    } else if (kind == kStockInfoBond) {
        left.push_back(Row("利息", 0x0A00, fixed));
    } else {
        left.push_back(Row("外盘", 0x0A00, DisplayColor(kRiseColor)));
        left.push_back(Row("累计净值", 0x0A00, volume));
    }
    for (RTableLineDef& row : left)
        if (plain && std::string_view(row.label) == "外盘")
            Black(row);

    std::vector<RTableLineDef> right;
    right.push_back(Row(" 委差", 0x0A00, nullptr, true));
    // These unlabelled rows hold the volumes of the ten price rows. i = 4 lies beside 卖① and i = 9
    // beside 买⑤, so the separators run on across both strips.
    for (int i = 0; i < 10; ++i)
        right.push_back(Row("", 0x0A00, volume, i == 9 || (plain && i == 4)));
    for (const char* label : {" 均价", " 开盘", " 最高", " 最低"})
        right.push_back(Row(label));
    right.push_back(Row(" 量比", 0x0A00, volume, plain && kind != kStockInfoStock));
    if (kind == kStockInfoStock)
        right.push_back(Row(" 总额", 0x0A00, volume, plain));
    else if (kind == kStockInfoBond)
        right.push_back(Row(" 全价", 0x0A00, fixed));
    if (kind != kStockInfoBond)
        right.push_back(Row(" 内盘", 0x0A00, DisplayColor(kFallColor), plain));
    // The blank row gives a fund 18 rows on the right, as on the left. A stock has 18 in each
    // strip and a bond 17.
    if (kind == kStockInfoFund)
        right.push_back(Row(" ", 0x0A00, volume));

    std::vector<RTableLineDef> rows = left;
    rows.insert(rows.end(), right.begin(), right.end());
    const int result = SetupRows("12345", rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

void CDrawRStockInfo::PutLarge(int cell, int64_t value, int volumeUnit)
{
    // A unit below 1 counts as 1, which rules out a division by zero. With unit 100, 950 gives 9.5
    // and shows 9 because the fraction is cut, while 1234567 gives 12345.67 and shows 1.23万.
    const double hands = static_cast<double>(value) / std::max(volumeUnit, 1);
    char text[48];
    if (hands <= 10000)
        std::snprintf(text, sizeof text, " %.0f", std::trunc(hands));
    else if (hands <= 100000000)
        std::snprintf(text, sizeof text, " %.2f万", hands / 10000);
    else
        std::snprintf(text, sizeof text, " %.2f亿", hands / 100000000);
    SetCellText(0, cell, text, nullptr);
}

void CDrawRStockInfo::FillQuote(const QuoteFill& fill)
{
    const StockEntry* mine = &fill.stock;
    if (fill.flow != nullptr)
        SaveMoneyFlowSnapshot(*fill.flow);
    if (mine->key.type == kFiveLevelMarket) {
        FillFiveLevel(fill);
        return;
    }
    const QuoteMarketBlock& q = fill.market;
    const QuoteCommonBlock& c = fill.common;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    int V = GetVolumeUnit(&mine->key, q.At(104));
    if (V < 1)
        V = 100;
    // W applies to the order-book volumes in the right strip and stays 100 for type 0x110A
    // whatever V is; the other volumes use V.
    const int W = mine->key.type == 0x110A ? 100 : V;
    // A reference below 1 counts as absent, and the previous close takes its place.
    const int64_t R = fill.reference >= 1 ? fill.reference : mine->previousClose;
    const CString noValue = GetNoValueText();
    auto bid = [&](int k) { return q.At(24 + 8 * (k - 1)); };
    auto bidVolume = [&](int k) { return q.At(28 + 8 * (k - 1)); };
    auto ask = [&](int k) { return q.At(64 + 8 * (k - 1)); };
    auto askVolume = [&](int k) { return q.At(68 + 8 * (k - 1)); };
    int64_t B = 0, S = 0;
    for (int k = 1; k <= 5; ++k) {
        B += bidVolume(k);
        S += askVolume(k);
    }
    // The ratio is passed in hundredths of a percent: B = 600 and S = 400 give 200 * 10000 / 1000
    // = 2000, shown as 20.00. An empty book would divide by zero; a balanced one shows the
    // no-value text as well.
    if (B + S > 0 && B != S)
        PutNumber(0, RoundHalfAway(static_cast<double>(B - S) * 10000.0 / static_cast<double>(B + S)), 0, 100, 2, 4);
    else
        SetCellText(0, 0, noValue, nullptr);
    for (int k = 5; k >= 1; --k)
        PutNumber(6 - k, ask(k), R, P, D);
    for (int k = 1; k <= 5; ++k)
        PutNumber(5 + k, bid(k), R, P, D);
    int32_t last = q.At(12);
    // When the best bid equals the best ask, that price replaces the last one, and the change, the
    // percentage and a bond's full price follow it.
    if (bid(1) > 0 && bid(1) == ask(1))
        last = bid(1);
    PutNumber(11, last, R, P, D);
    // R divides the percentage, so it must be positive. With R = 1000 and last = 1100 the change
    // is 100 and the percentage 100 * 100 / 1000 = 10.00.
    if (last >= 1 && R >= 1) {
        PutNumber(12, static_cast<int64_t>(last) - R, 0, P, D);
        PutNumber(13, (static_cast<int64_t>(last) - R) * 100, 0, R, 2, 4);
    } else {
        SetCellText(0, 12, noValue, nullptr);
        SetCellText(0, 13, noValue, nullptr);
    }
    const uint32_t total = static_cast<uint32_t>(q.At(16));
    PutLarge(14, total, V);
    if (kind == kStockInfoFund) {
        PutNumber(15, q.At(108), 0, 10000, 2);
    } else {
        const FinanceRecord* finance = FindFinanceData(&mine->key);
        double lots = finance != nullptr ? GetCirculatingHands(reinterpret_cast<const float*>(finance), &mine->key) : 0;
        if (finance == nullptr || lots <= 0 || lots == kInvalidItemValue || !std::isfinite(lots)) {
            SetCellText(0, 15, noValue, nullptr);
        } else {
            // Turnover in hundredths of a percent.
            PutNumber(15, RoundHalfAway(static_cast<double>(total) * 10000.0 / (lots * V)), 0, 100, 2, 4);
        }
    }
    if (kind == kStockInfoStock) {
        PutNumber(16, c.current, 0, V, 0);
        PutLarge(17, c.outer, V);
    } else if (kind == kStockInfoBond) {
        PutNumber(16, q.At(108), 0, 100, 2, 1);
    } else {
        PutLarge(16, c.outer, V);
        PutNumber(17, c.opened, 0, 10000, 2);
    }

    // Cell h + n stands beside cell n of the left strip.
    const int h = rowsPerGroup;
    PutNumber(h, B - S, 0, W, 0);
    for (int k = 5; k >= 1; --k)
        PutNumber(h + 6 - k, askVolume(k), 0, W, 0);
    for (int k = 1; k <= 5; ++k)
        PutNumber(h + 5 + k, bidVolume(k), 0, W, 0);
    const float amount = ValueAt<float>(q.bytes, 20);
    if (total == 0) {
        SetCellText(0, h + 11, noValue, nullptr);
    } else {
        const double average = static_cast<double>(amount) * P / (static_cast<double>(total) * 100.0 / V);
        // Converting a double outside the 64-bit range is undefined, so a huge or non-finite
        // average becomes 0. The limit also leaves room for the factor of ten below.
        int64_t shown = std::isfinite(average) && std::fabs(average) < 9.0e15 ? static_cast<int64_t>(average) : 0;
        if (MarketGroupOf(mine->key.type) == kGroupShSz && GetMarketCategoryIndex(mine->key.type) == 3)
            shown *= 10;
        PutNumber(h + 11, shown, R, P, D);
    }
    PutNumber(h + 12, q.At(0), R, P, D);
    PutNumber(h + 13, q.At(4), R, P, D);
    PutNumber(h + 14, q.At(8), R, P, D);
    const int minutes = GetMinutePointCount(mine->key.type);
    if (mine->averageVolume > 0 && minutes > 0) {
        // Compares the volume so far with the average for the same part of the day. With total =
        // 3000, 240 minutes, minute = 59 and an average of 6000 this is 72000000 / 360000 = 200,
        // shown as 2.00. Adding 1 keeps the divisor above zero at minute 0.
        const double ratio = static_cast<double>(total) * minutes * 100.0 /
                             (static_cast<double>(c.minute + 1) * mine->averageVolume);
        PutNumber(h + 15, RoundHalfAway(ratio), 0, 100, 2);
    } else {
        SetCellText(0, h + 15, noValue, nullptr);
    }
    if (kind == kStockInfoStock) {
        char text[48];
        if (amount > 100000000.0f)
            std::snprintf(text, sizeof text, " %.2f亿", amount / 100000000.0);
        else if (amount > 10000.0f)
            std::snprintf(text, sizeof text, " %.0f万", amount / 10000.0);
        else
            FormatSignedLong(static_cast<int64_t>(amount * 100.0), R, 1, 0, text, sizeof text, 0);
        SetCellText(0, h + 16, text, nullptr);
        PutLarge(h + 17, c.inner, V);
    } else if (kind == kStockInfoBond) {
        if (last != 0)
            PutNumber(h + 16, static_cast<int64_t>(last) + static_cast<int64_t>(q.At(108)) * 10, 0, P, D);
    } else {
        PutLarge(h + 16, c.inner, V);
        SetCellText(0, h + 17, " ", nullptr);
    }
}

// Fills the same cell numbers as FillQuote, but compares prices with the settlement price from the
// block instead of the reference or previous close.
void CDrawRStockInfo::FillFiveLevel(const QuoteFill& fill)
{
    const StockEntry* mine = &fill.stock;
    const QuoteMarketBlock& q = fill.market;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    int V = GetVolumeUnit(&mine->key, 0);
    if (V < 1)
        V = 100;
    const int32_t settlement = q.At(40);
    // Levels 2 to 5 take six bytes each, a 32-bit price and a 16-bit volume: ask 2 is at 68 and
    // 72, ask 3 at 74 and 78. The best bid and ask lie apart at 24 and 32, with 32-bit volumes at
    // 28 and 36.
    const size_t askAt[] = {86, 80, 74, 68, 32};  // asks 5 to 1
    for (int i = 0; i < 5; ++i)
        PutNumber(1 + i, q.At(askAt[i]), settlement, P, D);
    const size_t bidAt[] = {24, 44, 50, 56, 62};  // bids 1 to 5
    for (int i = 0; i < 5; ++i)
        PutNumber(6 + i, q.At(bidAt[i]), settlement, P, D);
    const int32_t last = q.At(12);
    PutNumber(11, last, settlement, P, D);
    if (last >= 1 && settlement >= 1)
        PutNumber(12, static_cast<int64_t>(last) - settlement, 0, P, D);
    else
        SetCellText(0, 12, GetNoValueText(), nullptr);
    PutLarge(14, static_cast<uint32_t>(q.At(16)), V);
    PutNumber(16, fill.common.current, 0, V, 0);
    const int h = rowsPerGroup;
    const size_t askVolumeAt[] = {90, 84, 78, 72};  // 16-bit volumes of asks 5 to 2
    for (int i = 0; i < 4; ++i)
        PutNumber(h + 1 + i, q.WordAt(askVolumeAt[i]), 0, V, 0);
    PutNumber(h + 5, q.At(36), 0, V, 0);
    PutNumber(h + 6, q.At(28), 0, V, 0);
    const size_t bidVolumeAt[] = {48, 54, 60, 66};  // 16-bit volumes of bids 2 to 5
    for (int i = 0; i < 4; ++i)
        PutNumber(h + 7 + i, q.WordAt(bidVolumeAt[i]), 0, V, 0);
    PutNumber(h + 12, q.At(0), settlement, P, D);
    PutNumber(h + 13, q.At(4), settlement, P, D);
    PutNumber(h + 14, q.At(8), settlement, P, D);
}
