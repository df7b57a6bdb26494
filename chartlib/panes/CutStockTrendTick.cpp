// The tick chart of the minute pane: one slot per trade, from the tick answer and the pushed
// quotes, shown page by page.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/MinuteMath.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// Byte positions in the tick answer: the opening price is read at 40, the trade count at 152, and
// trades of 24 bytes each start at 156. A packet shorter than 156 bytes cannot hold the count, so
// TakeTickAnswer refuses it.
constexpr size_t kTickQuoteAt = 40;
constexpr size_t kTickCountAt = 152;
constexpr size_t kTickTradesAt = 156;
constexpr size_t kTickTradeSize = 24;
constexpr int kTickGrowth = 100;
constexpr int kTickGrowthMargin = 3;

}  // namespace

// The top four bits of the type word pick the page size, and two of the groups also test the bits
// down to 0x10: 0x4705 masks to 0x4700 and gives 120, 0x4712 masks to 0x4710 and gives 30. The
// result is never 0, so ScrollTickPage can divide by it.
int CCutStockTrend::GetTickPageSize(const StockEntry* security)
{
    if (security == nullptr)
        return 30;
    const uint32_t word = security->key.type;
    switch (word & 0xF000u) {
    case 0x4000: return (word & 0xFFF0u) == 0x4700 ? 120 : 30;
    case 0x8000: return 240;
    case 0x5000: return (word & 0xFFF0u) == 0x5900 ? 120 : 240;
    case 0x6000: return 240;
    default: return 30;
    }
}

void CCutStockTrend::ToggleTickChart()
{
    if ((style & kTrendPastDay) != 0)
        return;
    if ((style & kTrendMultiDay) != 0)
        OnChartCommand(30068);
    // The bit is flipped before RequestData, because TakeTickAnswer drops any packet that comes
    // while it is clear.
    style ^= kTrendTickChart;
    SetLowerFigure(kLowerNone, 0);
    ResetForStock(stock);
    RemoveOverlays(-1, nullptr, 1);
    RequestData();
}

int CCutStockTrend::TakeTickAnswer(const uint8_t* packet, int length)
{
    if ((style & kTrendTickChart) == 0 || static_cast<size_t>(length) < kTickTradesAt)
        return 0;
    const int32_t count = ValueAt<int32_t>(packet, kTickCountAt);
    const size_t room = (static_cast<size_t>(length) - kTickTradesAt) / kTickTradeSize;
    // The packet's count is held to the trades its bytes can contain: 204 bytes have room for (204
    // - 156) / 24 = 2, even if the count says 5.
    const int n = count > 0 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(count), room)) : 0;
    if (n < 1)
        return 0;
    AllocateArrays(n);
    pointCount = n;
    volumeUnit = GetConfiguredVolumeUnit(&stock->key, nullptr);
    totalVolume = totalAmount = 0;
    const int32_t open = ValueAt<int32_t>(packet, kTickQuoteAt);
    const int32_t start = open >= 1 ? open : stock->previousClose;
    const bool forex = IsForex();
    MinutePricePoint* p = Points();
    for (int j = 0; j < n; ++j) {
        const size_t at = kTickTradesAt + static_cast<size_t>(j) * kTickTradeSize;
        const int32_t minute = ValueAt<int32_t>(packet, at);
        const int32_t price = ValueAt<int32_t>(packet, at + 4);
        const double c = ValueAt<uint32_t>(packet, at + 8);
        double volume = 0;
        // Trades carry a running total, so the slot's own volume is the rise since the last total:
        // 100, 150, 150 give volumes 100, 50, 0. A total that falls back gives 0 and leaves the
        // higher total in place.
        if (c != 0 && c > totalVolume) {
            volume = c - totalVolume;
            totalVolume = c;
        }
        // A slot with neither volume nor price repeats the point before it; the first slot takes
        // the start price instead. The minute is written after the copy so that it replaces the
        // copied one.
        if (volume > 0 || price > 0)
            SetPointPrice(p, j, price, 0);
        else if (j > 0)
            std::memcpy(&p[j], &p[j - 1], sizeof(MinutePricePoint));
        else
            SetPointPrice(p, 0, start, 0);
        SetPointPrice(p, j, PointPrice(p, j), 0);
        SetPointValue(p, j, minute);
        const auto k = static_cast<size_t>(j);
        volumes[k] = ClampedMinuteValue(volume);
        totalAmount += volume * PointPrice(p, j);
        // The average is weighted by volume: 100 at price 10 and 50 at price 13 give 1650 / 150 =
        // 11. Without volume, or for forex, it stays at the start price.
        averages[k] = totalVolume > 0 && !forex ? RoundedMinuteAverage(totalAmount, totalVolume) : start;
        volumeRatios[k] = VolumeRatioAt(j);
    }
    referencePrice = stock->previousClose;
    HandArraysToFigures(false, 0, 0, 0);
    if (lowerKind == kLowerVolumeRatio && volumeRatioFigure != nullptr)
        volumeRatioFigure->cursorIndex = cursorIndex;
    // With -1 the scroll below goes to page 0. If the index were already 0, it would return before
    // the figures got their zoom.
    pageIndex = -1;
    ScrollTickPage(0, host);
    Repaint();
    return 1;
}

int CCutStockTrend::TakePushedTrade(const uint8_t* record, const uint8_t* block)
{
    if (GetMainDataObject(host) == nullptr)
        return 0;
    const double total = ValueAt<uint32_t>(block, 16);
    const double d = total - totalVolume;
    if (d <= 0)
        return 0;  // no new trade
    InsertPoints(kTickGrowth, kTickGrowthMargin, -1);
    const int a = pointCount;
    // When the arrays are still full after InsertPoints, the trade is dropped before any total has
    // changed.
    if (a >= pointCapacity)
        return 0;
    const int old = pointCount;
    pointCount = a + 1;
    const bool forex = IsForex();
    MinutePricePoint* p = Points();
    double volume = 0;
    // Forex slots keep volume 0 and leave totalVolume alone, so later pushes are measured against
    // the same total.
    if (total != 0 && !forex) {
        volume = d;
        totalVolume = total;
    }
    const int32_t latest = ValueAt<int32_t>(block, 12);
    if (a == 0 || volume > 0 || latest > 0)
        SetPointPrice(p, a, latest, 0);
    else
        std::memcpy(&p[a], &p[a - 1], sizeof(MinutePricePoint));
    SetPointPrice(p, a, PointPrice(p, a), 0);
    SetPointValue(p, a, ValueAt<uint16_t>(record, 8));
    const auto k = static_cast<size_t>(a);
    volumes[k] = ClampedMinuteValue(volume);
    totalAmount += volume * PointPrice(p, a);
    if (totalAmount < 0)
        totalAmount = 0;
    averages[k] = totalVolume > 0 && !forex ? RoundedMinuteAverage(totalAmount, totalVolume)
                                            : stock->previousClose;
    volumeRatios[k] = VolumeRatioAt(a);
    const float interest = ValueAt<float>(block, 20);
    // A reading that is not finite counts as 0, and 0 repeats the previous slot's value.
    int32_t value = std::isfinite(interest) ? ClampedMinuteValue(std::trunc(interest)) : 0;
    if (value == 0 && a > 0)
        value = openInterest[k - 1];
    openInterest[k] = value;
    HandArraysToFigures(false, std::max(old - 1, 0), ValueAt<int32_t>(block, 4), ValueAt<int32_t>(block, 8));
    FollowLowerCursors();
    if (a == cursorIndex)
        UpdateCursorTip(host, nullptr);
    Repaint();
    return 1;
}

void CCutStockTrend::ScrollTickPage(int step, CZqView* pHost)
{
    const int s = GetTickPageSize(stock);
    const int c = pointCapacity;
    // Pages are counted from the capacity, not from the filled slots, and rounded up: capacity 250
    // with 120 per page gives 3. A step past the last page changes nothing, and one before the
    // first stops at page 0.
    const int pages = c / s + (c % s != 0 ? 1 : 0);
    int next = pageIndex == -1 ? 0 : pageIndex + step;
    if (next >= pages)
        return;
    if (next < 0)
        next = 0;
    if (next == pageIndex)
        return;
    pageIndex = next;
    CZqView* target = pHost != nullptr ? pHost : host;
    // The slots from the start of the page to the end of the capacity: 250, 130 and 10 for the
    // three pages of that example.
    const int shown = c - s * pageIndex;
    for (CDrawTechKLine* figure : OwnFigures())
        figure->SetZoom(pageIndex, target, nullptr, shown);
    for (const auto& [key, figure] : overlays)
        figure->SetZoom(pageIndex, target, nullptr, shown);
    if (target != nullptr)
        target->InvalidateObject(this);
}
