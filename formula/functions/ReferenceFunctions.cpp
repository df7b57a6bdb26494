#include "formula/functions/ReferenceFunctions.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutineKernel.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

enum class Counter { Count, Last, Since };

// BACKSET(X, N): a true bar of X sets the N bars ending at it to 1 (where X is valid), a false
// one sets itself to 0. It looks ahead (a later true bar overwrites earlier zeros of its window),
// so it is only ever written over the whole series, from bar 0 in order.
struct BackSetKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackNone, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        for (int32_t i = from; i < to; ++i) {
            const double v = i < in.xCount ? in.x[i].value : kInvalidValue;
            const double period = in.period != nullptr ? in.PeriodAt(i) : in.constant;
            if (IsInvalidValue(v) || IsInvalidValue(period)) continue;
            if (v != 0.0) MarkWindow(in, i, period, out);
            else out[i].value = 0.0;
        }
    }
    // Marks the N bars ending at bar i with 1 where X is valid; nothing when they start before bar 0.
    static void MarkWindow(const KernelInputs& in, int64_t i, double period, CalcValue* out) {
        const int64_t j = i - TruncateToInt64(period) + 1;
        if (j < 0) return;
        for (int64_t p = j; p <= i; ++p)
            if (p < in.xCount && !IsInvalidValue(in.x[p].value)) out[p].value = 1.0;
    }
};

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
    return RunKernel<BackSetKernel>(formula, args, series, status);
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
