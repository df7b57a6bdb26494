/*
 * Turns the running totals of a pushed quote into the figures of a single bar. ReadQuoteFields
 * unpacks the record, QuoteUnits supplies the divisor and factor for the rules, and
 * MergeQuoteFields asks SameBar whether to extend the bar or start it afresh. The data set
 * remembers the last volume and amount, and the growth since then is what shorter bars receive.
 * Quotes must therefore be merged one after another against the same data set.
 */
#include "chartlib/panes/LiveBarMerge.h"
#include <algorithm>
#include <cstring>
#include "chartlib/panes/KLineCalendar.h"
#include "chartlib/panes/KLineDataSet.h"

namespace {
constexpr MarketType kGroupFuturesWord = 0x4000;

bool IsFuturesGroup(MarketType market) { return (market & 0xF000) == kGroupFuturesWord; }

bool IsLongKind(const LiveMergeRules& r)
{
    return (r.periodType >= 6 && r.periodType <= 8) || (r.periodType == kPeriodMultiple && r.multiPeriodKind == kMultiDays);
}

// Amounts from outside bytes: out-of-range and non-finite values are clamped, never converted raw.
int32_t ClampAmount(double value)
{
    // NaN is the one value unequal to itself; it passes both range tests below, so it has to be
    // caught first.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

int64_t DayOf(const BarMoment& m) { return DaysSinceFileTimeEpoch(m.year, m.month, m.day); }

// Volume added by a quote: the growth of the running total in the market's units; a total
// below the last one (a restarted feed) adds nothing.
uint32_t VolumeStep(uint32_t quote, int32_t last, int o)
{
    // The last total is an unsigned value stored in an int32; the cast restores totals above
    // 2147483647, and 64 bits let the difference go negative. A growth of 250 with o = 100 adds 2.
    const int64_t step = static_cast<int64_t>(quote) - static_cast<uint32_t>(last);
    return step > 0 ? static_cast<uint32_t>(step / o) : 0;
}

// Whether the quote at when belongs to the bar dated barDate; sameDay is set where the bar
// covers the whole trading day.
bool SameBar(uint32_t barDate, const BarMoment& at, const LiveMergeRules& r, bool* sameDay)
{
    // Both sides read back from their keys, so that they are measured alike.
    const BarMoment bar = BarDateToMoment(r.periodType, r.multiPeriodKind, barDate);
    // The round trip drops what the key cannot hold, such as the time of day for a day bar, which
    // would otherwise count as a difference.
    const BarMoment when = BarDateToMoment(
        r.periodType, r.multiPeriodKind,
        TimeToBarDate(r.periodType, r.multiPeriodKind, at.year, at.month, at.day, at.hour, at.minute, at.second));
    const int64_t seconds = MomentSeconds(when) - MomentSeconds(bar);
    const int64_t days = DayOf(when) - DayOf(bar);
    const int type = r.periodType;
    if (type < 6 || type == 10) {
        const int m = PeriodMinutes(type);
        // With m = 5 and a bar at 10:30, a quote at 10:34 belongs to it and one at 10:35 does not.
        // A quote before the bar's time never does. This return leaves sameDay false, which
        // selects the adding up of volume in the merge.
        return seconds / 60 < m && seconds >= 0;
    }
    bool same = false;
    if (type == 6)
        same = days == 0;
    else if (type == 7)
        same = days >= 0 && days < 7 &&
               GetWeekday(when.year, when.month, when.day) >= GetWeekday(bar.year, bar.month, bar.day);
    else if (type == 8)
        same = bar.year == when.year && bar.month == when.month;
    else if (type == kPeriodMultiple) {
        if (r.multiPeriodKind == kMultiMinutes)
            return seconds >= 0 && seconds / 60 < r.multiplier;
        if (r.multiPeriodKind == kMultiSeconds)
            return seconds >= 0 && seconds < r.multiplier;
        same = days >= 0 && days < r.multiplier;
    }
    *sameDay = same;
    return same;
}
}  // namespace

bool ReadQuoteFields(const uint8_t* record, int length, QuoteFields* out)
{
    // The length test covers the furthest read, the four bytes at 108.
    if (record == nullptr || out == nullptr || length < kQuoteRecordNeeded)
        return false;
    std::memcpy(&out->open, record + 0, 4);
    std::memcpy(&out->high, record + 4, 4);
    std::memcpy(&out->low, record + 8, 4);
    std::memcpy(&out->price, record + 12, 4);
    std::memcpy(&out->volume, record + 16, 4);
    // The same four bytes are read both as an integer and as a float; the market decides later
    // which of the two is used.
    std::memcpy(&out->amountWhole, record + 20, 4);
    std::memcpy(&out->amount, record + 20, 4);
    std::memcpy(&out->lotWord, record + 104, 2);
    std::memcpy(&out->word108, record + 108, 4);
    return true;
}

int PeriodMinutes(int periodType)
{
    const KLinePeriodRow* row = FindKLinePeriod(periodType);
    return row != nullptr ? row->minutes : 0;
}

int RoundUpToBar(int index, int m)
{
    if (m <= 0)
        return index;
    // With m = 5, indexes 1 to 5 give 5 and 6 gives 10. The subtraction keeps an exact multiple in
    // its own bar.
    return m * ((index - 1) / m + 1);
}

void QuoteUnits(MarketType market, int stockVolumeUnit, int* o, int* t)
{
    if ((market & 0xF000) == 0x8000) {
        *o = 1;
        *t = 1;
    } else if (IsIndexMarketType(market)) {
        *o = 1;
        *t = 100;
    } else {
        *o = stockVolumeUnit;
        *t = 1;
    }
    // o is used as a divisor, so a zero unit must not leave here.
    if (*o == 0)
        *o = 1;
}

// The stored totals have to be read for the volume and amount steps before they are overwritten at
// the end. The caller supplies when as the bar's moment, since no rounding to a bar length is done
// here.
int MergeQuoteFields(BarRecord& bar, const QuoteFields& q, const BarMoment& when, const LiveMergeRules& rules,
                     KLineDataSet& set)
{
    const int o = rules.volumeUnit > 0 ? rules.volumeUnit : 1;
    const int t = rules.amountFactor;
    const int unit = rules.priceUnit >= 1 ? rules.priceUnit : 1;
    const bool futures = IsFuturesGroup(rules.market);
    bool sameDay = false;
    // A date of 0 marks a bar not yet filled, which always starts anew.
    const bool same = bar.date != 0 && SameBar(static_cast<uint32_t>(bar.date), when, rules, &sameDay);
    const uint32_t date = TimeToBarDate(rules.periodType, rules.multiPeriodKind, when.year, when.month, when.day,
                                        when.hour, when.minute, when.second);
    const bool changed = static_cast<uint32_t>(set.lastPushVolume) != q.volume;
    if (!same) {
        bar.date = static_cast<int32_t>(date);
        bar.close = q.price;
        const bool longKind = IsLongKind(rules);
        // The quote's open, high and low are taken for day-based bars; a minute or second bar
        // starts from the current price alone.
        bar.open = longKind ? q.open : q.price;
        bar.high = longKind ? q.high : q.price;
        bar.low = longKind ? q.low : q.price;
        // With no earlier total the whole running volume would land in this bar, so it starts at
        // 0. With a last total of 1000, a quote of 1500 and o = 100 it starts at 5.
        bar.volume = set.lastPushVolume != 0 && changed ? VolumeStep(q.volume, set.lastPushVolume, o) : 0;
        if (futures)
            bar.amount = ClampAmount(static_cast<double>(q.amountWhole) - set.lastPushAmount);
        else
            bar.amount = set.lastPushAmount > 0 ? ClampAmount((q.amount - set.lastPushAmount) * t * 0.001) : 0;
    } else {
        // The bar moves to the newest key, so a weekly bar carries the latest day merged into it.
        bar.date = static_cast<int32_t>(date);
        bar.close = q.price;
        if (rules.periodType == 6) {
            // The quote's own extremes replace those of the day bar, so a peak between two pushes
            // is not missed.
            bar.high = q.high;
            bar.low = q.low;
        } else {
            bar.high = std::max(bar.high, q.price);
            bar.low = std::min(bar.low, q.price);
        }
        if (!sameDay) {
            if (changed)
                bar.volume = static_cast<uint32_t>(std::min<uint64_t>(0xFFFFFFFFu, static_cast<uint64_t>(bar.volume) + VolumeStep(q.volume, set.lastPushVolume, o)));
            if (futures)
                bar.amount = ClampAmount(static_cast<double>(q.amountWhole) - set.lastPushAmount);
            else if (set.lastPushAmount > 0)
                bar.amount = ClampAmount(bar.amount + (static_cast<double>(q.amount) - set.lastPushAmount) * t * 0.001);
        } else if (rules.periodType == 6) {
            // A day bar is set from the running total instead of added to, so skipped quotes leave
            // no gap in its volume.
            bar.volume = q.volume / static_cast<uint32_t>(o);
            bar.amount = futures ? q.amountWhole : ClampAmount(static_cast<double>(t) * q.amount / unit);
        }
    }
    // Saved even when the volume did not grow, so after a restarted feed the next step counts from
    // the new, lower total.
    set.lastPushVolume = static_cast<int32_t>(q.volume);
    set.lastPushAmount = futures ? static_cast<float>(q.amountWhole) : q.amount;
    bar.extraPrice = static_cast<int32_t>(static_cast<int64_t>(q.word108) * 10);
    return same ? 0 : 1;
}
