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
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackNone, false, true, false};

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

// REF(X, N): the element N bars back. REF does not exchange its roles: a constant referenced over
// a per-bar period stays invalid, as a constant has no earlier bars.
struct RefKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, false, kLookbackAll, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        if (in.period != nullptr) {
            for (int32_t j = from; j < to; ++j) {
                const double shift = in.PeriodAt(j);
                out[j].value = IsInvalidValue(shift) ? kInvalidValue
                                                     : ValueAt(in, TruncateToInt64(static_cast<double>(j) - shift));
            }
            return;
        }
        const int64_t shift = TruncateToInt64(in.constant);
        for (int32_t j = from; j < to; ++j) out[j].value = ValueAt(in, j - shift);
    }
    static double ValueAt(const KernelInputs& in, int64_t k) {
        return k >= 0 && k < in.xCount ? in.x[k].value : kInvalidValue;
    }
};

CalcValue BarCounter(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, Counter kind) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    // Every bar is written, so the result is not filled first.
    if (!series->SizeForWriting(x.Count())) return CalcValue(kSeriesMarker);
    CalcValue* out = series->elements;
    double d = 0;
    bool seen = false;
    for (int32_t i = 0; i < x.Count(); ++i) {
        double v = x.At(i);
        out[i].value = kInvalidValue;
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
        out[i].value = d;
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue RefRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<RefKernel>(formula, args, series, status);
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
