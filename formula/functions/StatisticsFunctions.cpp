#include "formula/functions/StatisticsFunctions.h"
#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include "formula/engine/ElementLanes.h"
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

constexpr bool NeedsDeviations(Dispersion kind) { return kind == Dispersion::Devsq || kind == Dispersion::Avedev; }

// A bar's value from its window's sums (and, for DEVSQ and AVEDEV, its deviations from the mean
// w.sx / n); lastValid: the window's last element is valid.
double DispersionOf(Dispersion kind, const WindowMoments& w, double deviations, int64_t n, bool lastValid) {
    const double nd = static_cast<double>(n);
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
    case Dispersion::Devsq:
        if (w.sx / nd == 0.0) return kInvalidValue;
        return FiniteOrInvalid(deviations);
    case Dispersion::Avedev:
        if (!lastValid) return kInvalidValue;
        if (w.sx == 0.0 || deviations == 0.0) return kInvalidValue;
        return FiniteOrInvalid(deviations / nd);
    }
    return kInvalidValue;
}

// The value of one bar, or the invalid value when the bar is not written.
double DispersionAt(Dispersion kind, const CalcValue* x, int64_t i, int64_t n) {
    const int64_t start = i - n + 1;
    const WindowMoments w = MomentsOf(x, start, i);
    const bool squared = kind == Dispersion::Devsq;
    const double deviations =
        NeedsDeviations(kind) ? DeviationSum(x, start, i, w.sx / static_cast<double>(n), squared) : 0.0;
    return DispersionOf(kind, w, deviations, n, !IsInvalidValue(x[i].value));
}

// Windows of up to kLaneWindow bars run kLanes at a time, a pair of adjacent windows to each
// SSE2 register: every lane adds its own window's elements in bar order, an invalid one as +0.0
// (which leaves a sum that starts at +0.0 as it is, as skipping it does), so each bar gets the
// same IEEE operations as DispersionAt, while the sums of the eight windows overlap.
constexpr int64_t kLaneWindow = 256;
constexpr int kLanes = 8;
constexpr int64_t kLaneBlock = 256;

struct LaneSums {
    __m128d sx[kLanes / 2], sxx[kLanes / 2], dev[kLanes / 2];
};

// The sums of the windows ending at the kLanes bars from w + n - 1 (w: the first one's first element).
template <Dispersion kKind>
void SumLanes(const double* w, int64_t n, LaneSums& s) {
    for (int k = 0; k < kLanes / 2; ++k) s.sx[k] = s.sxx[k] = s.dev[k] = _mm_setzero_pd();
    for (int64_t p = 0; p < n; ++p) {
#pragma GCC unroll 4
        for (int k = 0; k < kLanes / 2; ++k) {
            const __m128d raw = _mm_loadu_pd(w + p + 2 * k);
            const __m128d v = _mm_and_pd(element_lanes::IsValid(raw), raw);
            s.sx[k] = _mm_add_pd(s.sx[k], v);
            s.sxx[k] = _mm_add_pd(s.sxx[k], _mm_mul_pd(v, v));
        }
    }
    if constexpr (!NeedsDeviations(kKind)) return;
    __m128d m[kLanes / 2];
    const __m128d nd = _mm_set1_pd(static_cast<double>(n));
    for (int k = 0; k < kLanes / 2; ++k) m[k] = _mm_div_pd(s.sx[k], nd);
    for (int64_t p = 0; p < n; ++p) {
#pragma GCC unroll 4
        for (int k = 0; k < kLanes / 2; ++k) {
            const __m128d raw = _mm_loadu_pd(w + p + 2 * k);
            const __m128d d = _mm_sub_pd(raw, m[k]);
            const __m128d term = kKind == Dispersion::Devsq ? _mm_mul_pd(d, d) : element_lanes::Magnitude(d);
            s.dev[k] = _mm_add_pd(s.dev[k], _mm_and_pd(element_lanes::IsValid(raw), term));
        }
    }
}

// DispersionOf for STD, STDP, VAR and VARP, a pair of windows at once, with the same operations.
template <Dispersion kKind>
__m128d SpreadLanes(__m128d sx, __m128d sxx, int64_t n) {
    const __m128d invalid = _mm_set1_pd(kInvalidValue), zero = _mm_setzero_pd();
    const bool sample = kKind == Dispersion::Std || kKind == Dispersion::Var;
    if (sample && n < 2) return invalid;
    const double nd = static_cast<double>(n);
    const __m128d nds = _mm_set1_pd(nd);
    __m128d spread = _mm_sub_pd(_mm_mul_pd(nds, sxx), _mm_mul_pd(sx, sx));
    // std::max(spread, 0.0): zero only where spread is below it (not for NaN, nor for -0.0).
    const __m128d below = _mm_cmplt_pd(spread, zero);
    spread = _mm_andnot_pd(below, spread);
    __m128d y = _mm_div_pd(spread, _mm_set1_pd(sample ? nd * (nd - 1.0) : nd * nd));
    if (kKind == Dispersion::Std || kKind == Dispersion::Stdp) y = _mm_sqrt_pd(y);
    const __m128d finite = element_lanes::IsFinite(y);
    const __m128d sums = _mm_and_pd(_mm_cmpneq_pd(sx, zero), _mm_cmpneq_pd(sxx, zero));
    const __m128d valid = _mm_and_pd(sums, finite);
    return _mm_or_pd(_mm_and_pd(valid, y), _mm_andnot_pd(valid, invalid));
}

using element_lanes::Lane;

// Bars [from, to) with windows of n <= kLaneWindow bars, every window within x.
template <Dispersion kKind>
void WriteDispersions(const CalcValue* x, CalcValue* out, int64_t from, int64_t to, int64_t n) {
    double values[kLaneBlock + kLaneWindow];
    for (int64_t block = from; block < to; block += kLaneBlock) {
        const int64_t blockEnd = std::min(to, block + kLaneBlock);
        const int64_t base = block - n + 1;  // the first element the block's windows read
        for (int64_t k = 0; k < blockEnd - base; ++k) values[k] = x[base + k].value;
        int64_t i = block;
        for (; i + kLanes <= blockEnd; i += kLanes) {
            LaneSums s;
            SumLanes<kKind>(values + (i - block), n, s);
            if constexpr (!NeedsDeviations(kKind)) {
                for (int k = 0; k < kLanes / 2; ++k) {
                    const __m128d v = SpreadLanes<kKind>(s.sx[k], s.sxx[k], n);
                    _mm_storel_pd(&out[i + 2 * k].value, v);
                    _mm_storeh_pd(&out[i + 2 * k + 1].value, v);
                }
                continue;
            }
            for (int j = 0; j < kLanes; ++j) {
                const WindowMoments w{Lane(s.sx[j / 2], j % 2), Lane(s.sxx[j / 2], j % 2)};
                out[i + j].value = DispersionOf(kKind, w, Lane(s.dev[j / 2], j % 2), n, !IsInvalidValue(x[i + j].value));
            }
        }
        for (; i < blockEnd; ++i) out[i].value = DispersionAt(kKind, x, i, n);
    }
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
        if (none || n < 1 || n > kLaneWindow) {
            for (int64_t i = from; i < to; ++i)
                out[i].value = none || i < first || i >= end ? kInvalidValue : DispersionAt(kKind, in.x, i, n);
            return;
        }
        const int64_t start = std::clamp<int64_t>(first, from, std::max<int64_t>(end, from));
        WriteInvalid(out, static_cast<int32_t>(from), static_cast<int32_t>(start));
        WriteDispersions<kKind>(in.x, out, start, end, n);
        WriteInvalid(out, static_cast<int32_t>(std::max<int64_t>(end, start)), static_cast<int32_t>(to));
    }
};

template <Dispersion kKind>
CalcValue DispersionRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunConstantPeriodKernel<DispersionKernel<kKind>>(formula, args, series, status);
}

// The sums of a regression window's valid elements y against their bar index j.
struct RegressionSums {
    double sy = 0.0, sj = 0.0, sjj = 0.0, sjy = 0.0;
    bool any = false;
};

// The slope, or the line's value at bar i, from the sums of a window of n bars.
double RegressionOf(const RegressionSums& w, double n, int64_t i, bool forecast) {
    if (!w.any) return kInvalidValue;
    const double divisor = n * w.sjj - w.sj * w.sj;
    if (divisor == 0.0) return kInvalidValue;
    const double b = (n * w.sjy - w.sj * w.sy) / divisor;
    if (!forecast) return FiniteOrInvalid(b);
    const double a = w.sy / n - b * w.sj / n;
    return FiniteOrInvalid(a + b * static_cast<double>(i));
}

// The regression of the valid elements of the window [start, i] against their bar index, with
// the window's bar count as the point count: the slope, or the line's value at bar i.
double RegressionAt(const CalcValue* x, int64_t xCount, int64_t start, int64_t i, bool forecast) {
    RegressionSums w;
    for (int64_t p = start; p <= i && p < xCount; ++p) {
        const double y = x[p].value;
        if (IsInvalidValue(y)) continue;
        const double j = static_cast<double>(p);
        w.sy += y;
        w.sj += j;
        w.sjj += j * j;
        w.sjy += j * y;
        w.any = true;
    }
    return RegressionOf(w, static_cast<double>(i - start + 1), i, forecast);
}

// Regression windows of a whole number of bars, four at a time as the dispersions' are: each
// lane adds its window's elements in bar order, an invalid one (and its index) as +0.0.
constexpr int kRegressionLanes = 4;

// Bars [from, to) with windows of n <= kLaneWindow bars, every window within x.
template <bool kForecast>
void WriteRegressions(const CalcValue* x, int64_t xCount, CalcValue* out, int64_t from, int64_t to, int64_t n) {
    double values[kLaneBlock + kLaneWindow];
    for (int64_t block = from; block < to; block += kLaneBlock) {
        const int64_t blockEnd = std::min(to, block + kLaneBlock);
        const int64_t base = block - n + 1;
        for (int64_t k = 0; k < blockEnd - base; ++k) values[k] = x[base + k].value;
        int64_t i = block;
        for (; i + kRegressionLanes <= blockEnd; i += kRegressionLanes) {
            const double* w = values + (i - block);
            const double first = static_cast<double>(i - n + 1);  // the first lane's first bar
            __m128d sy[2], sj[2], sjj[2], sjy[2], j[2];
            for (int k = 0; k < 2; ++k) {
                sy[k] = sj[k] = sjj[k] = sjy[k] = _mm_setzero_pd();
                j[k] = _mm_set_pd(first + 2 * k + 1, first + 2 * k);
            }
            const __m128d one = _mm_set1_pd(1.0);
            for (int64_t p = 0; p < n; ++p) {
                for (int k = 0; k < 2; ++k) {
                    const __m128d raw = _mm_loadu_pd(w + p + 2 * k);
                    const __m128d valid = element_lanes::IsValid(raw);
                    const __m128d y = _mm_and_pd(valid, raw), jv = _mm_and_pd(valid, j[k]);
                    sy[k] = _mm_add_pd(sy[k], y);
                    sj[k] = _mm_add_pd(sj[k], jv);
                    sjj[k] = _mm_add_pd(sjj[k], _mm_mul_pd(jv, jv));
                    sjy[k] = _mm_add_pd(sjy[k], _mm_mul_pd(jv, y));
                    j[k] = _mm_add_pd(j[k], one);
                }
            }
            // A window without a valid element has sums of zero, and so a divisor of zero.
            for (int l = 0; l < kRegressionLanes; ++l) {
                const int k = l / 2, h = l % 2;
                const RegressionSums sums{Lane(sy[k], h), Lane(sj[k], h), Lane(sjj[k], h), Lane(sjy[k], h), true};
                out[i + l].value = RegressionOf(sums, static_cast<double>(n), i + l, kForecast);
            }
        }
        for (; i < blockEnd; ++i) out[i].value = RegressionAt(x, xCount, i - n + 1, i, kForecast);
    }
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
        if (n == std::floor(n) && n <= static_cast<double>(kLaneWindow)) {
            // Every window then starts at i - n + 1 >= 0 and ends within x.
            const int64_t end = std::max<int64_t>(std::min<int64_t>(to, in.xCount), from);
            const int64_t start = std::clamp<int64_t>(first, from, end);
            WriteInvalid(out, static_cast<int32_t>(from), static_cast<int32_t>(start));
            WriteRegressions<kForecast>(in.x, in.xCount, out, start, end, static_cast<int64_t>(n));
            WriteInvalid(out, static_cast<int32_t>(end), static_cast<int32_t>(to));
            return;
        }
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
