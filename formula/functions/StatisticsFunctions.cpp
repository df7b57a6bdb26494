#include "formula/functions/StatisticsFunctions.h"
#include <algorithm>
#include <cmath>
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

enum class Dispersion { Std, Stdp, Var, Varp, Devsq, Avedev };

// Sums of the valid elements of the window [start, end].
struct WindowMoments {
    double sx = 0.0, sxx = 0.0;
};

WindowMoments MomentsOf(const CalcValue* x, int64_t start, int64_t end) {
    WindowMoments w;
    for (int64_t p = start; p <= end; ++p) {
        const double v = x[p].value;
        if (IsInvalidValue(v)) continue;
        w.sx += v;
        w.sxx += v * v;
    }
    return w;
}

// The deviations from m over the valid elements of the window: squared or absolute.
double DeviationSum(const CalcValue* x, int64_t start, int64_t end, double m, bool squared) {
    double sum = 0.0;
    for (int64_t p = start; p <= end; ++p) {
        const double v = x[p].value;
        if (IsInvalidValue(v)) continue;
        sum += squared ? (v - m) * (v - m) : std::fabs(v - m);
    }
    return sum;
}

// The value of one bar, or the invalid value when the bar is not written.
double DispersionAt(Dispersion kind, const CalcValue* x, int64_t i, int64_t n) {
    const int64_t start = i - n + 1;
    const double nd = static_cast<double>(n);
    const WindowMoments w = MomentsOf(x, start, i);
    switch (kind) {
    case Dispersion::Std: case Dispersion::Stdp: case Dispersion::Var: case Dispersion::Varp: {
        if (w.sx == 0.0 || w.sxx == 0.0) return kInvalidValue;
        // Rounding can leave a tiny negative spread where there is none.
        const double spread = std::max(nd * w.sxx - w.sx * w.sx, 0.0);
        const bool sample = kind == Dispersion::Std || kind == Dispersion::Var;
        if (sample && n < 2) return kInvalidValue;  // one bar has no sample spread
        const double variance = spread / (sample ? nd * (nd - 1.0) : nd * nd);
        return FiniteOrInvalid(kind == Dispersion::Std || kind == Dispersion::Stdp ? std::sqrt(variance) : variance);
    }
    case Dispersion::Devsq: {
        const double m = w.sx / nd;
        if (m == 0.0) return kInvalidValue;
        return FiniteOrInvalid(DeviationSum(x, start, i, m, true));
    }
    case Dispersion::Avedev: {
        if (IsInvalidValue(x[i].value)) return kInvalidValue;
        const double m = w.sx / nd;
        const double deviations = DeviationSum(x, start, i, m, false);
        if (w.sx == 0.0 || deviations == 0.0) return kInvalidValue;
        return FiniteOrInvalid(deviations / nd);
    }
    }
    return kInvalidValue;
}

CalcValue DispersionRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                            Dispersion kind) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    const int64_t n = TruncateToInt64(EvaluateConstantArgument(formula, entry.nodes[1], series));
    if (n <= 0) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    if (!SizeResultSeries(series, x.Count())) return CalcValue(kSeriesMarker);
    if (kind == Dispersion::Avedev && n < 2) return CalcValue(kSeriesMarker);
    const int64_t count = x.Count();
    const int64_t first = (kind == Dispersion::Std ? FirstValidIndex(x.Elements(), x.Count()) : 0) + n - 1;
    for (int64_t i = first; i < count; ++i)
        series->elements[i].value = DispersionAt(kind, x.Elements(), i, n);
    return CalcValue(kSeriesMarker);
}

// The regression of the valid elements of the window [start, i] against their bar index, with
// the window's bar count as the point count: the slope, or the line's value at bar i.
double RegressionAt(const CalcValue* x, int64_t xCount, int64_t start, int64_t i, bool forecast) {
    double sy = 0.0, sj = 0.0, sjj = 0.0, sjy = 0.0;
    bool any = false;
    for (int64_t p = start; p <= i && p < xCount; ++p) {
        const double y = x[p].value;
        if (IsInvalidValue(y)) continue;
        const double j = static_cast<double>(p);
        sy += y;
        sj += j;
        sjj += j * j;
        sjy += j * y;
        any = true;
    }
    if (!any) return kInvalidValue;
    const double n = static_cast<double>(i - start + 1);
    const double divisor = n * sjj - sj * sj;
    if (divisor == 0.0) return kInvalidValue;
    const double b = (n * sjy - sj * sy) / divisor;
    if (!forecast) return FiniteOrInvalid(b);
    const double a = sy / n - b * sj / n;
    return FiniteOrInvalid(a + b * static_cast<double>(i));
}

CalcValue RegressionRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                            bool forecast) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& first = pair.first;
    RoutineArgument& second = pair.second;
    CalcValue* out = series->elements;
    if (first.HasSeries() && second.HasSeries()) {
        const CalcValue* ns = second.Elements();
        for (int32_t i = FirstValidIndex(ns, second.Count()); i < second.Count() && i < series->count; ++i) {
            const double period = ns[i].value;
            const int64_t p = IsInvalidValue(period) ? 1 : std::max<int64_t>(TruncateToInt64(period), 1);
            const int64_t start = i - p + 1;
            if (p == 1 || start < 0) continue;
            out[i].value = RegressionAt(first.Elements(), first.Count(), start, i, forecast);
        }
        return CalcValue(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    const double n = std::max(roles.period, 1.0);
    // One point gives no regression: a period of 1 or less leaves every bar without a value.
    if (!(n > 1.0)) return CalcValue(kSeriesMarker);
    const CalcValue* xs = roles.data->Elements();
    const int32_t count = roles.data->Count();
    const int64_t from = TruncateToInt64(FirstValidIndex(xs, count) + n - 1.0);
    for (int64_t i = std::max<int64_t>(from, 0); i < count; ++i) {
        const int64_t start = std::max<int64_t>(TruncateToInt64(static_cast<double>(i) - (n - 1.0)), 0);
        out[i].value = RegressionAt(xs, count, start, i, forecast);
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue StdRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine(f, a, s, st, Dispersion::Std);
}
CalcValue StdpRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine(f, a, s, st, Dispersion::Stdp);
}
CalcValue VarRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine(f, a, s, st, Dispersion::Var);
}
CalcValue VarpRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine(f, a, s, st, Dispersion::Varp);
}
CalcValue DevsqRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine(f, a, s, st, Dispersion::Devsq);
}
CalcValue AvedevRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine(f, a, s, st, Dispersion::Avedev);
}
CalcValue SlopeRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RegressionRoutine(f, a, s, st, false);
}
CalcValue ForcastRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RegressionRoutine(f, a, s, st, true);
}
