#include "formula/functions/IndicatorBlocks.h"
#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <vector>
#include "formula/engine/FormulaMarkers.h"
#include "formula/functions/ShortWindowExtremes.h"
#include "formula/functions/WindowSumBlock.h"

int32_t FirstValidBar(const Bars& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (IsValidBar(x[i])) return static_cast<int32_t>(i);
    return static_cast<int32_t>(x.size());
}

namespace {

int32_t WindowStart(int32_t i, int64_t len) {
    return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(i) - len + 1));
}

constexpr int64_t kScannedWindow = 16;

// The extreme of every window [max(0, i - len + 1), i] over the values that beat the start, or
// the invalid value when none does. Beyond a short window a queue of candidates (values no
// later one beats) gives each window's extreme in one pass; among equal values the earliest
// stays in front, the one a scan in bar order keeps.
template <class Beats>
void ScanWindows(const Bars& x, int64_t len, Beats beats, double start, Bars* out, int64_t to) {
    for (int64_t i = 0; i < to; ++i) {
        double best = start;
        for (int64_t j = WindowStart(static_cast<int32_t>(i), len); j <= i; ++j)
            if (beats(x[j], best)) best = x[j];
        (*out)[i] = best != start ? best : kInvalidValue;
    }
}

template <class Beats>
Bars SlidingExtreme(const Bars& x, int64_t len, Beats beats, double start, bool highest) {
    const int64_t n = static_cast<int64_t>(x.size());
    if (len <= 0) return Bars(x.size(), kInvalidValue);
    Bars out = Bars::Unfilled(x.size());
    // The windows that start after bar 0 are folded block by block, unless a -0.0 makes the
    // scan's order tell in the sign of a zero.
    if (len >= 2 && len <= kShortWindowMaxPeriod && len < n) {
        ScanWindows(x, len, beats, start, &out, len);
        const int32_t period = static_cast<int32_t>(len);
        if (WriteShortWindowExtremes(highest, x.data(), period, out.data(), period, static_cast<int32_t>(n)))
            return out;
    }
    // A short window is scanned: fewer steps than the queue's, and no branch on the data's order.
    if (len <= kScannedWindow) {
        ScanWindows(x, len, beats, start, &out, n);
        return out;
    }
    // The candidates, oldest first, in a ring of one more slot than a window holds.
    const int64_t capacity = std::min(len, n) + 1;
    std::vector<int64_t> ring(static_cast<size_t>(capacity));
    int64_t front = 0, back = 0;  // back: one past the newest
    auto previous = [capacity](int64_t k) { return k == 0 ? capacity - 1 : k - 1; };
    auto next = [capacity](int64_t k) { return k + 1 == capacity ? 0 : k + 1; };
    for (int64_t i = 0; i < n; ++i) {
        // Those that left the window go first, so that the ring never fills.
        while (back != front && ring[front] < i - len + 1) front = next(front);
        const double v = x[i];
        if (beats(v, start)) {
            while (back != front && beats(v, x[ring[previous(back)]])) back = previous(back);
            ring[back] = i;
            back = next(back);
        }
        out[i] = back != front ? x[ring[front]] : kInvalidValue;
    }
    return out;
}

}  // namespace

// A value takes part when it beats the starting point of a scan: the low sentinel for the high,
// the invalid value for the low.
Bars WindowHigh(const Bars& x, int64_t len) {
    return SlidingExtreme(x, len, [](double a, double b) { return a > b; }, kLowSentinel, true);
}

Bars WindowLow(const Bars& x, int64_t len) {
    return SlidingExtreme(x, len, [](double a, double b) { return a < b; }, kInvalidValue, false);
}
namespace {

// Bar i of TrailingMean, its window scanned: invalid where x is.
double ScannedMean(const Bars& x, int64_t i, int64_t len) {
    if (!IsValidBar(x[i])) return kInvalidValue;
    double sum = 0;
    for (int32_t j = WindowStart(static_cast<int32_t>(i), len); j <= i; ++j)
        if (IsValidBar(x[j])) sum += x[j];
    return Checked(sum / static_cast<double>(len));
}

// TrailingMean's bars [from, n) (from >= len - 1: every window within the series, 2 <= len <=
// WindowSumBlock::kMaxWindow) from the window sums in lanes, each lane adding its window in bar
// order as the scan does; a pair is divided at once.
void WriteTrailingMeans(const Bars& x, int64_t len, int64_t from, Bars* out) {
    const __m128d divisor = _mm_set1_pd(static_cast<double>(len));
    const int32_t n = static_cast<int32_t>(x.size());
    WriteWindowSums(
        x.data(), out->data(), static_cast<int32_t>(from), n, len,
        [divisor](__m128d sum) { return _mm_div_pd(sum, divisor); },
        [&x, len](int32_t i) { return ScannedMean(x, i, len); });
    // The blocks give a window's mean whatever its last bar holds.
    for (int64_t i = from; i < n; ++i) (*out)[i] = IsValidBar(x[i]) ? Checked((*out)[i]) : kInvalidValue;
}

}  // namespace

Bars TrailingMean(const Bars& x, int64_t len, int64_t start) {
    const int64_t n = static_cast<int64_t>(x.size());
    if (len <= 0) return Bars(x.size(), kInvalidValue);
    Bars out = Bars::Unfilled(x.size());
    const int64_t first = std::min(std::max<int64_t>(start, 0), n);
    for (int64_t i = 0; i < first; ++i) out[i] = kInvalidValue;
    if (len >= 2 && len <= WindowSumBlock::kMaxWindow && first >= len - 1) {
        WriteTrailingMeans(x, len, first, &out);
        return out;
    }
    for (int64_t i = first; i < n; ++i) out[i] = ScannedMean(x, i, len);
    return out;
}

Bars WindowExtremeFrom(const Bars& x, int64_t from, int64_t len, bool highest) {
    const int64_t n = static_cast<int64_t>(x.size());
    Bars out(x.size(), kInvalidValue);
    if (from < 0 || n <= from) return out;
    const Bars tail = Bars::Lent(x.data() + from, static_cast<size_t>(n - from));
    const Bars extreme = highest ? WindowHigh(tail, len) : WindowLow(tail, len);
    for (int64_t i = from; i < n; ++i) out[static_cast<size_t>(i)] = extreme[static_cast<size_t>(i - from)];
    return out;
}

namespace {

Bars Smoothed(const Bars& x, Smoother stage) {
    Bars out = Bars::Unfilled(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = stage.Step(x[i]);
    return out;
}

}  // namespace

Bars ExpAverage(const Bars& x, double p) { return Smoothed(x, Smoother::Exponential(p)); }

Bars WeightedSmooth(const Bars& x, double m, double w) { return Smoothed(x, Smoother::Weighted(m, w)); }

Bars RawStochastic(const Bars& close, const Bars& high, const Bars& low) {
    Bars out = Bars::Unfilled(close.size());
    for (size_t i = 0; i < close.size(); ++i) out[i] = RawStochasticAt(close[i], high[i], low[i]);
    return out;
}
