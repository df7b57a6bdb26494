/*
 * Reduces a day's ticks to the figures, texts and pie shares of one interval. TickAreaInputOf
 * prepares the units and sessions, and the caller adds the window, threshold and date before
 * ComputeTickAreaStatistics runs. That makes one pass over the ticks, placing each on the clock
 * through TickOffsetToClockMinute, and formats the texts afterwards from the finished sums.
 * Sessions are held in minutes of the day while window times are HHMM, so the two must be
 * converted before they are compared. Volumes are summed in hands.
 */
#include "tickdesk/tools/TickAreaStatistics.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/AreaQuantityFormat.h"

namespace {

// The sessions up to the end marker.
int SessionCount(const TradingSession* sessions, int count)
{
    int n = 0;
    // A null table gives 0, so callers need to test only the count.
    while (sessions && n < count && sessions[n].open >= 0)
        ++n;
    return n;
}

// Both numbers are always passed; a format with one placeholder ignores the second, which is why
// callers hand in 0.
std::string Format(const char* format, int a, int b)
{
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string ClockText(const TickAreaInput& in, int hhmm)
{
    // Month 3, day 7 and 930 give "03/07 09:30".
    return Format("%02d/%02d", in.month, in.day) + Format(" %02d:%02d", hhmm / 100, hhmm % 100);
}

std::string VolumeText(int64_t volume)
{
    std::string text;
    FormatAreaQuantity(&text, volume, 1, false);
    return text;
}

int Percent(int64_t part, int64_t total)
{
    if (total <= 0)
        return 0;
    // Division drops the fraction: 1 of 3 gives 33.
    return static_cast<int>(std::clamp<int64_t>(part * 100 / total, 0, 100));
}

void AppendBigOrder(TickAreaStatistics& s, const TickAreaInput& in, bool buy, const TickRecord& tick,
                    int64_t volume, int minute)
{
    BigOrderEntry entry{};
    std::snprintf(entry.direction, sizeof entry.direction, "%s", buy ? "主买" : "主卖");
    entry.price = tick.price;
    // The entry's field has 32 bits, so a larger volume is capped instead of wrapping.
    entry.volume = static_cast<int32_t>(std::min<int64_t>(volume, INT32_MAX));
    entry.priceUnit = in.units.priceUnit;
    std::snprintf(entry.date, sizeof entry.date, "%02d/%02d", in.month % 100, in.day % 100);
    std::snprintf(entry.time, sizeof entry.time, " %02d:%02d", minute / 60 % 100, minute % 60);
    s.bigOrders.push_back(entry);
}

} // namespace

int TickOffsetToClockMinute(const TradingSession* sessions, int count, int offset)
{
    const int n = SessionCount(sessions, count);
    if (n == 0)
        return offset;
    // The extra minute belongs to the first session only. With 570 to 690 base is 121, so offset
    // 122 in a session opening at 780 gives 780 + 122 - 121 = 781, or 13:01.
    int base = sessions[0].close - sessions[0].open + 1;
    if (offset <= base || n == 1)
        return sessions[0].open + offset;
    for (int i = 1; i < n; ++i) {
        const int length = sessions[i].close - sessions[i].open;
        // The last session takes every offset beyond its close as well, so the loop ends with an
        // answer.
        if (offset <= base + length || i == n - 1)
            return sessions[i].open + offset - base;
        base += length;
    }
    return offset;
}

int WindowMinuteCount(const TradingSession* sessions, int count, int s, int e)
{
    if (s > e)
        return 0;
    int minutes = e - s + 1;
    const int n = SessionCount(sessions, count);
    for (int i = 0; i + 1 < n; ++i) {
        const int close = sessions[i].close;
        // A break counts only when its session's close lies in the window before e. For 660 to 810
        // with a break from 690 to 780, 151 minutes less 90 leave 61.
        if (s <= close && close < e)
            minutes -= sessions[i + 1].open - close;
    }
    return std::max(minutes, 0);
}

TickAreaInput TickAreaInputOf(const StockEntry* stock)
{
    TickAreaInput in;
    if (!stock)
        return in;
    in.units = AreaStockUnitsOf(stock);
    int count = 0;
    const TradingSession* sessions = GetCategorySessions(stock->key.type, &count);
    const int n = SessionCount(sessions, count);
    // With no sessions n is 0 and the list stays empty, even for a null table.
    in.sessions.assign(sessions, sessions + n);
    in.dayMinutes = GetTotalTradeMinutes(stock->key.type);
    if (n > 0) {
        // Minutes of the day become HHMM: 570 gives 9 * 100 + 30 = 930.
        in.openHhmm = in.sessions[0].open / 60 * 100 + in.sessions[0].open % 60;
        in.closeHhmm = in.sessions[n - 1].close / 60 * 100 + in.sessions[n - 1].close % 60;
    }
    return in;
}

TickAreaStatistics ComputeTickAreaStatistics(const TickRecord* ticks, int count, const TickAreaInput& in)
{
    TickAreaStatistics s;
    if (!ticks || count <= 0)
        return s;
    const bool window = in.windowStart > 0;
    // HHMM becomes minutes of the day, so 930 gives 570 and compares directly with a tick's
    // minute.
    const int ws = in.windowStart / 100 * 60 + in.windowStart % 100;
    const int we = in.windowEnd / 100 * 60 + in.windowEnd % 100;
    // A unit of zero or less would break the division below, so 100 stands in.
    const int unit = in.units.volumeUnit > 0 ? in.units.volumeUnit : 100;
    const bool hongKong = in.units.IsHongKong();
    for (int i = 0; i < count; ++i) {
        const TickRecord& tick = ticks[i];
        const int minute = TickOffsetToClockMinute(in.sessions.data(), static_cast<int>(in.sessions.size()), tick.minute);
        if (window && (minute < ws || minute > we))
            continue;
        ++s.count;
        if (s.first == 0 && tick.price != 0)
            s.first = tick.price;
        s.high = std::max(s.high, tick.price);
        // Zero means no low yet, so the first counted tick sets it.
        if (tick.price < s.low || s.low == 0)
            s.low = tick.price;
        s.last = tick.price;
        // Hong Kong ticks carry their own volume, others a running total. Totals of 12000 and
        // 15000 with unit 100 give 30 hands for the second. The previous tick is used even if it
        // lies outside the window, so the first tick inside gets only its own volume.
        int64_t v = tick.total;
        // Running totals: a total below the previous one (a corrupt answer) adds nothing.
        if (!hongKong && i > 0)
            v = std::max<int64_t>(int64_t{tick.total} - ticks[i - 1].total, 0);
        v /= unit;
        s.volume += v;
        s.amount += static_cast<double>(v) * tick.price;
        const bool buy = tick.price == tick.bid;
        // A volume equal to the threshold is already big.
        if (v < in.threshold) {
            (buy ? s.buySmall : s.sellSmall) += v;
        } else {
            (buy ? s.buyBig : s.sellBig) += v;
            ++(buy ? s.buyBigCount : s.sellBigCount);
            AppendBigOrder(s, in, buy, tick, v, minute);
        }
    }
    // When no tick fell in the window, computed stays false and the texts stay empty; the
    // divisions by count below rely on this return.
    if (s.count == 0)
        return s;
    s.computed = true;
    const AreaStockUnits& u = in.units;
    s.texts[0] = ClockText(in, window ? in.windowStart : in.openHhmm);
    s.texts[1] = ClockText(in, window ? in.windowEnd : in.closeHhmm);
    // The window counts both its ends, and the added 1 does the same for the whole day: 240 day
    // minutes show as 241.
    const int minutes = window ? WindowMinuteCount(in.sessions.data(), static_cast<int>(in.sessions.size()), ws, we) : in.dayMinutes + 1;
    s.texts[2] = Format("%d个", minutes, 0);
    s.texts[3] = u.Price(u.ToYuan(s.first));
    s.texts[4] = u.Price(u.ToYuan(s.high));
    s.texts[5] = u.Price(u.ToYuan(s.low));
    s.texts[6] = u.Price(u.ToYuan(s.last));
    // The average price is weighted by volume. Without an amount the first price is shown, which
    // also avoids dividing by a zero volume.
    s.texts[7] = u.Price(u.ToYuan(s.amount > 0 ? s.amount / static_cast<double>(s.volume) : s.first));
    s.texts[8] = std::to_string(s.volume / s.count);
    s.texts[9] = u.Change(int64_t{s.last} - s.first, s.first);
    s.texts[10] = u.Change(int64_t{s.high} - s.low, s.low);
    const double r1 = FormatAreaQuantity(&s.texts[11], s.buySmall + s.buyBig, 1, false);
    const double r2 = FormatAreaQuantity(&s.texts[12], s.sellSmall + s.sellBig, 1, false);
    s.texts[13] = std::to_string(s.count);
    const double r = r1 + r2;
    // Above 100000000 the sum is passed in thousands with a scale of 1000, so 250000000 goes in as
    // 250000.
    if (r > 100000000)
        FormatAreaQuantity(&s.texts[14], static_cast<int64_t>(r * 0.001), 1000, false);
    else
        FormatAreaQuantity(&s.texts[14], static_cast<int64_t>(r), 1, false);
    s.texts[15] = VolumeText(s.buyBig + s.sellBig) + Format("[%d个]", s.buyBigCount + s.sellBigCount, 0);
    s.texts[16] = VolumeText(s.buyBig) + Format("[%d个]", s.buyBigCount, 0);
    s.texts[17] = VolumeText(s.sellBig) + Format("[%d个]", s.sellBigCount, 0);
    const int64_t t = s.volume;
    s.percents[0] = Percent(s.buyBig, t);
    s.percents[1] = Percent(s.buySmall, t);
    s.percents[2] = Percent(s.sellBig, t);
    s.percents[3] = Percent(s.sellSmall, t);
    if (t > 0)
        s.percents[4] = std::max(0, 100 - s.percents[0] - s.percents[1] - s.percents[2] - s.percents[3]);
    return s;
}
