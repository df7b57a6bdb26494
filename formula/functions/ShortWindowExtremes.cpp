#include "formula/functions/ShortWindowExtremes.h"
#include <algorithm>
#include <immintrin.h>
#include <limits>
#include "formula/engine/FusedWideKernels.h"

namespace {

// Bars per block: its folds stay in the first-level cache.
constexpr int kBlock = 256;
constexpr int kRoom = kBlock + kShortWindowMaxPeriod;

template <bool kHighest>
struct Extreme {
    // A value that never wins: what bars without a candidate take.
    static constexpr double kNever = kHighest ? -std::numeric_limits<double>::infinity()
                                              : std::numeric_limits<double>::infinity();
    static __m128d Pick(__m128d a, __m128d b) { return kHighest ? _mm_max_pd(a, b) : _mm_min_pd(a, b); }
    // Candidates keep their value (NaN compares false and is none, as the scan skips it).
    static __m128d IsCandidate(__m128d v) {
        return kHighest ? _mm_cmpgt_pd(v, _mm_set1_pd(kLowSentinel)) : _mm_cmplt_pd(v, _mm_set1_pd(kInvalidValue));
    }
};

// The doubles of bars [0, n) of in into a, non-candidates as kNever; answers whether any is -0.0.
template <bool kHighest>
bool Gather(const CalcValue* in, int n, double* a) {
    using E = Extreme<kHighest>;
    const __m128d never = _mm_set1_pd(E::kNever), zero = _mm_setzero_pd();
    int negativeZero = 0;
    int j = 0;
    for (; j + 2 <= n; j += 2) {
        const __m128d v = _mm_loadh_pd(_mm_load_sd(&in[j].value), &in[j + 1].value);
        const __m128d keep = E::IsCandidate(v);
        negativeZero |= _mm_movemask_pd(_mm_and_pd(_mm_cmpeq_pd(v, zero), v));
        _mm_storeu_pd(a + j, _mm_or_pd(_mm_and_pd(keep, v), _mm_andnot_pd(keep, never)));
    }
    for (; j < n; ++j) {
        const __m128d v = _mm_load_sd(&in[j].value);
        const __m128d keep = E::IsCandidate(v);
        negativeZero |= _mm_movemask_pd(_mm_and_pd(_mm_cmpeq_pd(v, zero), v)) & 1;
        _mm_store_sd(a + j, _mm_or_pd(_mm_and_pd(keep, v), _mm_andnot_pd(keep, never)));
    }
    return negativeZero != 0;
}

// to[j] = the pick of from[j] and from[j - w] for j in [first, n).
template <bool kHighest>
void Fold(const double* from, double* to, int w, int first, int n) {
    using E = Extreme<kHighest>;
    int j = first;
    for (; j + 2 <= n; j += 2)
        _mm_storeu_pd(to + j, E::Pick(_mm_loadu_pd(from + j), _mm_loadu_pd(from + j - w)));
    for (; j < n; ++j) _mm_store_sd(to + j, E::Pick(_mm_load_sd(from + j), _mm_load_sd(from + j - w)));
}

// One block: bars [s, s + m) from the bars [s - period + 1, s + m) of x.
template <bool kHighest>
bool WriteBlock(const CalcValue* x, int32_t period, CalcValue* out, int32_t s, int m) {
    using E = Extreme<kHighest>;
    alignas(16) double a[kRoom], b[kRoom];
    const int n = m + period - 1;
    const bool negativeZero = Gather<kHighest>(x + s - period + 1, n, a);
    // After the fold of width w, cur[j] is the extreme of the 2w bars ending at j (j >= 2w - 1).
    double* cur = a;
    double* next = b;
    int width = 1;
    for (; width * 2 <= period; width *= 2) {
        Fold<kHighest>(cur, next, width, 2 * width - 1, n);
        std::swap(cur, next);
    }
    // Two windows of width bars, ending at j and period - width bars before it, cover the period.
    const int back = period - width;
    for (int t = 0; t < m; ++t) {
        const int j = t + period - 1;
        const double r = kHighest ? std::max(cur[j], cur[j - back]) : std::min(cur[j], cur[j - back]);
        out[s + t].value = r == E::kNever ? kInvalidValue : r;
    }
    return !negativeZero;
}

}  // namespace

// The same four bars at a time, in the lanes of an AVX2 register, for processors that have it:
// the same comparisons, picks and masks in every lane, so the same bits. Only the functions of
// this region are built for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2,no-fma")

namespace {

template <bool kHighest>
struct WideExtreme {
    static __m256d Pick(__m256d a, __m256d b) { return kHighest ? _mm256_max_pd(a, b) : _mm256_min_pd(a, b); }
    static __m256d IsCandidate(__m256d v) {
        return kHighest ? _mm256_cmp_pd(v, _mm256_set1_pd(kLowSentinel), _CMP_GT_OS)
                        : _mm256_cmp_pd(v, _mm256_set1_pd(kInvalidValue), _CMP_LT_OS);
    }
};

// The doubles of four elements: each 16-byte element's value, in bar order.
inline __m256d FourValues(const CalcValue* in) {
    const __m256d a = _mm256_loadu_pd(&in[0].value), b = _mm256_loadu_pd(&in[2].value);
    return _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
}

template <bool kHighest>
bool WideGather(const CalcValue* in, int n, double* a) {
    using E = WideExtreme<kHighest>;
    const __m256d never = _mm256_set1_pd(Extreme<kHighest>::kNever), zero = _mm256_setzero_pd();
    int negativeZero = 0;
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256d v = FourValues(in + j);
        const __m256d keep = E::IsCandidate(v);
        negativeZero |= _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_EQ_OQ), v));
        _mm256_storeu_pd(a + j, _mm256_or_pd(_mm256_and_pd(keep, v), _mm256_andnot_pd(keep, never)));
    }
    if (j < n && Gather<kHighest>(in + j, n - j, a + j)) negativeZero = 1;
    return negativeZero != 0;
}

template <bool kHighest>
void WideFold(const double* from, double* to, int w, int first, int n) {
    using E = WideExtreme<kHighest>;
    int j = first;
    for (; j + 4 <= n; j += 4)
        _mm256_storeu_pd(to + j, E::Pick(_mm256_loadu_pd(from + j), _mm256_loadu_pd(from + j - w)));
    if (j < n) Fold<kHighest>(from, to, w, j, n);
}

template <bool kHighest>
__attribute__((noinline)) bool WideWriteBlock(const CalcValue* x, int32_t period, CalcValue* out, int32_t s, int m) {
    using E = WideExtreme<kHighest>;
    alignas(16) double a[kRoom], b[kRoom];
    const int n = m + period - 1;
    const bool negativeZero = WideGather<kHighest>(x + s - period + 1, n, a);
    double* cur = a;
    double* next = b;
    int width = 1;
    for (; width * 2 <= period; width *= 2) {
        WideFold<kHighest>(cur, next, width, 2 * width - 1, n);
        std::swap(cur, next);
    }
    const int back = period - width;
    const __m256d never = _mm256_set1_pd(Extreme<kHighest>::kNever), invalid = _mm256_set1_pd(kInvalidValue);
    int t = 0;
    for (; t + 4 <= m; t += 4) {
        const int j = t + period - 1;
        const __m256d r = E::Pick(_mm256_loadu_pd(cur + j), _mm256_loadu_pd(cur + j - back));
        const __m256d none = _mm256_cmp_pd(r, never, _CMP_EQ_OQ);
        const __m256d v = _mm256_or_pd(_mm256_and_pd(none, invalid), _mm256_andnot_pd(none, r));
        const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
        _mm_storel_pd(&out[s + t].value, low);
        _mm_storeh_pd(&out[s + t + 1].value, low);
        _mm_storel_pd(&out[s + t + 2].value, high);
        _mm_storeh_pd(&out[s + t + 3].value, high);
    }
    for (; t < m; ++t) {
        const int j = t + period - 1;
        const double r = kHighest ? std::max(cur[j], cur[j - back]) : std::min(cur[j], cur[j - back]);
        out[s + t].value = r == Extreme<kHighest>::kNever ? kInvalidValue : r;
    }
    return !negativeZero;
}

}  // namespace

#pragma GCC pop_options

namespace {

template <bool kHighest>
bool WriteBlocks(const CalcValue* x, int32_t period, CalcValue* out, int32_t from, int32_t to) {
    const bool wide = fused::WideKernelsInUse();
    bool exact = true;
    for (int32_t s = from; s < to; s += kBlock) {
        const int m = static_cast<int>(std::min<int32_t>(kBlock, to - s));
        exact = (wide ? WideWriteBlock<kHighest>(x, period, out, s, m) : WriteBlock<kHighest>(x, period, out, s, m)) &&
                exact;
    }
    return exact;
}

}  // namespace

bool ShortWindowPeriod(double period, int32_t* bars) {
    if (!(period >= 2.0 && period <= kShortWindowMaxPeriod) || period != static_cast<double>(static_cast<int32_t>(period)))
        return false;
    *bars = static_cast<int32_t>(period);
    return true;
}

bool WriteShortWindowExtremes(bool highest, const CalcValue* x, int32_t period, CalcValue* out, int32_t from,
                              int32_t to) {
    return highest ? WriteBlocks<true>(x, period, out, from, to) : WriteBlocks<false>(x, period, out, from, to);
}
