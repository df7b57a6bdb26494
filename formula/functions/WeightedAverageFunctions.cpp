#include "formula/functions/WeightedAverageFunctions.h"
#include <emmintrin.h>
#include <algorithm>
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

constexpr int64_t kLaneWindow = 256;
constexpr int64_t kLaneBlock = 512;

// WeightedMean for bars [from, to) (from >= n - 1, 2 <= n <= kLaneWindow), a pair of adjacent
// windows to an SSE2 register. A block is laid out as plain doubles, +0.0 for an invalid
// element and its validity as 1.0 or 0.0: p * +0.0 is +0.0, and a sum that starts at +0.0 never
// becomes -0.0, so adding it is what skipping the element does, for the weights (p * 0.0) as for
// the sum. Each lane makes the IEEE operations of its window's scan.
void WriteWeightedMeans(const CalcValue* x, CalcValue* out, int64_t from, int64_t to, int64_t n) {
    alignas(16) double values[kLaneBlock + kLaneWindow], valid[kLaneBlock + kLaneWindow];
    for (int64_t block = from; block < to; block += kLaneBlock) {
        const int64_t blockEnd = std::min(to, block + kLaneBlock);
        const int64_t base = block - n + 1;
        for (int64_t k = 0; k < blockEnd - base; ++k) {
            const double v = x[base + k].value;
            values[k] = IsInvalidValue(v) ? 0.0 : v;
            valid[k] = IsInvalidValue(v) ? 0.0 : 1.0;
        }
        int64_t i = block;
        for (; i + 1 < blockEnd; i += 2) {
            const int64_t w = i - n + 1 - base;
            __m128d sum = _mm_setzero_pd(), weights = _mm_setzero_pd();
            for (int64_t p = 1; p <= n; ++p) {
                const __m128d weight = _mm_set1_pd(static_cast<double>(p));
                sum = _mm_add_pd(sum, _mm_mul_pd(weight, _mm_loadu_pd(values + w + p - 1)));
                weights = _mm_add_pd(weights, _mm_mul_pd(weight, _mm_loadu_pd(valid + w + p - 1)));
            }
            alignas(16) double s[2], t[2];
            _mm_store_pd(s, sum);
            _mm_store_pd(t, weights);
            out[i].value = t[0] < 1.0 ? kInvalidValue : FiniteOrInvalid(s[0] / t[0]);
            out[i + 1].value = t[1] < 1.0 ? kInvalidValue : FiniteOrInvalid(s[1] / t[1]);
        }
        if (i < blockEnd) out[i].value = WeightedMean(x, i, n);
    }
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
    CalcValue* out = series->elements;
    if (n >= 2 && n <= kLaneWindow) {
        const int64_t start = std::min<int64_t>(first, x.Count());
        WriteInvalid(out, 0, static_cast<int32_t>(start));
        WriteWeightedMeans(xs, out, start, x.Count(), n);
        return CalcValue(kSeriesMarker);
    }
    for (int64_t i = 0; i < x.Count(); ++i)
        out[i].value = i < first ? kInvalidValue : n == 1 ? xs[i].value : WeightedMean(xs, i, n);
    return CalcValue(kSeriesMarker);
}
