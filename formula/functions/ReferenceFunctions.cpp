#include "formula/functions/ReferenceFunctions.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

enum class Counter { Count, Last, Since };

// Marks the N bars ending at bar i with 1 where X is valid; nothing when they start before bar 0.
void MarkWindow(const RoutineArgument& x, int64_t i, double period, FormulaSeries* result) {
    int64_t j = i - TruncateToInt64(period) + 1;
    if (j < 0) return;
    for (int64_t p = j; p <= i; ++p)
        if (!IsInvalidValue(x.At(static_cast<int32_t>(p)))) result->elements[p].value = 1.0;
}

CalcValue BarCounter(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, Counter kind) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    if (!SizeResultSeries(series, x.Count())) return CalcValue(kSeriesMarker);
    double d = 0;
    bool seen = false;
    for (int32_t i = 0; i < x.Count(); ++i) {
        double v = x.At(i);
        if (IsInvalidValue(v)) continue;
        bool isTrue = v != 0.0;
        switch (kind) {
        case Counter::Count:
            d += 1;
            break;
        case Counter::Last:
            if (isTrue) d = 0;
            else if (seen) d += 1;
            seen = seen || isTrue;
            break;
        case Counter::Since:
            if (seen) d += 1;
            seen = seen || isTrue;
            if (!seen) continue;
            break;
        }
        series->elements[i].value = d;
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue RefRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& x = pair.first;
    RoutineArgument& n = pair.second;
    // A constant referenced over a per-bar period stays invalid: a constant has no earlier bars.
    if (!x.HasSeries()) return CalcValue(kSeriesMarker);
    const CalcValue* xs = x.Elements();
    const int64_t constantShift = TruncateToInt64(n.Value());
    for (int32_t j = 0; j < series->count; ++j) {
        int64_t k;
        if (n.HasSeries()) {
            double shift = n.At(j);
            if (IsInvalidValue(shift)) continue;
            k = TruncateToInt64(static_cast<double>(j) - shift);
        } else {
            k = j - constantShift;
        }
        if (k >= 0 && k < x.Count()) series->elements[j].value = xs[k].value;
    }
    return CalcValue(kSeriesMarker);
}

CalcValue BackSetRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& first = pair.first;
    RoutineArgument& second = pair.second;
    const bool perBarPeriod = first.HasSeries() && second.HasSeries();
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    const RoutineArgument& x = *roles.data;
    // Forward walk: a later true bar overwrites earlier zeros of its window with 1.
    for (int32_t i = 0; i < series->count; ++i) {
        double v = x.At(i);
        double period = perBarPeriod ? second.At(i) : roles.period;
        if (IsInvalidValue(v) || IsInvalidValue(period)) continue;
        if (v != 0.0) MarkWindow(x, i, period, series);
        else series->elements[i].value = 0.0;
    }
    return CalcValue(kSeriesMarker);
}

CalcValue BarsCountRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return BarCounter(f, a, s, st, Counter::Count);
}
CalcValue BarsLastRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return BarCounter(f, a, s, st, Counter::Last);
}
CalcValue BarsSinceRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return BarCounter(f, a, s, st, Counter::Since);
}
