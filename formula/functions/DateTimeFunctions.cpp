/*
 * Turns the packed dates of the data source into one calendar number per bar. Except for
 * CurrentDateRoutine, which passes the dates on, the routines differ only in the DateField they
 * give DateFieldRoutine; it checks the source, its flags and the mode, then has FieldValue pick
 * digits for one bar or for each bar in a loop. Only WEEKDAY needs a real calendar: LocalCalendar
 * in the loop, DateValueToTime and LocalWeekday for a single bar.
 */
#include "formula/functions/DateTimeFunctions.h"
#include <optional>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/LocalCalendar.h"
#include "formula/functions/RoutinePatterns.h"
#include "platform/classlib/Time.h"

namespace {

// Decides two things: which source flag NeededFlags asks for and which digits FieldValue extracts.
enum class DateField { Date, Year, Month, Day, Weekday, Hour, Minute, Time };

// The source flag a field needs; the month takes either.
int32_t NeededFlags(DateField field) {
    switch (field) {
    case DateField::Hour: case DateField::Minute: case DateField::Time: return kSourceIntraday;
    case DateField::Month: return kSourceDailyDates | kSourceIntraday;
    default: return kSourceDailyDates;
    }
}

// The field of one valid date value; the invalid value when WEEKDAY rejects the date. A
// calendar, when given, converts the date for WEEKDAY.
double FieldValue(int64_t v, DateField field, bool intraday, const LocalCalendar* calendar = nullptr) {
    switch (field) {
    case DateField::Date: return static_cast<double>(v);
    case DateField::Year: return static_cast<double>(v / 10000);
    // The month sits at different digits in the two layouts: daily 20240315 / 100 is 202403,
    // giving 3; intraday 1506120930 / 1000000 is 1506, giving 6.
    case DateField::Month: return static_cast<double>(intraday ? v / 1000000 % 100 : v / 100 % 100);
    case DateField::Day: return static_cast<double>(v % 100);
    case DateField::Hour: return static_cast<double>(v / 100 % 100);
    case DateField::Minute: return static_cast<double>(v % 100);
    case DateField::Time: return static_cast<double>(v % 1000000);
    case DateField::Weekday: {
        // Both conversions below take 32 bits; without this test the cast could turn a larger
        // value into another date.
        if (v < INT32_MIN || v > INT32_MAX) return kInvalidValue;
        if (calendar != nullptr) {
            int weekday;
            return calendar->TimeOf(static_cast<int32_t>(v), &weekday) == -1 ? kInvalidValue : weekday;
        }
        __time64_t t = DateValueToTime(static_cast<int32_t>(v));
        return t == -1 ? kInvalidValue : LocalWeekday(t);
    }
    }
    return kInvalidValue;
}

CalcValue DateFieldRoutine(CExpression* formula, FormulaSeries* series, DateField field) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || source->m_barCount < 1) return CalcValue(kInvalidValue);
    const CalcValue* dates = source->LookupSeries(kSeriesDate);
    if (dates == nullptr) return CalcValue(kInvalidValue);
    int32_t bars = source->m_barCount;
    // The date series may be shorter than the bar count, so reads stop at the shorter of the two.
    if (source->GetSeriesCount(kSeriesDate) < bars) bars = source->GetSeriesCount(kSeriesDate);
    const bool flagged = source->TestRootFlags(NeededFlags(field)) != 0;
    const bool intraday = source->TestRootFlags(kSourceIntraday) != 0;
    if (IsSingleBarMode(series)) {
        int32_t i = SingleBarIndex(series, bars);
        if (i < 0 || IsInvalidValue(dates[i].value)) return CalcValue(kInvalidValue);
        // An invalid date has already answered invalid here, even when the flag is missing; the
        // series path below answers 0 at every bar in that case.
        return CalcValue(flagged ? FieldValue(TruncateToInt64(dates[i].value), field, intraday) : 0.0);
    }
    if (!flagged) {
        series->SetSize(source->m_barCount, CalcValue(0.0));
        return CalcValue(kSeriesMarker);
    }
    if (!series->SizeForWriting(source->m_barCount)) return CalcValue(kSeriesMarker);
    // Only WEEKDAY converts dates: the calendar is made for it alone.
    std::optional<LocalCalendar> calendar;
    if (field == DateField::Weekday) calendar.emplace();
    const LocalCalendar* weekdays = calendar ? &*calendar : nullptr;
    CalcValue* out = series->elements;
    for (int32_t i = 0; i < bars; ++i) {
        const double date = dates[i].value;
        out[i].value = IsInvalidValue(date) ? kInvalidValue
                                            : FieldValue(TruncateToInt64(date), field, intraday, weekdays);
    }
    // SizeForWriting leaves the elements to be written here, so the bars past the end of the date
    // series need their invalid value explicitly.
    WriteInvalid(out, bars, series->count);
    return CalcValue(kSeriesMarker);
}

}  // namespace

bool SplitDateValue(int32_t v, DateValueFields* f) {
    *f = DateValueFields();
    // Nine digits or more (the sign counted) is the intraday form.
    if (v >= 100000000 || v <= -10000000) {
        // 1506120930 gives 15 + 2010 = 2025, month 6, day 12, 09:30. For a negative value the
        // remainder is negative or zero, so the month is below 1 and the final check rejects it.
        f->year = v / 100000000 + 2010;
        f->month = v % 100000000 / 1000000;
        f->day = v % 1000000 / 10000;
        f->hour = v % 10000 / 100;
        f->minute = v % 100;
    } else if (v / 10000 >= 1900) {
        // The largest valid MMDDhhmm, 12312359, gives only 1231 when divided by 10000, so the 1900
        // limit keeps the two forms apart.
        f->year = v / 10000;
        f->month = v % 10000 / 100;
        f->day = v % 100;
    } else {
        // 3150930 gives month 3, day 15, 09:30; the year stays 0 for the caller to fill in.
        f->month = v / 1000000;
        f->day = v / 10000 % 100;
        f->hour = v % 10000 / 100;
        f->minute = v % 100;
    }
    // The day is checked against 31 whatever the month, so February 30 passes. The year is not
    // checked.
    return f->day >= 1 && f->day <= 31 && f->month >= 1 && f->month <= 12 && f->hour >= 0 && f->hour <= 23 &&
           f->minute >= 0 && f->minute <= 59;
}

__time64_t DateValueToTime(int32_t v) {
    DateValueFields f;
    if (!SplitDateValue(v, &f))
        return -1;
    // Only the MMDDhhmm form leaves the year 0. The clock is read on each call, so the same value
    // converts differently after a new year.
    if (f.year == 0)
        f.year = CTime::GetCurrentTime().GetYear();
    return CTime(f.year, f.month, f.day, f.hour, f.minute, 0, 0).GetTime();
}

int LocalWeekday(__time64_t time) {
    struct tm local = {};
    if (CTime(time).GetLocalTm(&local) == nullptr) return -1;
    return local.tm_wday;
}

CalcValue DateRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return DateFieldRoutine(f, s, DateField::Date); }
CalcValue YearRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return DateFieldRoutine(f, s, DateField::Year); }
CalcValue MonthRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return DateFieldRoutine(f, s, DateField::Month); }
CalcValue DayRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return DateFieldRoutine(f, s, DateField::Day); }
CalcValue WeekdayRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) {
    return DateFieldRoutine(f, s, DateField::Weekday);
}
CalcValue HourRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return DateFieldRoutine(f, s, DateField::Hour); }
CalcValue MinuteRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) {
    return DateFieldRoutine(f, s, DateField::Minute);
}
CalcValue TimeRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return DateFieldRoutine(f, s, DateField::Time); }

CalcValue CurrentDateRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    // The date series is handed on as a whole, with no flag test and no truncation; only the
    // single-bar value below is truncated.
    if (!IsSingleBarMode(series)) return CalcValue(LendSourceSeries(series, source, kSeriesDate));
    double v = SourceSeriesValueAt(series, source, kSeriesDate);
    return CalcValue(static_cast<double>(TruncateToInt64(v)));
}
