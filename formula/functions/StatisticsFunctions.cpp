#include "formula/functions/StatisticsFunctions.h"
#include <algorithm>
#include <cmath>
#include "formula/functions/RoutineKernel.h"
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

// STD, STDP, VAR, VARP, DEVSQ and AVEDEV over the constant period in KernelInputs::constant:
// from the window's first full bar on (STD: counted from the first valid element). Every bar is
// written.
template <Dispersion kKind>
struct DispersionKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, false, kLookbackPeriod, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        const int64_t n = TruncateToInt64(in.constant);
        // AVEDEV needs two bars at least.
        const bool none = kKind == Dispersion::Avedev && n < 2;
        const int64_t first = (kKind == Dispersion::Std ? FirstValidIndex(in.x, in.xCount) : 0) + n - 1;
        const int64_t end = to < in.xCount ? to : in.xCount;
        for (int64_t i = from; i < to; ++i)
            out[i].value = none || i < first || i >= end ? kInvalidValue : DispersionAt(kKind, in.x, i, n);
    }
};

template <Dispersion kKind>
CalcValue DispersionRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunConstantPeriodKernel<DispersionKernel<kKind>>(formula, args, series, status);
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

// SLOPE(X, N) and FORCAST(X, N): the regression over the window ending at each bar; the roles
// exchanged for a constant first argument. Every bar is written.
template <bool kForecast>
struct RegressionKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackPeriod, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        if (in.period != nullptr) {
            const int32_t first = FirstValidIndex(in.period, in.periodCount);
            for (int32_t i = from; i < to; ++i) {
                out[i].value = kInvalidValue;
                if (i < first || i >= in.periodCount) continue;
                const double period = in.period[i].value;
                const int64_t p = IsInvalidValue(period) ? 1 : std::max<int64_t>(TruncateToInt64(period), 1);
                const int64_t start = i - p + 1;
                if (p == 1 || start < 0) continue;
                out[i].value = RegressionAt(in.x, in.xCount, start, i, kForecast);
            }
            return;
        }
        const double n = std::max(in.constant, 1.0);
        // One point gives no regression: a period of 1 or less leaves every bar without a value.
        if (!(n > 1.0)) {
            WriteInvalid(out, from, to);
            return;
        }
        const int64_t first = std::max<int64_t>(TruncateToInt64(FirstValidIndex(in.x, in.xCount) + n - 1.0), 0);
        for (int64_t i = from; i < to; ++i) {
            if (i < first || i >= in.xCount) {
                out[i].value = kInvalidValue;
                continue;
            }
            const int64_t start = std::max<int64_t>(TruncateToInt64(static_cast<double>(i) - (n - 1.0)), 0);
            out[i].value = RegressionAt(in.x, in.xCount, start, i, kForecast);
        }
    }
};

}  // namespace

CalcValue StdRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine<Dispersion::Std>(f, a, s, st);
}
CalcValue StdpRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine<Dispersion::Stdp>(f, a, s, st);
}
CalcValue VarRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine<Dispersion::Var>(f, a, s, st);
}
CalcValue VarpRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine<Dispersion::Varp>(f, a, s, st);
}
CalcValue DevsqRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine<Dispersion::Devsq>(f, a, s, st);
}
CalcValue AvedevRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return DispersionRoutine<Dispersion::Avedev>(f, a, s, st);
}
CalcValue SlopeRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<RegressionKernel<false>>(f, a, s, st);
}
CalcValue ForcastRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<RegressionKernel<true>>(f, a, s, st);
}
