#include "formula/functions/WideWindowSums.h"
#include <immintrin.h>
#include "formula/engine/FusedWideKernels.h"
#include "formula/functions/WindowSumBlock.h"

// Only the functions of this region are built for AVX2, and none fuses a multiply-add.
#pragma GCC push_options
#pragma GCC target("avx2,no-fma")

void WindowSumBlock::LayFour(const CalcValue* x, int64_t first, int32_t end, int64_t e) {
    base_ = first;
    e_ = e;
    const int32_t length = static_cast<int32_t>(end - base_);
    const CalcValue* in = x + base_;
    const __m256d invalid = _mm256_set1_pd(kInvalidValue);
    __m256d seen = _mm256_setzero_pd();
    int32_t k = 0;
    for (; k + 4 <= length; k += 4) {
        // Each 16-byte element's value, in bar order; an invalid one gives +0.0.
        const __m256d a = _mm256_loadu_pd(&in[k].value), b = _mm256_loadu_pd(&in[k + 2].value);
        const __m256d v = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
        const __m256d bad = _mm256_cmp_pd(v, invalid, _CMP_EQ_OQ);
        _mm256_storeu_pd(values_ + k, _mm256_andnot_pd(bad, v));
        seen = _mm256_or_pd(seen, bad);
    }
    FinishLay(in, k, length, _mm256_movemask_pd(seen) == 0);
}

namespace {

// The sums of the windows ending at bars i to i + 3, each lane adding in bar order.
inline __m256d QuadSum(const WindowSumBlock& b, int32_t i) {
    const double* w = b.Window(i);
    __m256d sum = _mm256_setzero_pd();
    for (int64_t k = 0; k < b.Period(); ++k) sum = _mm256_add_pd(sum, _mm256_loadu_pd(w + k));
    return sum;
}

// Bars i to i + 3: each the invalid value when its window holds no valid element.
inline void StoreQuad(const WindowSumBlock& b, int32_t i, __m256d value, CalcValue* out) {
    if (!b.AllValid()) {
        const __m256d any = _mm256_castsi256_pd(_mm256_set_epi64x(b.AnyValid(i + 3) ? -1 : 0, b.AnyValid(i + 2) ? -1 : 0,
                                                                  b.AnyValid(i + 1) ? -1 : 0, b.AnyValid(i) ? -1 : 0));
        value = _mm256_or_pd(_mm256_and_pd(any, value), _mm256_andnot_pd(any, _mm256_set1_pd(kInvalidValue)));
    }
    const __m128d low = _mm256_castpd256_pd128(value), high = _mm256_extractf128_pd(value, 1);
    _mm_storel_pd(&out[i].value, low);
    _mm_storeh_pd(&out[i + 1].value, low);
    _mm_storel_pd(&out[i + 2].value, high);
    _mm_storeh_pd(&out[i + 3].value, high);
}

// Bars from i on, sixteen windows at a time while sixteen remain before end, so that four chains
// of additions overlap (with four windows to a register, even short windows gain by it).
// Answers the first bar left.
inline int32_t SixteenWindows(const WindowSumBlock& b, int32_t i, int32_t end, __m256d divisor, CalcValue* out) {
    for (; i + 15 < end; i += 16) {
        const double* w = b.Window(i);
        __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        for (int64_t k = 0; k < b.Period(); ++k) {
            s0 = _mm256_add_pd(s0, _mm256_loadu_pd(w + k));
            s1 = _mm256_add_pd(s1, _mm256_loadu_pd(w + k + 4));
            s2 = _mm256_add_pd(s2, _mm256_loadu_pd(w + k + 8));
            s3 = _mm256_add_pd(s3, _mm256_loadu_pd(w + k + 12));
        }
        StoreQuad(b, i, _mm256_div_pd(s0, divisor), out);
        StoreQuad(b, i + 4, _mm256_div_pd(s1, divisor), out);
        StoreQuad(b, i + 8, _mm256_div_pd(s2, divisor), out);
        StoreQuad(b, i + 12, _mm256_div_pd(s3, divisor), out);
    }
    return i;
}

__attribute__((noinline)) void WriteQuadMeans(const CalcValue* x, CalcValue* out, int32_t from, int32_t to, int64_t e,
                                              WindowMeanFn single) {
    const __m256d divisor = _mm256_set1_pd(static_cast<double>(e));
    const __m128d pairDivisor = _mm_set1_pd(static_cast<double>(e));
    WindowSumBlock b;
    for (int32_t block = from; block < to; block += WindowSumBlock::kBars) {
        const int32_t blockEnd = to - block > WindowSumBlock::kBars ? block + WindowSumBlock::kBars : to;
        b.LayFour(x, block - e + 1, blockEnd, e);
        int32_t i = SixteenWindows(b, block, blockEnd, divisor, out);
        for (; i + 3 < blockEnd; i += 4) StoreQuad(b, i, _mm256_div_pd(QuadSum(b, i), divisor), out);
        for (; i + 1 < blockEnd; i += 2) b.Store(i, _mm_div_pd(b.PairSum(i), pairDivisor), out);
        if (i < blockEnd) out[i].value = single(x, i, e);
    }
}

}  // namespace

#pragma GCC pop_options

bool WriteWideWindowMeans(const CalcValue* x, CalcValue* out, int32_t from, int32_t to, int64_t e,
                          WindowMeanFn single) {
    if (!fused::WideKernelsInUse()) return false;
    WriteQuadMeans(x, out, from, to, e, single);
    return true;
}
