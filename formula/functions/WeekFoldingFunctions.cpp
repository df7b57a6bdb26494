#include "formula/functions/WeekFoldingFunctions.h"
#include <algorithm>
#include <vector>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/LocalCalendar.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

constexpr int32_t kWeeklyPeriod = 7;
constexpr int32_t kMonthlyPeriod = 8;

enum class FoldKind { High, Open, Low, Close };

// The calendar of the bars: each bar's time value and weekday, read once.
class BarCalendar {
public:
    BarCalendar(const CalcValue* dates, int32_t dateCount, int32_t bars) : times_(bars, -1), weekdays_(bars, -1) {
        const LocalCalendar local;
        for (int32_t i = 0; i < bars && i < dateCount; ++i) {
            const double v = dates[i].value;
            if (IsInvalidValue(v) || v < -2147483648.0 || v > 2147483647.0) continue;
            times_[i] = local.TimeOf(static_cast<int32_t>(v), &weekdays_[i]);
        }
        dateCount_ = std::min(dateCount, bars);
    }
    int Weekday(int32_t i) const { return weekdays_[i]; }
    // A week ends after bar f at the last dated bar, when the weekday falls, or after a gap of
    // seven days or more.
    bool EndsWeek(int32_t f) const {
        if (f + 1 >= dateCount_) return true;
        if (weekdays_[f] > weekdays_[f + 1]) return true;
        return (times_[f + 1] - times_[f]) / 86400 >= 7;
    }

private:
    std::vector<__time64_t> times_;
    std::vector<int> weekdays_;
    int32_t dateCount_ = 0;
};

struct WeekEntry {
    bool ok = false;
    CZqDataSource* source = nullptr;
    const CalcValue* dates = nullptr;
    int32_t dateCount = 0;
};

// A node, a data source with bars and its date series.
WeekEntry EnterWeekRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                           RoutineEntry& entry) {
    WeekEntry week;
    entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok || formula == nullptr) return week;
    week.dates = entry.source->LookupSeries(kSeriesDate);
    if (week.dates == nullptr) return week;
    week.source = entry.source;
    week.dateCount = entry.source->GetSeriesCount(kSeriesDate);
    week.ok = true;
    return week;
}

// The element of a source series at bar i; the invalid value outside it.
double SourceAt(const CalcValue* values, int32_t count, int32_t i) {
    return values != nullptr && i >= 0 && i < count ? values[i].value : kInvalidValue;
}

// Which price series X is: flags of the series it has equalled so far are kept; the walk stops
// once more than two have been ruled out. False when none is left.
bool IdentifyKind(const RoutineArgument& x, CZqDataSource* source, FoldKind* kind) {
    const WORD keys[4] = {kSeriesHigh, kSeriesOpen, kSeriesLow, kSeriesClose};
    const FoldKind kinds[4] = {FoldKind::High, FoldKind::Open, FoldKind::Low, FoldKind::Close};
    if (x.Count() < 2) {
        *kind = FoldKind::High;
        return true;
    }
    bool same[4] = {true, true, true, true};
    int ruledOut = 0;
    for (int32_t i = 1; i < x.Count() && ruledOut <= 2; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (!same[k]) continue;
            const double v = SourceAt(source->LookupSeries(keys[k]), source->GetSeriesCount(keys[k]), i);
            if (v != x.At(i)) {
                same[k] = false;
                ++ruledOut;
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (same[k]) {
            *kind = kinds[k];
            return true;
        }
    }
    return false;
}

// Folds one value into the week's running value. Bars without a value take no part; the
// first valid value of the week seeds the fold.
void Fold(FoldKind kind, double v, double& d, bool& seeded) {
    if (IsInvalidValue(v)) return;
    if (!seeded) {
        d = v;
        seeded = true;
        return;
    }
    switch (kind) {
    case FoldKind::High: if (v >= d) d = v; break;
    case FoldKind::Low: if (v <= d) d = v; break;
    case FoldKind::Close: d = v; break;
    case FoldKind::Open: break;
    }
}

// Sizes the result to X's bars for writing: bar 0 invalid, the rest X's elements when copy is
// asked for. False when no array came of it.
bool SizeFromBarOne(const RoutineArgument& x, FormulaSeries* series, bool copy) {
    if (!series->SizeForWriting(x.Count())) return false;
    series->elements[0].value = kInvalidValue;
    if (copy)
        for (int32_t i = 1; i < series->count; ++i) series->elements[i].value = x.At(i);
    return true;
}

bool IsPeriodCopy(const CZqDataSource* source) {
    return source->m_periodType == kWeeklyPeriod || source->m_periodType == kMonthlyPeriod;
}

}  // namespace

CalcValue WeekaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry;
    const WeekEntry week = EnterWeekRoutine(formula, args, series, status, entry);
    if (!week.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (!x.HasSeries()) return CalcValue(kInvalidValue);
    CZqDataSource* source = week.source;
    for (WORD key : {kSeriesHigh, kSeriesOpen, kSeriesLow, kSeriesClose})
        if (source->LookupSeries(key) == nullptr) return CalcValue(kInvalidValue);
    FoldKind kind;
    if (!IdentifyKind(x, source, &kind)) return CalcValue(kInvalidValue);
    // Every bar from bar 1 on is folded or cleared, unless the bars are weeks or months already.
    if (!SizeFromBarOne(x, series, IsPeriodCopy(source))) return CalcValue(1.0);
    if (IsPeriodCopy(source)) return CalcValue(1.0);

    const int32_t count = x.Count();
    const BarCalendar calendar(week.dates, week.dateCount, count);
    CalcValue* out = series->elements;
    int32_t slot = 1;
    double d = kInvalidValue;
    bool seeded = false;
    for (int32_t f = 1; f < count; ++f) {
        Fold(kind, x.At(f), d, seeded);
        if (!calendar.EndsWeek(f)) continue;
        out[slot++].value = seeded ? d : kInvalidValue;
        d = kInvalidValue;
        seeded = false;
    }
    for (int32_t w = slot; w < count; ++w) out[w].value = 0.0;
    return CalcValue(1.0);
}

CalcValue WeektRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry;
    const WeekEntry week = EnterWeekRoutine(formula, args, series, status, entry);
    if (!week.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (!x.HasSeries()) return CalcValue(kInvalidValue);
    if (!SizeFromBarOne(x, series, true)) return CalcValue(1.0);
    if (IsPeriodCopy(week.source)) return CalcValue(1.0);

    const int32_t count = x.Count();
    const BarCalendar calendar(week.dates, week.dateCount, count);
    int32_t weekNumber = 1, tradingDays = 0, boundary = 0;
    for (int32_t g = 1; g < count; ++g) {
        const int weekday = calendar.Weekday(g);
        if (weekday >= 1 && weekday <= 5) ++tradingDays;
        if (!calendar.EndsWeek(g)) continue;
        for (int32_t t = 1; t <= tradingDays; ++t)
            if (boundary + t < count) series->elements[boundary + t].value = x.At(weekNumber);
        tradingDays = 0;
        ++weekNumber;
        boundary = g;
    }
    return CalcValue(1.0);
}
