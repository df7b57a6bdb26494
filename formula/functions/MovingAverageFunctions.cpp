#include "formula/functions/MovingAverageFunctions.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// The mean of the window ending at bar i over E bars (E >= 2), divided by E however many of its
// elements are valid; invalid when none is.
double WindowMean(const CalcValue* x, int64_t i, int64_t e) {
    double sum = 0.0;
    bool any = false;
    for (int64_t p = i - e + 1; p <= i; ++p) {
        if (IsInvalidValue(x[p].value)) continue;
        sum += x[p].value;
        any = true;
    }
    return any ? sum / static_cast<double>(e) : kInvalidValue;
}

void MaPerBarPeriod(const RoutineArgument& x, const RoutineArgument& n, FormulaSeries* result) {
    const CalcValue* xs = x.Elements();
    for (int32_t i = FirstValidIndex(n.Elements(), n.Count()); i < result->count && i < x.Count(); ++i) {
        double period = n.At(i);
        int64_t e = IsInvalidValue(period) ? 1 : TruncateToInt64(period);
        if (e <= 1) {
            result->elements[i].value = xs[i].value;
        } else if (i - e + 1 >= 0) {
            result->elements[i].value = WindowMean(xs, i, e);
        }
    }
}

void MaConstantPeriod(const RoutineArgument& x, double period, FormulaSeries* result) {
    int64_t e = TruncateToInt64(period);
    if (e < 1) e = 1;
    const CalcValue* xs = x.Elements();
    for (int64_t i = FirstValidIndex(xs, x.Count()) + e - 1; i < x.Count(); ++i)
        result->elements[i].value = e == 1 ? xs[i].value : WindowMean(xs, i, e);
}

}  // namespace

CalcValue MaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineArgumentPair pair(formula, args, series, status, 2);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& x = pair.first;
    RoutineArgument& n = pair.second;
    // A constant averaged over a per-bar period stays invalid: MA does not exchange its roles.
    if (x.HasSeries() && n.HasSeries()) MaPerBarPeriod(x, n, series);
    else if (x.HasSeries()) MaConstantPeriod(x, n.Value(), series);
    return CalcValue(kSeriesMarker);
}

CalcValue EmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument n(formula, entry.nodes[1], series);
    int64_t constantN = TruncateToInt64(n.Value());
    if (constantN <= 0) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    if (!SizeResultSeries(series, x.Count())) return CalcValue(kSeriesMarker);
    const CalcValue* xs = x.Elements();
    const int32_t end = n.HasSeries() && n.Count() < x.Count() ? n.Count() : x.Count();
    double& y = series->current.value;
    bool started = false;
    for (int32_t i = 0; i < end; ++i) {
        if (IsInvalidValue(xs[i].value)) continue;
        // A per-bar period is used as it stands, neither truncated nor tested.
        double t = n.HasSeries() ? n.At(i) : static_cast<double>(constantN);
        if (!started) {
            y = xs[i].value;
            started = true;
            continue;
        }
        y = ((t - 1.0) * y + 2.0 * xs[i].value) / (t + 1.0);
        series->elements[i].value = y;
    }
    return CalcValue(kSeriesMarker);
}

CalcValue SmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 3, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    const int32_t n = EvaluateConstantArgument(formula, entry.nodes[1], series);
    const int32_t m = EvaluateConstantArgument(formula, entry.nodes[2], series);
    if (n <= 0 || m <= 0 || n < m) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    if (!SizeResultSeries(series, x.Count())) return CalcValue(kSeriesMarker);
    const CalcValue* xs = x.Elements();
    double& y = series->current.value;
    bool started = false;
    for (int32_t i = 0; i < x.Count(); ++i) {
        if (IsInvalidValue(xs[i].value)) continue;
        y = started ? (m * xs[i].value + static_cast<double>(n - m) * y) / n : xs[i].value;
        started = true;
        series->elements[i].value = y;
    }
    return CalcValue(kSeriesMarker);
}

CalcValue DmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& first = pair.first;
    RoutineArgument& second = pair.second;
    double& y = series->current.value;
    bool started = false;
    if (first.HasSeries() && second.HasSeries()) {
        for (int32_t i = 0; i < first.Count() && i < second.Count(); ++i) {
            double x = first.At(i), a = second.At(i);
            if (IsInvalidValue(x) || IsInvalidValue(a)) continue;
            if (!started) y = x;
            started = true;
            y = a * x + (1.0 - a) * y;
            series->elements[i].value = y;
        }
        return CalcValue(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    const double a = roles.period;
    for (int32_t i = 0; i < roles.data->Count(); ++i) {
        double x = roles.data->At(i);
        if (IsInvalidValue(x)) continue;
        if (!started) y = x;
        started = true;
        y = (1.0 - a) * y + x * a;
        series->elements[i].value = y;
    }
    return CalcValue(kSeriesMarker);
}
