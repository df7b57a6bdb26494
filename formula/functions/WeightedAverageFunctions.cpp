#include "formula/functions/WeightedAverageFunctions.h"
#include "formula/engine/Expression.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// The weighted mean of the window ending at bar i, weights 1 (oldest) to n (newest) over its
// valid elements; the invalid value when they weigh less than 1.
double WeightedMean(const CalcValue* x, int64_t i, int64_t n) {
    double sum = 0.0, weights = 0.0;
    for (int64_t p = 1; p <= n; ++p) {
        const double v = x[i - n + p].value;
        if (IsInvalidValue(v)) continue;
        sum += static_cast<double>(p) * v;
        weights += static_cast<double>(p);
    }
    return weights < 1.0 ? kInvalidValue : FiniteOrInvalid(sum / weights);
}

}  // namespace

CalcValue TmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 3, true);
    if (!entry.ok || formula == nullptr) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    const double a = formula->Evaluate(entry.nodes[1], series);
    const double b = formula->Evaluate(entry.nodes[2], series);
    // A weight without a value gives no result rather than sums of the invalid marker.
    if (IsInvalidValue(a) || IsInvalidValue(b)) return CalcValue(kInvalidValue);
    if (!x.HasSeries() || IsInvalidValue(x.Value())) return CalcValue(kInvalidValue);
    if (!series->SizeForWriting(x.Count())) return CalcValue(kSeriesMarker);
    double y = 0.0;
    bool started = false;
    for (int32_t i = 0; i < x.Count(); ++i) {
        const double v = x.At(i);
        series->elements[i].value = kInvalidValue;
        if (IsInvalidValue(v)) continue;
        y = started ? a * y + b * v : b * v;
        started = true;
        series->elements[i].value = FiniteOrInvalid(y);
    }
    return CalcValue(kSeriesMarker);
}

CalcValue WmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true);
    if (!entry.ok || formula == nullptr) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    RoutineArgument nArg(formula, entry.nodes[1], series);
    if (!x.HasSeries() && !nArg.HasSeries()) return CalcValue(kInvalidValue);
    const double nValue = nArg.HasSeries() && nArg.Count() >= 2 ? nArg.At(nArg.Count() - 1) : nArg.Value();
    const int64_t n = TruncateToInt64(nValue);
    if (n <= 0 || x.Count() < n) return CalcValue(kInvalidValue);
    if (!series->SizeForWriting(x.Count())) return CalcValue(kSeriesMarker);
    const CalcValue* xs = x.Elements();
    const int64_t first = FirstValidIndex(xs, x.Count()) + n - 1;
    for (int64_t i = 0; i < x.Count(); ++i)
        series->elements[i].value = i < first ? kInvalidValue : n == 1 ? xs[i].value : WeightedMean(xs, i, n);
    return CalcValue(kSeriesMarker);
}
