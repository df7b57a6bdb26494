/*
 * Fills 34 rows from one Hong Kong quote. BuildRows fixes the row order, and Fill writes to those
 * rows by number, so the two must change together. FillQuote is the entry: it needs a main data
 * object and a block that loads, and otherwise leaves the cells as they were. The quote carries
 * prices for the best ask and bid but not for the deeper levels, so Fill derives those with
 * PriceStep. Fill also stores the lot size in the static table, keyed by the stock.
 */
#include "chartlib/quotepanels/DrawRHKStockInfo.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/TradeLabels.h"

namespace {

constexpr int16_t kTotalVolumeColor = 12;  // "总手;手数"
constexpr int16_t kRiseColor = 9;          // "上涨"
constexpr int16_t kFallColor = 10;         // "下跌"

// The price step at the price in price units; the table's float steps times the unit lose a
// hair (0.01f x 1000 is 9.99999...), which must not cost a whole unit.
int64_t PriceStep(int32_t price, int64_t unit, MarketType market)
{
    // The table works in currency and the quote in price units, so the price is divided by the
    // unit going in and the step multiplied by it coming out. The margin of one millionth lifts
    // 9.9999998 to 10 but leaves a true 9.5 to floor to 9.
    const float spread = GetPriceSpread(static_cast<float>(price) / static_cast<float>(unit), market);
    return static_cast<int64_t>(std::floor(static_cast<double>(spread) * static_cast<double>(unit) * (1.0 + 1e-6)));
}

}  // namespace

CDrawRHKStockInfo::CDrawRHKStockInfo(const RECT& rect) : CDrawRStockInfo(nullptr, kStockInfoStock)
{
    bounds = rect;
    style = 0x9C00;
}

int CDrawRHKStockInfo::BuildRows(CZqView* pHost)
{
    const COLORREF* volume = VolumeColor();
    // The push order is the row numbering: 0 is the order ratio, 1 to 5 the asks from the fifth
    // level down to the best, 6 to 10 the bids from the best outwards, 11 to 16 the day's figures.
    // A row inserted here shifts the literal indexes in Fill.
    std::vector<RTableLineDef> rows;
    rows.push_back(Row("委比", 0x8A00));
    for (const char* label : {"卖⑤", "卖④", "卖③", "卖②", "卖①", "买①", "买②", "买③", "买④", "买⑤", "成交"})
        rows.push_back(Row(label, 0x4A00));
    rows.push_back(Row("涨跌", 0x6A00));
    rows.push_back(Row("幅度", 0x8A00));
    rows.push_back(Row("总量", 0x0A00, DisplayColor(kTotalVolumeColor)));
    rows.push_back(Row("现量", 0x0A00, volume));
    rows.push_back(Row("IEP", 0x0A00, DisplayColor(kRiseColor)));
    rows.push_back(Row(" 委差", 0x0A00));
    // Rows 18 to 27 have no label; they hold the queued volume and order count of the ten levels,
    // 17 rows after the price each belongs to.
    for (int i = 0; i < 10; ++i)
        rows.push_back(Row("", 0x0A00, volume));
    for (const char* label : {" 均价", " 开盘", " 最高", " 最低"})
        rows.push_back(Row(label, 0x4A00));
    rows.push_back(Row(" 量比", 0x0A00, volume));
    rows.push_back(Row(" IEV", 0x0A00, DisplayColor(kFallColor)));
    const int result = SetupRows("12345", rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

void CDrawRHKStockInfo::FillQuote(const QuoteFill& fill)
{
    HKQuoteBlock block;
    if (GetMainDataObject(host) == nullptr || !LoadHKQuoteBlock(fill.market.bytes, kHKMarketPart, &block))
        return;
    Fill(block, fill.common, fill);
}

void CDrawRHKStockInfo::Fill(const HKQuoteBlock& b, const QuoteCommonBlock& c, const QuoteFill& fill)
{
    const StockEntry& mine = fill.stock;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    // A reference below 1 counts as absent, and the previous close takes its place.
    const int64_t R = fill.reference >= 1 ? fill.reference : mine.previousClose;
    const CString noValue = GetNoValueText();
    // The block's lot size, as the text quote caches it: a fixed 1 here would show the text
    // quote and the static list a wrong lot until their next answer.
    SetHkStaticValue(&mine.key, b.lotSize != 0 ? b.lotSize : 1);

    int64_t B = 0, S = 0;
    for (int k = 0; k < 5; ++k) {
        B += b.bidVolumes[k];
        S += b.askVolumes[k];
    }
    const int64_t difference = B - S;
    // An empty book would divide by zero, and a balanced one shows the no-value text too. With 300
    // bid and 100 ask the result is 200 * 10000 / 400 = 5000, shown over 100 as 50.00%.
    if (B + S != 0 && difference != 0)
        PutNumber(0, RoundHalfAway(static_cast<double>(difference) * 10000.0 / static_cast<double>(B + S)), 0, 100,
                  2, kSignPercent);
    else
        SetCellText(0, 0, noValue, nullptr);

    // Level prices from the best prices; a level at or below 0 has no price.
    const int64_t askStep = PriceStep(b.ask, P, mine.key.type);
    const int64_t bidStep = PriceStep(b.bid, P, mine.key.type);
    // Level k goes to row 5 - k, which puts the best ask in row 5, next to the best bid in row 6.
    // With an ask of 10000 and a step of 10, the fifth level is 10040 in row 1.
    for (int k = 4; k >= 0; --k) {
        const int64_t price = b.ask > 0 ? b.ask + k * askStep : 0;
        PutNumber(5 - k, price > 0 ? price : 0, R, P, D);
    }
    // Bids step downwards and can run out: a best bid of 30 with a step of 10 gives 30, 20, 10, 0
    // and -10, and the last is written as 0.
    for (int k = 0; k < 5; ++k) {
        const int64_t price = b.bid > 0 ? b.bid - k * bidStep : 0;
        PutNumber(6 + k, price > 0 ? price : 0, R, P, D);
    }

    PutNumber(11, b.nominal, R, P, D);
    // Both prices must be positive, because R is the divisor of the percentage: 10500 against
    // 10000 gives 500 * 100 / 10000 = 5.00%.
    if (b.nominal > 0 && R > 0) {
        PutNumber(12, b.nominal - R, 0, P, D);
        PutNumber(13, (b.nominal - R) * 100, 0, R, 2, kSignPercent);
    } else {
        PutNumber(12, 0, R, P, D);
        SetCellText(0, 13, noValue, nullptr);
    }
    PutSuffixed(14, b.volume, 100000000.0, "亿", 10000.0, "万");
    PutUnsigned(15, c.current, 0, 1, 0);
    PutNumber(16, b.equilibriumPrice, R, P, D, kSignNoPlus | kSignNoMinus);
    PutNumber(17, difference, 0, 1, 0);

    char text[48];
    for (int k = 4; k >= 0; --k) {
        std::snprintf(text, sizeof text, "+%d(%3d)", b.askVolumes[k], b.askOrders[k]);
        SetCellText(0, 22 - k, text, nullptr);
    }
    for (int k = 0; k < 5; ++k) {
        std::snprintf(text, sizeof text, "+%d(%3d)", b.bidVolumes[k], b.bidOrders[k]);
        SetCellText(0, 23 + k, text, nullptr);
    }

    const double average = b.volume != 0 ? static_cast<double>(b.turnover) * P / b.volume : 0.0;
    // The range test comes before the cast because converting a double that does not fit int64_t
    // is undefined.
    if (b.volume != 0 && std::isfinite(average) && std::fabs(average) < 9.0e15)
        PutNumber(28, static_cast<int64_t>(average), R, P, D);
    else
        SetCellText(0, 28, noValue, nullptr);
    PutNumber(29, b.open, R, P, D);
    PutNumber(30, b.high, R, P, D);
    PutNumber(31, b.low, R, P, D);

    const int minutes = GetMinutePointCount(mine.key.type);
    if (mine.averageVolume != 0 && minutes > 0) {
        // Today's volume is scaled to a full session and compared with the average volume, in
        // hundredths. A volume of 3000 after 165 of 330 minutes against an average of 4000 gives
        // 150, shown as 1.50. The + 1 keeps the divisor from being 0 in minute 0.
        const double ratio = static_cast<double>(b.volume) * minutes * 100.0 /
                             (static_cast<double>(c.minute + 1) * mine.averageVolume);
        PutNumber(32, RoundHalfAway(ratio), 0, 100, 2);
    } else {
        SetCellText(0, 32, noValue, nullptr);
    }
    PutNumber(33, b.equilibriumVolume, 0, 1, 0);
}
