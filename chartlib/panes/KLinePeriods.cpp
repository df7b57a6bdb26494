/*
 * Converts between calendar moments and the packed decimal keys that date the bars, and decides
 * from two keys whether they share a bar. A key has no mark of its own form, so the period type
 * and multiple kind used to build it in TimeToBarDate must also be given to BarDateToMoment,
 * IsSameKLinePeriod and GetTimeDistance. Comparisons that need elapsed time unpack the keys and go
 * through Ticks; the others work on the digits. The period table at the top serves the lookups by
 * type and by command.
 */
#include "chartlib/panes/KLinePeriods.h"
#include <cstdlib>
#include "chartlib/panes/KLineCalendar.h"

namespace {
const KLinePeriodRow kPeriods[] = {
    {1, "1分钟", 1, 30054, "1分钟图(&1)"},
    {2, "5分钟", 5, 30055, "5分钟图(&5)"},
    {3, "15分钟", 15, 30056, "15分钟图(&Q)"},
    {4, "30分钟", 30, 30057, "30分钟图(&3)"},
    {5, "60分钟", 60, 30058, "60分钟图(&6)"},
    {6, "日线", 0, 30059, "日线图(&D)"},
    {7, "周线", 0, 30060, "周线图(&W)"},
    {8, "月线", 0, 30061, "月线图(&M)"},
    {9, "多日线", 0, 30062, "多日图(&U)"},
    {10, "180分", 180, 30063, "180分钟线"},
};

// Minute keys are a year code times this step plus MMDDhhmm: 2024-03-05 10:35 has code 14 as a
// chart key and reads 1403051035. Codes from 22 on exceed the int32 range, which is why keys are
// handled unsigned.
constexpr uint32_t kYearStep = 100000000u;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

using KeyParts = BarMoment;

KeyParts DayKey(uint32_t key)
{
    KeyParts p;
    p.year = static_cast<int>(key / 10000);
    p.month = static_cast<int>(key / 100 % 100);
    p.day = static_cast<int>(key % 100);
    return p;
}

KeyParts MinuteKey(uint32_t key, int year)
{
    KeyParts p;
    const uint32_t rest = key % kYearStep;
    p.year = year;
    p.month = static_cast<int>(rest / 1000000);
    p.day = static_cast<int>(rest / 10000 % 100);
    p.hour = static_cast<int>(rest / 100 % 100);
    p.minute = static_cast<int>(rest % 100);
    return p;
}

// The chart's minute key: 2010 + code.
KeyParts ChartMinuteKey(uint32_t key)
{
    return MinuteKey(key, 2010 + static_cast<int>(key / kYearStep));
}

// The multiple-minute key: code = year % 10 before 2000, year % 100 + 10 from 2000.
KeyParts MultiMinuteKey(uint32_t key)
{
    // Code 34 gives 2024 and code 9 gives 1999; the gap at 10 separates the two decades' forms.
    const int code = static_cast<int>(key / kYearStep);
    return MinuteKey(key, code >= 10 ? 2000 + code - 10 : 1990 + code);
}

// The multiple-second key, within one (leap) year.
KeyParts SecondKey(uint32_t key)
{
    KeyParts p;
    // The key is MMDDhhmmss without a year, so a leap year is assumed to keep 29 February valid.
    p.year = 2000;
    p.month = static_cast<int>(key / 100000000u);
    p.day = static_cast<int>(key / 1000000 % 100);
    p.hour = static_cast<int>(key / 10000 % 100);
    p.minute = static_cast<int>(key / 100 % 100);
    p.second = static_cast<int>(key % 100);
    return p;
}

// Keys from outside bytes may name any year: years are held to 1601 to 9999, so that no
// product overflows.
int64_t Ticks(const KeyParts& p)
{
    const int year = p.year < 1601 ? 1601 : p.year > 9999 ? 9999 : p.year;
    return DaysSinceFileTimeEpoch(year, p.month, p.day) * kTicksPerDay +
           (static_cast<int64_t>(p.hour) * 3600 + p.minute * 60 + p.second) * kTicksPerSecond;
}

int64_t DayNumber(uint32_t key)
{
    const KeyParts p = DayKey(key);
    return DaysSinceFileTimeEpoch(p.year, p.month, p.day);
}

int Weekday(uint32_t key)
{
    const KeyParts p = DayKey(key);
    return GetWeekday(p.year, p.month, p.day);
}

// At most 4 days apart and the weekday not decreasing: one trading week.
bool SameWeek(uint32_t d1, uint32_t d2)
{
    // Both tests are needed: Friday to Monday is only 3 days but the weekday falls from 4 to 0,
    // while Monday to the next Monday keeps the weekday but is 7 days.
    return DayNumber(d2) - DayNumber(d1) <= 4 && Weekday(d2) >= Weekday(d1);
}

// The values 7, 30, 90 and 360 select calendar weeks, months, quarters and years, whatever strict
// says. Other values count days from d1, and only when strict is 0: with c = 5, 20240304 and
// 20240308 share a bar, 20240309 does not.
bool SameMultipleDays(uint32_t d1, uint32_t d2, int c, int strict)
{
    const KeyParts a = DayKey(d1), b = DayKey(d2);
    switch (c) {
    case 1: return false;  // equal dates were taken before
    case 7: return SameWeek(d1, d2);
    case 30: return a.year == b.year && a.month == b.month;
    // Months 1 to 3 give 0 and 4 to 6 give 1, so March and April part.
    case 90: return a.year == b.year && (a.month - 1) / 3 == (b.month - 1) / 3;
    case 360: return a.year == b.year;
    default: return DayNumber(d2) - DayNumber(d1) < c && strict == 0;
    }
}
}  // namespace

const KLinePeriodRow* FindKLinePeriod(int type)
{
    for (const KLinePeriodRow& row : kPeriods)
        if (row.type == type)
            return &row;
    return nullptr;
}

const char* KLinePeriodName(int type)
{
    const KLinePeriodRow* row = FindKLinePeriod(type);
    return row != nullptr ? row->name : "日线";
}

int NextCyclePeriod(int type)
{
    if (type >= 1 && type <= 8)
        return type + 1;
    if (type == kPeriodMultiple)
        return 1;
    return kPeriodDaily;
}

int PeriodOfCommand(int command)
{
    // Commands run in step with the types, so 30058 gives 5; the table lookup rejects numbers
    // outside it.
    const int type = command - kPeriodCommandBase;
    return FindKLinePeriod(type) != nullptr ? type : 0;
}

bool IsIntradayPeriod(int type, int multiPeriodKind)
{
    // Type 10 answers false here although it uses minute keys, so this test and IsMinuteKeyPeriod
    // are not interchangeable.
    return type < 6 || (type == kPeriodMultiple && multiPeriodKind == kMultiMinutes);
}

uint32_t TimeToBarDate(int type, int multiPeriodKind, int year, int month, int day, int hour, int minute, int second)
{
    const uint32_t inDay = static_cast<uint32_t>(month * 1000000 + day * 10000 + hour * 100 + minute);
    if (IsMinuteKeyPeriod(type)) {
        // Years 2000 to 2009 share the codes of 2020 to 2029; the store holds no minute bars then.
        const int code = year >= 2010 ? year - 2010 : year - 1990;
        return static_cast<uint32_t>(code) * kYearStep + inDay;
    }
    if (type == kPeriodMultiple && multiPeriodKind == kMultiMinutes) {
        // 2024 becomes code 34, whereas the chart key above uses 14 for the same year.
        const int code = year < 2000 ? year % 10 : year % 100 + 10;
        return static_cast<uint32_t>(code) * kYearStep + inDay;
    }
    if (type == kPeriodMultiple && multiPeriodKind == kMultiSeconds)
        return static_cast<uint32_t>(month) * 100000000u +
               static_cast<uint32_t>(day * 1000000 + hour * 10000 + minute * 100 + second);
    return static_cast<uint32_t>(year * 10000 + month * 100 + day);
}

bool IsSameKLinePeriod(uint32_t d1, uint32_t d2, int type, int kind, int c, int strict)
{
    // d1 must be the earlier key: a reversed pair never shares a bar, and neither does the
    // all-ones key, even with itself.
    if (d2 < d1 || d1 == 0xFFFFFFFFu)
        return false;
    if (d1 == d2)
        return true;
    switch (type) {
    case 7: return SameWeek(d1, d2);
    case 8: return d1 / 100 == d2 / 100;
    case kPeriodMultiple:
        // The span is measured from d1 and its end is excluded: with c = 10, 09:31 and 09:40 share
        // a bar, 09:41 starts another.
        if (kind == kMultiMinutes)
            return Ticks(MultiMinuteKey(d2)) - Ticks(MultiMinuteKey(d1)) < static_cast<int64_t>(c) * 60 * kTicksPerSecond;
        if (kind == kMultiSeconds)
            return Ticks(SecondKey(d2)) - Ticks(SecondKey(d1)) < static_cast<int64_t>(c) * kTicksPerSecond;
        return SameMultipleDays(d1, d2, c, strict);
    // Day bars and the fixed minute periods share a bar only when their keys are equal, which was
    // settled above.
    default: return false;
    }
}

BarMoment BarDateToMoment(int type, int multiPeriodKind, uint32_t date)
{
    if (IsMinuteKeyPeriod(type))
        return ChartMinuteKey(date);
    if (type == kPeriodMultiple && multiPeriodKind == kMultiMinutes)
        return MultiMinuteKey(date);
    if (type == kPeriodMultiple && multiPeriodKind == kMultiSeconds)
        return SecondKey(date);
    return DayKey(date);
}

int64_t MomentSeconds(const BarMoment& moment)
{
    return Ticks(moment) / kTicksPerSecond;
}

uint64_t GetTimeDistance(int type, int multiPeriodKind, uint32_t d1, uint32_t d2)
{
    // Both keys are unpacked first because their digits are not evenly spaced: 20240301 minus
    // 20240229 is 72, yet the distance is one day, 864000000000 units.
    const int64_t ta = Ticks(BarDateToMoment(type, multiPeriodKind, d1));
    const int64_t tb = Ticks(BarDateToMoment(type, multiPeriodKind, d2));
    return static_cast<uint64_t>(ta > tb ? ta - tb : tb - ta);
}
