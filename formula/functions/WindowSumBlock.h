// The windows of a constant whole period summed afresh, in bar order, a pair of adjacent windows
// to an SSE2 register. A block of bars is laid out as plain doubles, +0.0 for an invalid element:
// a sum that starts at +0.0 is never -0.0, so adding +0.0 is what skipping the element does, and
// each lane makes the IEEE additions a scan of its window makes. The valid elements are counted
// as they are laid out, so a window without one is found without a test per element.
#pragma once
#include <emmintrin.h>
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"

class WindowSumBlock {
public:
    // The widest window and the bars of a block.
    static constexpr int64_t kMaxWindow = 256;
    static constexpr int32_t kBars = 512;

    // Bars [first, end) of x, for the windows of e bars ending in the block: two elements a load,
    // the valid elements counted only when some element is invalid.
    void Lay(const CalcValue* x, int64_t first, int32_t end, int64_t e) {
        base_ = first;
        e_ = e;
        const int32_t length = static_cast<int32_t>(end - base_);
        const CalcValue* in = x + base_;
        const __m128d invalid = _mm_set1_pd(kInvalidValue);
        __m128d seen = _mm_setzero_pd();
        int32_t k = 0;
        for (; k + 2 <= length; k += 2) {
            const __m128d v = _mm_loadh_pd(_mm_load_sd(&in[k].value), &in[k + 1].value);
            const __m128d bad = _mm_cmpeq_pd(v, invalid);
            _mm_store_pd(values_ + k, _mm_andnot_pd(bad, v));
            seen = _mm_or_pd(seen, bad);
        }
        FinishLay(in, k, length, _mm_movemask_pd(seen) == 0);
    }
    // Lay's work with AVX2, four elements a load (only where the processor has it): the same
    // doubles, and the valid elements counted only when some element is invalid.
    void LayFour(const CalcValue* x, int64_t first, int32_t end, int64_t e);
    int64_t Period() const { return e_; }
    // The first element of the window ending at bar i.
    const double* Window(int32_t i) const { return values_ + (i - base_) - (e_ - 1); }
    // The sums of the windows ending at bars i and i + 1.
    __m128d PairSum(int32_t i) const {
        const double* w = Window(i);
        __m128d sum = _mm_setzero_pd();
        for (int64_t k = 0; k < e_; ++k) sum = _mm_add_pd(sum, _mm_loadu_pd(w + k));
        return sum;
    }
    // Whether every laid-out element is valid.
    bool AllValid() const { return allValid_; }
    // Whether the window ending at bar i holds a valid element.
    bool AnyValid(int32_t i) const {
        const int32_t q = static_cast<int32_t>(i - base_);
        return counted_[q + 1] != counted_[q + 1 - e_];
    }
    // Bars i and i + 1: each the invalid value when its window holds no valid element.
    void Store(int32_t i, __m128d value, CalcValue* out) const {
        if (!allValid_) {
            const int32_t q = static_cast<int32_t>(i - base_);
            const bool first = counted_[q + 1] != counted_[q + 1 - e_];
            const bool second = counted_[q + 2] != counted_[q + 2 - e_];
            const __m128d any = _mm_castsi128_pd(_mm_set_epi64x(second ? -1 : 0, first ? -1 : 0));
            value = _mm_or_pd(_mm_and_pd(any, value), _mm_andnot_pd(any, _mm_set1_pd(kInvalidValue)));
        }
        _mm_storel_pd(&out[i].value, value);
        _mm_storeh_pd(&out[i + 1].value, value);
    }

private:
    // The elements of [k, length) laid out one at a time, and the counts when one is invalid.
    void FinishLay(const CalcValue* in, int32_t k, int32_t length, bool allValid) {
        for (; k < length; ++k) {
            const double v = in[k].value;
            const bool valid = !IsInvalidValue(v);
            values_[k] = valid ? v : 0.0;
            allValid = allValid && valid;
        }
        allValid_ = allValid;
        if (allValid) return;
        counted_[0] = 0;
        for (k = 0; k < length; ++k) counted_[k + 1] = counted_[k] + (IsInvalidValue(in[k].value) ? 0 : 1);
    }

    alignas(16) double values_[kBars + kMaxWindow];
    int32_t counted_[kBars + kMaxWindow + 1];
    int64_t base_ = 0;  // the bar of values_[0]
    int64_t e_ = 0;
    bool allValid_ = true;
};

// Up to this many bars a window's additions are short enough to overlap from pair to pair.
inline constexpr int64_t kPairedSumWindow = 8;

// Bars from i on, eight windows at a time while eight remain before end, so that four chains of
// additions overlap; finish(sums) gives a pair's values. Answers the first bar left.
template <class Finish>
int32_t WriteEightWindows(const WindowSumBlock& b, int32_t i, int32_t end, Finish finish, CalcValue* out) {
    for (; i + 7 < end; i += 8) {
        const double* w = b.Window(i);
        __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        for (int64_t k = 0; k < b.Period(); ++k) {
            s0 = _mm_add_pd(s0, _mm_loadu_pd(w + k));
            s1 = _mm_add_pd(s1, _mm_loadu_pd(w + k + 2));
            s2 = _mm_add_pd(s2, _mm_loadu_pd(w + k + 4));
            s3 = _mm_add_pd(s3, _mm_loadu_pd(w + k + 6));
        }
        b.Store(i, finish(s0), out);
        b.Store(i + 2, finish(s1), out);
        b.Store(i + 4, finish(s2), out);
        b.Store(i + 6, finish(s3), out);
    }
    return i;
}

// Bars [from, to) of the windows of e bars (2 <= e <= kMaxWindow, from >= e - 1), block by block:
// finish(sums) gives a pair's values, single(i) a block's lone last bar.
template <class Finish, class Single>
void WriteWindowSums(const CalcValue* x, CalcValue* out, int32_t from, int32_t to, int64_t e, Finish finish,
                     Single single) {
    WindowSumBlock b;
    for (int32_t block = from; block < to; block += WindowSumBlock::kBars) {
        const int32_t blockEnd = to - block > WindowSumBlock::kBars ? block + WindowSumBlock::kBars : to;
        b.Lay(x, block - e + 1, blockEnd, e);
        int32_t i = e > kPairedSumWindow ? WriteEightWindows(b, block, blockEnd, finish, out) : block;
        for (; i + 1 < blockEnd; i += 2) b.Store(i, finish(b.PairSum(i)), out);
        if (i < blockEnd) out[i].value = single(i);
    }
}
