#include "tickdesk/tools/KLineAreaStatistics.h"
#include <cstdio>
#include <limits>
#include "shared/market/Dates.h"
#include "tickdesk/tools/AreaQuantityFormat.h"

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

double WeightedAverage(const KLineAreaStatistics& s, const AreaStockUnits& units)
{
    if (s.volume.value == 0)
        return 0;
    double v = s.volume.thousands ? static_cast<double>(s.volume.value) : s.volume.value * 0.001;
    if (s.amount.thousands)
        v *= 0.001;
    const int unit = units.volumeUnit > 0 ? units.volumeUnit : 100;
    double average = static_cast<double>(s.amount.value) / unit / v;
    const MarketType group = units.type & kMarketGroupMask;
    const int category = units.type & 0xF;
    if (group == kGroupHongKong)
        average *= 0.001;
    else if (group == kGroupShSz && category == 3)
        average *= 0.1;
    else if (group == kGroupShSz && category == 10)
        average *= 0.0001;
    return average;
}

std::string TurnoverText(const KLineAreaStatistics& s, const AreaStockUnits& units)
{
    if (!units.hasFinance)
        return {};
    const int64_t lots = units.circulatingLots == std::numeric_limits<int32_t>::min() ? 0 : units.circulatingLots;
    const double thousands = s.volume.thousands ? static_cast<double>(s.volume.value) : s.volume.value / 1000;
    const double w = thousands * 1000;
    const int unit = units.volumeUnit > 0 ? units.volumeUnit : 100;
    double rate = 0;
    if (lots > 10000)
        rate = w / (lots * unit * 0.0001);
    else if (lots > 0)
        rate = w / (static_cast<double>(lots) * unit);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%%", rate);
    return text;
}

} // namespace

void AreaSum::Add(int64_t v)
{
    if (!thousands) {
        const int64_t next = value + v;
        if (next <= kInt32Max && next >= kInt32Min) {
            value = next;
            return;
        }
        value /= 1000;
        thousands = true;
    }
    value += v / 1000;
}

int AreaBarDay(const BarRecord& bar, AreaDateMode mode)
{
    if (mode == AreaDateMode::Minute) {
        const int day = MinuteDateToDay(ReadBarDate(bar.date));
        return day != 0 ? day : bar.date;
    }
    return bar.date;
}

void ResolveAreaInterval(const BarRecord* bars, int count, AreaDateMode mode, int* start, int* end)
{
    if (count <= 0 || *start > 0)
        return;
    *start = AreaBarDay(bars[0], mode);
    *end = AreaBarDay(bars[count - 1], mode);
}

int ClampAreaStart(const BarRecord* bars, int count, AreaDateMode mode, int start, int end)
{
    if (start > end)
        return end;
    const int first = AreaBarDay(bars[0], mode);
    return start < first ? first : start;
}

int ClampAreaEnd(const BarRecord* bars, int count, AreaDateMode mode, int start, int end)
{
    if (end < start)
        return start;
    const int last = AreaBarDay(bars[count - 1], mode);
    return end > last ? last : end;
}

KLineAreaStatistics ComputeKLineAreaStatistics(const BarRecord* bars, int count, AreaDateMode mode,
                                               int start, int end, const AreaStockUnits& units)
{
    KLineAreaStatistics s;
    if (!bars || count <= 0)
        return s;
    int a = -1, e = -1;
    for (int i = 0; i < count; ++i) {
        const int day = AreaBarDay(bars[i], mode);
        if (a < 0 && day >= start)
            a = i;
        if (day <= end)
            e = i;
    }
    // An interval that holds no bar shows nothing rather than bars outside it.
    if (a < 0 || e < a) {
        s.countText = "0个";
        return s;
    }
    s.first = a;
    s.last = e;
    s.count = e - a + 1;
    s.open = bars[a].open;
    s.close = bars[e].close;
    s.high = 0;
    s.low = 999999999;
    // Bars count shares; the sums, the average price and the turnover count hands, as the
    // tick pass does (each bar's volume divided by the unit, truncating).
    const int unit = units.volumeUnit > 0 ? units.volumeUnit : 100;
    for (int i = a; i <= e; ++i) {
        if (bars[i].high > s.high)
            s.high = bars[i].high;
        if (bars[i].low < s.low)
            s.low = bars[i].low;
        s.volume.Add(bars[i].volume / static_cast<uint32_t>(unit));
        s.amount.Add(bars[i].amount);
    }
    s.computed = true;
    char text[32];
    std::snprintf(text, sizeof text, "%d个", s.count);
    s.countText = text;
    s.texts[0] = units.Price(units.ToYuan(s.open));
    s.texts[1] = units.Price(units.ToYuan(s.high));
    s.texts[2] = units.Price(units.ToYuan(s.low));
    s.texts[3] = units.Price(units.ToYuan(s.close));
    FormatAreaQuantity(&s.texts[4], s.volume.value, s.volume.thousands ? 1000 : 1, false);
    FormatAreaQuantity(&s.texts[5], s.amount.value, s.amount.thousands ? 1000 : 1, true);
    s.texts[6] = units.Price(WeightedAverage(s, units));
    s.texts[7] = units.Change(int64_t{s.close} - s.open, s.open);
    s.texts[8] = units.Change(int64_t{s.high} - s.low, s.low);
    s.texts[9] = TurnoverText(s, units);
    return s;
}
