/*
 * Rewrites a bar list in place, giving each bar a group key and folding neighbours with equal keys
 * into one bar. Minute periods take the key from the position within the day's trading minutes,
 * calendar periods from the week, month, quarter or year, and other day counts simply count bars.
 * Only adjacent bars are compared, so the input must be in date order. The write index never
 * passes the read index, which makes the in-place work possible.
 */
#include "shared/market/BarAggregation.h"
#include <algorithm>
#include <climits>
#include "shared/market/Dates.h"

namespace {
constexpr uint32_t kInvalidHigh = 0x7FFFFFFFu;
constexpr uint32_t kInvalidLow = 0x80000000u;

bool IsInvalid(uint32_t date)
{
    return date == kInvalidHigh || date == kInvalidLow;
}

int64_t DayNumber(uint32_t yyyymmdd)
{
    return DaysFromCivil(static_cast<int>(yyyymmdd / 10000), static_cast<int>(yyyymmdd / 100 % 100),
                         static_cast<int>(yyyymmdd % 100));
}

// Monday of the date's week as a day number (WeekdayOfDays: 0 Sunday).
int64_t WeekStart(uint32_t yyyymmdd)
{
    const int64_t days = DayNumber(yyyymmdd);
    // Sunday (0) goes back 6 days and Monday (1) goes back 0, so a Sunday belongs to the week
    // before it.
    return days - (WeekdayOfDays(days) + 6) % 7;
}

int HhmmToMinute(uint32_t hhmm)
{
    return static_cast<int>(hhmm / 100) * 60 + static_cast<int>(hhmm % 100);
}

int TotalMinutes(const BarSessions& s)
{
    int total = 0;
    for (int i = 0; i < s.count; ++i)
        total += std::max(0, s.close[i] - s.open[i]);
    return total;
}

// The trading minute (1 the first of the day) that ends at the clock minute; a time before the
// first session is minute 1, a time between sessions the end of the earlier one.
int TradingMinute(const BarSessions& s, int clock)
{
    // With the default sessions 13:01 is minute 781: the morning gives 120 and 781 - 780 adds 1,
    // so k is 121. 11:45 lies in the break and yields 120.
    int before = 0;
    for (int i = 0; i < s.count; ++i) {
        const int length = std::max(0, s.close[i] - s.open[i]);
        if (clock <= s.open[i])
            return std::max(1, before);
        if (clock <= s.close[i])
            return before + clock - s.open[i];
        before += length;
    }
    return std::max(1, before);
}

// The clock time (hhmm) at which trading minute k ends.
uint32_t TradingMinuteClock(const BarSessions& s, int k)
{
    int before = 0;
    for (int i = 0; i < s.count; ++i) {
        const int length = std::max(0, s.close[i] - s.open[i]);
        // The inclusive comparison gives a session's last minute to that session: k = 120 is 11:30
        // and k = 121 is 13:01.
        if (k <= before + length) {
            const int clock = s.open[i] + k - before;
            return static_cast<uint32_t>(clock / 60 * 100 + clock % 60);
        }
        before += length;
    }
    return 0;
}

// The key that one group of the period shares, and the date it is stamped with.
struct GroupKey {
    int64_t key;
    uint32_t stamp;
};

GroupKey MinuteGroup(uint32_t date, int minutes, const BarSessions& s)
{
    const int total = TotalMinutes(s);
    const uint32_t day = date / 10000;
    // Without trading minutes the date itself is the key, so only bars of equal date merge.
    if (total <= 0)
        return {static_cast<int64_t>(date), date};
    const int k = TradingMinute(s, HhmmToMinute(date % 10000));
    // For 15 minutes, k = 16 gives 15 x (15 / 15 + 1) = 30, the bar ending at 10:00. For 180
    // minutes, k = 200 gives 360, which is held to the day's 240 and so to 15:00.
    const int end = std::min(total, minutes * ((k - 1) / minutes + 1));
    // The day is part of the key, so a group never runs over into the next day.
    return {static_cast<int64_t>(day) * 10000 + end, day * 10000 + TradingMinuteClock(s, end)};
}

GroupKey DayGroup(uint32_t date, int days)
{
    switch (days) {
    case 7: return {WeekStart(date), date};
    case 30: return {date / 100, date};
    // Quarters are numbered through the years: May 2024 gives 2024 x 4 + (5 - 1) / 3 = 8097.
    case 90: return {static_cast<int64_t>(date / 10000) * 4 + (date / 100 % 100 - 1) / 3, date};
    case 360: return {date / 10000, date};
    default: return {static_cast<int64_t>(date), date};
    }
}

int32_t AddClamped(int32_t a, int32_t b)
{
    // The sum is formed in 64 bits, so it cannot overflow before it is clamped.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

uint32_t AddClamped(uint32_t a, uint32_t b)
{
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

// Folds bar into the group held by into; bar is the later one.
void Fold(BarRecord& into, const BarRecord& bar)
{
    const int32_t open = into.open;
    const int32_t high = std::max(into.high, bar.high);
    const int32_t low = std::min(into.low, bar.low);
    const int32_t amount = AddClamped(into.amount, bar.amount);
    const uint32_t volume = AddClamped(into.volume, bar.volume);
    const uint16_t flags = static_cast<uint16_t>(into.flags | bar.flags);
    // Copying the whole later bar brings its date, close and remaining fields; the values saved
    // above are then put back over it.
    into = bar;
    into.open = open;
    into.high = high;
    into.low = low;
    into.amount = amount;
    into.volume = volume;
    into.flags = flags;
}

int GroupByCount(BarRecord* bars, int count, int n)
{
    int out = 0;
    for (int i = 0; i < count;) {
        BarRecord group = bars[i];
        int taken = 1;
        // An invalid date neither starts a larger group nor joins one, and it ends the group
        // before it. Seven valid bars with n = 3 become groups of 3, 3 and 1.
        if (!IsInvalid(static_cast<uint32_t>(group.date)))
            for (; taken < n && i + taken < count && !IsInvalid(static_cast<uint32_t>(bars[i + taken].date)); ++taken)
                Fold(group, bars[i + taken]);
        bars[out++] = group;
        i += taken;
    }
    return out;
}
}  // namespace

const BarSessions& DefaultBarSessions()
{
    static const BarSessions sessions = [] {
        BarSessions s;
        s.count = 2;
        s.open[0] = 9 * 60 + 30;
        s.close[0] = 11 * 60 + 30;
        s.open[1] = 13 * 60;
        s.close[1] = 15 * 60;
        return s;
    }();
    return sessions;
}

int PeriodMinutes(const BarPeriod& period)
{
    switch (period.type) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case 10: return 180;
    case 9: return period.multipleKind == 1 && period.multiple > 0 ? period.multiple : 0;
    default: return 0;
    }
}

int AggregateBarsToPeriod(BarRecord* bars, int count, const BarPeriod& period, const BarSessions& sessions)
{
    if (bars == nullptr || count <= 0)
        return 0;
    const int minutes = PeriodMinutes(period);
    int days = 1;
    if (period.type == 7)
        days = 7;
    else if (period.type == 8)
        days = 30;
    else if (period.type == 9 && period.multipleKind == 0)
        days = period.multiple;
    else if (minutes == 0)
        return count;  // day bars, seconds: nothing to build
    // Only the calendar lengths have a key of their own; 5 days, for example, groups by count. A
    // multiple of one day goes on to the loop, where bars of equal date fold together.
    if (minutes == 0 && days != 1 && days != 7 && days != 30 && days != 90 && days != 360)
        return days > 1 ? GroupByCount(bars, count, days) : count;

    int out = 0;
    int64_t openKey = 0;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const uint32_t date = static_cast<uint32_t>(bars[i].date);
        if (IsInvalid(date)) {
            bars[out++] = bars[i];
            // Closing the group here keeps the next bar from folding into the marker, which is now
            // the last bar written.
            open = false;
            continue;
        }
        const GroupKey group = minutes > 0 ? MinuteGroup(date, minutes, sessions) : DayGroup(date, days);
        BarRecord bar = bars[i];
        // The stamp is set before folding because Fold takes the date of the later bar. A group's
        // stamp maps back to the same key, so a second run leaves the group as it is.
        bar.date = static_cast<int32_t>(group.stamp);
        if (open && group.key == openKey) {
            Fold(bars[out - 1], bar);
        } else {
            bars[out++] = bar;
            openKey = group.key;
            open = true;
        }
    }
    return out;
}
