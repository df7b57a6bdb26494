/*
 * Fills two groups of nine cells from two separate sources. HandleMainStockBase writes the quote
 * figures, while HandleMainStock takes the trade count and the bid and ask totals from the
 * ten-level entries. The volume per trade needs both, so each handler stores its part in the
 * members lastTotal, lotSize and tradeCount and then calls PutPerTrade. Draw paints the table and
 * lays two bars over it, sized from the stored totals.
 */
#include "chartlib/quotepanels/DrawRLevel2Info.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "chartlib/quotepanels/TenLevelRecord.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"

namespace {

// The distance from a cell in the first group to its neighbour in the second. The two label lists
// in BuildRows must both stay this long.
constexpr int kPerGroup = 9;
constexpr int kTradeCountCell = 7;
constexpr int kPerTradeCell = kPerGroup + 7;  // 每笔
constexpr int kAskBarCell = 11;
constexpr int kBidBarCell = 12;

// Rejects NaN, infinity, zero and negative totals, so the bar arithmetic gets finite positive
// numbers.
bool Usable(float value) { return std::isfinite(value) && value > 0; }

}  // namespace

CDrawRLevel2Info::CDrawRLevel2Info(const RECT& rect, int newMode) : CDrawRStockBSTen(rect, newMode) {}

int CDrawRLevel2Info::BuildRows(CZqView* pHost)
{
    std::vector<RTableLineDef> rows;
    for (const char* label : {"最新", "涨跌", "涨幅", "总手", "现手", "总额", "涨停", "总笔", "内盘"})
        rows.push_back(Row(label, 0x4A00, nullptr, std::strcmp(label, "总笔") == 0));
    for (const char* label : {"均价", "换手", "今开", "最高", "最低", "量比", "跌停", "每笔", "外盘"})
        rows.push_back(Row(label, 0x4A00, nullptr, std::strcmp(label, "每笔") == 0));
    const int result = SetupOneColumn("买卖", DT_CENTER, 2, rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

// The third argument is just the threshold for 亿; the divisor stays 100000000. The callers pass
// one more than that, so exactly 100000000 is still shown in 万. A value of 23456 becomes 2.35万,
// and one that is not finite is shown as 0.
void CDrawRLevel2Info::PutScaled(int cell, double value, double hundredMillion)
{
    char text[48];
    if (!std::isfinite(value))
        value = 0;
    if (value >= hundredMillion) {
        FormatSignedDouble(value / 100000000.0, 0, 1, 2, text, sizeof text, 0);
        std::strncat(text, "亿", sizeof text - std::strlen(text) - 1);
    } else if (value > 10000) {
        FormatSignedDouble(value / 10000.0, 0, 1, 2, text, sizeof text, 0);
        std::strncat(text, "万", sizeof text - std::strlen(text) - 1);
    } else {
        FormatSignedDouble(value, 0, 1, 0, text, sizeof text, 0);
    }
    SetCellText(0, cell, text, nullptr);
}

void CDrawRLevel2Info::PutPerTrade()
{
    // The volume per trade, in the table's lots, stands in the row made for it.
    if (tradeCount <= 0) {
        SetCellText(0, kPerTradeCell, "", nullptr);
        return;
    }
    // The cast back to unsigned restores volumes above the int32_t range. 50000 over 20 trades
    // gives 2500, and a lot size of 100 shows it as 25.
    PutNumber(kPerTradeCell, static_cast<uint32_t>(lastTotal) / tradeCount, 0, lotSize, 0);
}

int CDrawRLevel2Info::HandleMainStock(const uint8_t* answer, int length, CDC*)
{
    const StockEntry* mine = GetStockRecord();
    if (answer == nullptr || mine == nullptr || GetMainDataObject(host) == nullptr)
        return 0;
    // The callback runs for the entries of this stock; if there are several, the last one's totals
    // remain. The result is 1 when at least one was found.
    return ForEachTenLevelEntry(answer, length, mine->key, [&](const TenLevelRecord& record) {
        bidTotal = record.bidTotal;
        askTotal = record.askTotal;
        tradeCount = record.tradeCount;
        PutUnsigned(kTradeCountCell, tradeCount, 0, 1, 0);
        PutPerTrade();
    }) > 0 ? 1 : 0;
}

void CDrawRLevel2Info::HandleMainStockBase(const QuoteMarketBlock& q, const QuoteCommonBlock& c, CDC*, int32_t reference)
{
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr || GetMainDataObject(host) == nullptr)
        return;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const int64_t R = reference >= 1 ? reference : mine->previousClose;
    const int L = LotSize(q);
    // Kept for PutPerTrade, which also runs from HandleMainStock, where no quote block is at hand
    // to derive it from.
    lotSize = L;
    const int N = kPerGroup;
    const int32_t open = q.At(0), high = q.At(4), low = q.At(8), latest = q.At(12);
    const uint32_t total = static_cast<uint32_t>(q.At(16));
    const float amount = ValueAt<float>(q.bytes, 20);
    const CString noValue = GetNoValueText();

    PutNumber(0, latest, R, P, D);
    if (latest >= 1 && R >= 1) {
        PutNumber(1, static_cast<int64_t>(latest) - R, 0, P, D);
        PutNumber(2, (static_cast<int64_t>(latest) - R) * 100, 0, R, 2, kSignPercent);
    } else {
        PutNumber(1, 0, R, P, D);
        PutNumber(2, 0, R, P, D);
    }
    // Must be stored before the PutPerTrade call at the end, which divides it by the trade count.
    lastTotal = static_cast<int32_t>(total);
    PutScaled(3, static_cast<double>(total) / L, 100000000.0 + 1);
    PutNumber(4, c.current, 0, 1, 0);
    PutScaled(5, amount, 100000000.0 + 1);
    PutNumber(6, static_cast<int64_t>(static_cast<double>(R) * 1.1), R, P, D);
    PutNumber(N + 6, static_cast<int64_t>(static_cast<double>(R) * 0.9), R, P, D);
    // The counters are read as unsigned, so one above the int32_t range does not turn negative.
    PutScaled(8, static_cast<double>(static_cast<uint32_t>(c.inner)) / L, 100000001.0);
    PutScaled(N + 8, static_cast<double>(static_cast<uint32_t>(c.outer)) / L, 100000001.0);

    if (total != 0) {
        // Turnover per share in price units: an amount of 1050000 over a volume of 100000, with a
        // unit of 1000 and lots of 100, gives 10500, which is 10.5.
        double average = static_cast<double>(amount) * P / (static_cast<double>(total) * 100.0 / L);
        if (MarketGroupOf(mine->key.type) == kGroupShSz && GetMarketCategoryIndex(mine->key.type) == 3)
            average *= 10;
        // The range is tested before the cast, because converting a double that does not fit is
        // undefined; such an average is passed as 0.
        const int64_t shown = std::isfinite(average) && std::fabs(average) < 9.0e15 ? static_cast<int64_t>(average) : 0;
        PutNumber(N, shown, R, P, D);
    } else {
        SetCellText(0, N, noValue, nullptr);
    }
    if (const FinanceRecord* finance = FindFinanceData(&mine->key)) {
        const double lots = GetCirculatingHands(reinterpret_cast<const float*>(finance), &mine->key);
        double turnover = 0;
        // An invalid, zero or negative count leaves the turnover at 0 and avoids a division by
        // zero.
        if (lots != kInvalidItemValue && lots > 0 && std::isfinite(lots)) {
            // A count above 10000 is scaled down by 10000; a smaller one is used as it is. With
            // 1000000 lots of 100 the base is 10000, so a volume of 500000 gives 50, shown over
            // 100 as 0.50%.
            const double base = lots > 10000 ? lots * L * 0.0001 : lots * L;
            turnover = base > 0 ? static_cast<double>(total) / base : 0;
        }
        char text[48];
        FormatSignedDouble(turnover, 0, 100, 2, text, sizeof text, 0);
        // The no-value text must not get a percent sign.
        if (std::strcmp(text, kNoValueText) != 0)
            std::strncat(text, "%", sizeof text - std::strlen(text) - 1);
        SetCellText(0, N + 1, text, nullptr);
    } else {
        SetCellText(0, N + 1, " -", nullptr);
    }
    PutNumber(N + 2, open, R, P, D);
    PutNumber(N + 3, high, R, P, D);
    PutNumber(N + 4, low, R, P, D);
    const int minutes = GetMinutePointCount(mine->key.type);
    if (mine->averageVolume != 0 && minutes > 0) {
        // Volume scaled to a full session: 600000 after 120 of 240 minutes against an average of
        // 8000 gives 150, shown as 1.50. The + 1 counts the running minute, so minute 0 does not
        // divide by zero.
        const double ratio = static_cast<double>(total) * minutes /
                             (static_cast<double>(c.minute + 1) * static_cast<double>(mine->averageVolume));
        // The clamp keeps the ratio in a range that llround can return.
        PutNumber(N + 5, static_cast<int64_t>(std::llround(std::clamp(ratio, -9.0e15, 9.0e15))), 0, 100, 2);
    } else {
        PutNumber(N + 5, 0, 0, 1, 0);
    }
    PutPerTrade();
}

void CDrawRLevel2Info::BarPercents(int* bid, int* ask) const
{
    const double b = Usable(bidTotal) ? bidTotal : 0.0;
    const double a = Usable(askTotal) ? askTotal : 0.0;
    // The larger side is the full scale, so it gets 100 and the other its share: 300 bid and 200
    // ask give 100 and 66. With both unusable, both are 0.
    const double larger = std::max(a, b);
    *bid = larger > 0 ? static_cast<int>(b * 100 / larger) : 0;
    *ask = larger > 0 ? static_cast<int>(a * 100 / larger) : 0;
}

void CDrawRLevel2Info::DrawBar(CDC* pDC, int cell, int percent, int topInset, int bottomInset, COLORREF edge,
                               COLORREF middle)
{
    const POINT at = SplitCellIndex(cell);
    RECT rect;
    if (at.x < 0 || GetCellRect(at.x, at.y, &rect) == 0 || percent <= 0)
        return;
    const int width = rect.right - rect.left;
    // A full bar is twice as wide as the cell: at a width of 80, 50 percent ends at the cell's
    // edge and 100 percent 80 pixels beyond it. The 64-bit product cannot overflow.
    const int right = rect.left + static_cast<int>(static_cast<int64_t>(2) * width * percent / 100);
    const int top = rect.top + topInset;
    const int bottom = rect.bottom - bottomInset;
    // In a low cell the insets can use up the whole height, and a small percentage can round to no
    // width; nothing is drawn then.
    if (bottom <= top || right <= rect.left)
        return;
    const int half = top + (bottom - top) / 2;
    CPublicData* data = GetPublicData();
    // The two halves swap their colours, so the shading mirrors about the bar's middle line.
    data->DrawGradientFill(pDC, rect.left, top, right, half, 0, static_cast<float>(middle), edge);
    data->DrawGradientFill(pDC, rect.left, half, right, bottom, 0, static_cast<float>(edge), middle);
}

void CDrawRLevel2Info::Draw(CDC* pDC, const CRect& update)
{
    // The table is painted first; the other way round it would cover the bars.
    CDrawRTable::Draw(pDC, update);
    if (pDC == nullptr || (!Usable(bidTotal) && !Usable(askTotal)))
        return;
    int bid = 0, ask = 0;
    BarPercents(&bid, &ask);
    DrawBar(pDC, kBidBarCell, bid, 2, 3, RGB(168, 56, 92), RGB(201, 93, 128));
    DrawBar(pDC, kAskBarCell, ask, 1, 4, RGB(37, 110, 60), RGB(54, 161, 88));
}
