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
        if (in.period == nullptr) {
            if (!IsInvalidValue(in.constant)) WriteConstant(in, out, from, to, TruncateToInt64(in.constant));
            return;
        }
        for (int32_t i = from; i < to; ++i) {
            const double v = i < in.xCount ? in.x[i].value : kInvalidValue;
            const double period = in.PeriodAt(i);
            if (IsInvalidValue(v) || IsInvalidValue(period)) continue;
            if (v != 0.0) MarkWindow(in, i, period, out);
            else out[i].value = 0.0;
        }
    }
    // A constant period N, from the last bar back: a valid bar ends as 1 when a true bar that
    // marks its window (one at bar N - 1 or later) lies within N - 1 bars after it, else as 0
    // when false itself, which is what marking every true bar's window in order leaves, without
    // N steps a true bar.
    static void WriteConstant(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to, int64_t n) {
        int64_t marker = -1;  // the nearest true bar after this one that marks its window
        for (int64_t k = static_cast<int64_t>(to) - 1; k >= from; --k) {
            const double v = k < in.xCount ? in.x[k].value : kInvalidValue;
            if (IsInvalidValue(v)) continue;
            if (v != 0.0 && k >= n - 1) marker = k;
            if (marker >= 0 && marker - k <= n - 1) out[k].value = 1.0;
            else if (v == 0.0) out[k].value = 0.0;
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
    static constexpr RoutineDescriptor kDescriptor = {1, false, kLookbackShift, false, false, true};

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

// BARSCOUNT, BARSLAST and BARSSINCE (X): a count carried from bar to bar, in order from bar 0.
// Invalid bars of X get the invalid value and leave the count alone.
template <Counter kKind>
struct BarCounterKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, false, kLookbackAll, true, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        double d = 0;
        bool seen = false;
        for (int32_t i = from; i < to; ++i) {
            const double v = i < in.xCount ? in.x[i].value : kInvalidValue;
            out[i].value = kInvalidValue;
            if (IsInvalidValue(v)) continue;
            const bool isTrue = v != 0.0;
            if (kKind == Counter::Count) {
                d += 1;
            } else if (kKind == Counter::Last) {
                if (isTrue) d = 0;
                else if (seen) d += 1;
                seen = seen || isTrue;
            } else {
                if (seen) d += 1;
                seen = seen || isTrue;
                if (!seen) continue;
            }
            out[i].value = d;
        }
    }
};

}  // namespace

CalcValue RefRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<RefKernel>(formula, args, series, status);
}

CalcValue BackSetRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<BackSetKernel>(formula, args, series, status);
}

CalcValue BarsCountRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunSeriesKernel<BarCounterKernel<Counter::Count>>(f, a, s, st);
}
CalcValue BarsLastRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunSeriesKernel<BarCounterKernel<Counter::Last>>(f, a, s, st);
}
CalcValue BarsSinceRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunSeriesKernel<BarCounterKernel<Counter::Since>>(f, a, s, st);
}

void MarkReferenceRanges() { MarkRangeRoutine(&RefRoutine, &KernelArgumentTails<RefKernel>); }
