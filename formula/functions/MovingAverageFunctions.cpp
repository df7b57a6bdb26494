#include "formula/functions/MovingAverageFunctions.h"
#include <emmintrin.h>
#include "formula/engine/FollowingLine.h"
#include "formula/engine/RecursiveChain.h"
#include "formula/functions/GrowingWindow.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutineKernel.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/WideWindowSums.h"
#include "formula/functions/WindowSumBlock.h"

namespace {

// The mean of the window ending at bar i over E bars (E >= 2), divided by E however many of its
// elements are valid; invalid when none is.
// An invalid element adds +0.0 instead of being skipped: the sum starts at +0.0 and so is never
// -0.0, for which adding +0.0 would be no identity. No branch per element.
double WindowMean(const CalcValue* x, int64_t i, int64_t e) {
    double sum = 0.0;
    bool any = false;
    for (int64_t p = i - e + 1; p <= i; ++p) {
        const double v = x[p].value;
        const bool valid = !IsInvalidValue(v);
        sum += valid ? v : 0.0;
        any |= valid;
    }
    return any ? sum / static_cast<double>(e) : kInvalidValue;
}

// WindowMean's sum and whether any element is valid, taken a bar at a time: per-bar periods whose
// windows keep their start (MA(X, BARSCOUNT(X))) grow it instead of summing afresh.
struct ValidSum {
    double sum = 0.0;
    bool any = false;
    void Step(double v) {
        const bool valid = !IsInvalidValue(v);
        sum += valid ? v : 0.0;
        any |= valid;
    }
    ValidSum Result() const { return *this; }
};

// WindowMean for bars [from, to) over a window of 2 to WindowSumBlock::kMaxWindow bars: the pairs
// of sums are divided at once, the same IEEE operations on each bar.
// A screening's last bars are a few windows: laying out a block for them costs more than summing
// each as it stands (the same additions in the same order).
constexpr int32_t kFewWindows = 4;

void WriteWindowMeans(const CalcValue* x, CalcValue* out, int32_t from, int32_t to, int64_t e) {
    if (to - from <= kFewWindows) {
        for (int32_t i = from; i < to; ++i) out[i].value = WindowMean(x, i, e);
        return;
    }
    if (WriteWideWindowMeans(x, out, from, to, e, &WindowMean)) return;
    const __m128d divisor = _mm_set1_pd(static_cast<double>(e));
    WriteWindowSums(
        x, out, from, to, e, [divisor](__m128d sum) { return _mm_div_pd(sum, divisor); },
        [x, e](int32_t i) { return WindowMean(x, i, e); });
}

// MA(X, N): the mean of the last N bars; MA does not exchange its roles (a constant averaged
// over a per-bar period stays invalid).
struct MaKernel {
    static constexpr RoutineDescriptor kDescriptor = {2, false, kLookbackPeriod, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        const CalcValue* xs = in.x;
        const int32_t end = to < in.xCount ? to : in.xCount;
        if (in.period != nullptr) {
            // A per-bar period: E = N[i] truncated, or 1 when invalid or not above 1.
            const int32_t first = FirstValidIndex(in.period, in.periodCount);
            const int32_t start = Clamp(first, from, end);
            WriteInvalid(out, from, start);
            GrowingWindows<ValidSum> grown(ValidSum{}, xs, end);
            for (int32_t i = start; i < end; ++i) {
                const double period = in.PeriodAt(i);
                const int64_t e = IsInvalidValue(period) ? 1 : TruncateToInt64(period);
                if (e <= 1 || i - e + 1 < 0) {
                    out[i].value = e <= 1 ? xs[i].value : kInvalidValue;
                    continue;
                }
                const ValidSum w = grown.Span(i - e + 1, i);
                out[i].value = w.any ? w.sum / static_cast<double>(e) : kInvalidValue;
            }
            WriteInvalid(out, end > from ? end : from, to);
            return;
        }
        int64_t e = TruncateToInt64(in.constant);
        if (e < 1) e = 1;
        const int64_t firstBar = in.FirstValidX() + e - 1;
        const int32_t start = Clamp(firstBar, from, end);
        WriteInvalid(out, from, start);
        if (e == 1) {
            for (int32_t i = start; i < end; ++i) out[i].value = xs[i].value;
        } else if (e <= WindowSumBlock::kMaxWindow) {
            WriteWindowMeans(xs, out, start, end, e);
        } else {
            for (int32_t i = start; i < end; ++i) out[i].value = WindowMean(xs, i, e);
        }
        WriteInvalid(out, end > from ? end : from, to);
    }

    // The bar within [from, to] nearest to bar.
    static int32_t Clamp(int64_t bar, int32_t from, int32_t to) {
        if (to < from) to = from;
        return static_cast<int32_t>(bar < from ? from : bar > to ? to : bar);
    }
};

// DMA(X, A): Y = A * X + (1 - A) * Y', from the first bar where both are valid (it starts Y);
// the roles exchanged for a constant first argument. A weight of any size is allowed, so a result
// may overflow: such bars have no value. Bars in order from bar 0, the running value carried on.
struct DmaKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackAll, true, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        double y = *in.running;
        bool started = false;
        int32_t end = to < in.xCount ? to : in.xCount;
        if (in.period != nullptr) {
            if (end > in.periodCount) end = in.periodCount;
            for (int32_t i = from; i < end; ++i) {
                const double x = in.x[i].value, a = in.period[i].value;
                if (IsInvalidValue(x) || IsInvalidValue(a)) {
                    out[i].value = kInvalidValue;
                    continue;
                }
                if (!started) y = x;
                started = true;
                y = a * x + (1.0 - a) * y;
                out[i].value = FiniteOrInvalid(y);
            }
        } else {
            const double a = in.constant;
            for (int32_t i = from; i < end; ++i) {
                const double x = in.x[i].value;
                if (IsInvalidValue(x)) {
                    out[i].value = kInvalidValue;
                    continue;
                }
                if (!started) y = x;
                started = true;
                y = (1.0 - a) * y + x * a;
                out[i].value = FiniteOrInvalid(y);
            }
        }
        WriteInvalid(out, end > from ? end : from, to);
        *in.running = FiniteOrInvalid(y);
    }
};

}  // namespace

CalcValue MaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<MaKernel>(formula, args, series, status);
}

namespace {

// EMA with a per-bar period, used as it stands, neither truncated nor tested: y = ((N - 1) * y +
// 2 * X) / (N + 1) from the bar after the first valid one, which starts y and gets no value.
void WriteEmaOfPeriodSeries(const CalcValue* xs, const CalcValue* ns, CalcValue* out, int32_t end,
                            FormulaSeries* series) {
    double y = series->current.value;
    int32_t i = 0;
    for (; i < end && IsInvalidValue(xs[i].value); ++i) out[i].value = kInvalidValue;
    if (i < end) {
        y = xs[i].value;
        out[i++].value = kInvalidValue;
        for (; i < end; ++i) {
            const double v = xs[i].value;
            if (IsInvalidValue(v)) {
                out[i].value = kInvalidValue;
                continue;
            }
            const double t = ns[i].value;
            y = ((t - 1.0) * y + 2.0 * v) / (t + 1.0);
            out[i].value = FiniteOrInvalid(y);  // a period of -1 divides by zero
        }
    }
    WriteInvalid(out, end, series->count);
    series->current.value = FiniteOrInvalid(y);
}

// The bars before the first valid one of [0, end) get the invalid value; its index, or end.
int32_t SkipInvalidHead(const CalcValue* xs, CalcValue* out, int32_t end) {
    int32_t i = 0;
    for (; i < end && IsInvalidValue(xs[i].value); ++i) out[i].value = kInvalidValue;
    return i;
}

ChainConstants EmaConstants(int64_t period) {
    const double t = static_cast<double>(period);
    return {t - 1.0, 2.0, t + 1.0, false};
}

// EMA(X, N): the first valid bar starts the average and gets no value; then y = ((N - 1) * y +
// 2 * X) / (N + 1).
bool StartEma(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, double* number,
              RecursiveChain* chain) {
    *number = kInvalidValue;
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true);
    if (!entry.ok) return false;
    RoutineArgument n(formula, entry.nodes[1], series);
    int64_t constantN = TruncateToInt64(n.Value());
    if (constantN <= 0) return false;
    const double xValue = chain->EvaluateInput(formula, entry.nodes[0], series);
    const FormulaSeries& x = chain->Input();
    if (IsInvalidValue(xValue) || x.elements == nullptr || x.count <= 0) return false;
    *number = kSeriesMarker;
    // Every bar is written, so the result is not filled first.
    if (!series->SizeForWriting(x.count)) return false;
    CalcValue* out = series->elements;
    if (n.HasSeries()) {
        WriteEmaOfPeriodSeries(x.elements, n.Elements(), out, n.Count() < x.count ? n.Count() : x.count, series);
        return false;
    }
    const int32_t end = x.count;
    const int32_t i = SkipInvalidHead(x.elements, out, end);
    if (i >= end) {
        series->current.value = FiniteOrInvalid(series->current.value);
        return false;
    }
    out[i].value = kInvalidValue;
    const ChainConstants c = EmaConstants(constantN);
    chain->Start(out, i + 1, end, series->count, x.elements[i].value, c.p, c.q, c.d, &series->current.value);
    return true;
}

bool EmaChainConstants(CExpression* formula, FormulaArgs* args, FormulaSeries* series, ChainConstants* constants) {
    int status = -1;
    RoutineEntry entry = EnterRoutine(formula, args, series, &status, 2, true);
    if (!entry.ok) return false;
    RoutineArgument n(formula, entry.nodes[1], series);
    const int64_t constantN = TruncateToInt64(n.Value());
    if (constantN <= 0 || n.HasSeries()) return false;
    *constants = EmaConstants(constantN);
    return true;
}

// SMA's weights N and M, which must be constants with 0 < M <= N.
bool SmaConstants(CExpression* formula, const RoutineEntry& entry, FormulaSeries* series, ChainConstants* c) {
    const double n = EvaluateConstantArgument(formula, entry.nodes[1], series);
    const double m = EvaluateConstantArgument(formula, entry.nodes[2], series);
    if (n <= 0 || m <= 0 || n < m) return false;
    *c = {n - m, m, n, true};
    return true;
}

// SMA(X, N, M): the first valid bar starts the average with its own value; then y = (M * X +
// (N - M) * y) / N (the sum's order is no matter: addition commutes to the bit).
bool StartSma(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, double* number,
              RecursiveChain* chain) {
    *number = kInvalidValue;
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 3, true);
    if (!entry.ok) return false;
    ChainConstants c;
    if (!SmaConstants(formula, entry, series, &c)) return false;
    const double xValue = chain->EvaluateInput(formula, entry.nodes[0], series);
    const FormulaSeries& x = chain->Input();
    if (IsInvalidValue(xValue) || x.elements == nullptr || x.count <= 0) return false;
    *number = kSeriesMarker;
    // Every bar is written, so the result is not filled first.
    if (!series->SizeForWriting(x.count)) return false;
    CalcValue* out = series->elements;
    const int32_t end = x.count;
    const int32_t i = SkipInvalidHead(x.elements, out, end);
    if (i >= end) {
        series->current.value = FiniteOrInvalid(series->current.value);
        return false;
    }
    const double y = x.elements[i].value;
    out[i].value = y;
    chain->Start(out, i + 1, end, series->count, y, c.p, c.q, c.d, &series->current.value);
    return true;
}

bool SmaChainConstants(CExpression* formula, FormulaArgs* args, FormulaSeries* series, ChainConstants* constants) {
    int status = -1;
    RoutineEntry entry = EnterRoutine(formula, args, series, &status, 3, true);
    return entry.ok && SmaConstants(formula, entry, series, constants);
}

CalcValue RunChainRoutine(ChainStartFn start, CExpression* formula, FormulaArgs* args, FormulaSeries* series,
                          int* status) {
    RecursiveChain chain;
    RecursiveChain* chains[] = {&chain};
    double number = kInvalidValue;
    if (start(formula, args, series, status, &number, &chain)) FollowingLine::RunChains(series, chains, 1);
    return CalcValue(number);
}

}  // namespace

CalcValue EmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunChainRoutine(&StartEma, formula, args, series, status);
}

CalcValue SmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunChainRoutine(&StartSma, formula, args, series, status);
}

CalcValue DmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<DmaKernel>(formula, args, series, status);
}

void MarkMovingAverageRanges() {
    MarkRangeRoutine(&MaRoutine, &KernelArgumentTails<MaKernel>);
    MarkChainRoutine(&EmaRoutine, &StartEma);
    MarkChainRoutine(&SmaRoutine, &StartSma);
    MarkChainConstants(&EmaRoutine, &EmaChainConstants);
    MarkChainConstants(&SmaRoutine, &SmaChainConstants);
}
