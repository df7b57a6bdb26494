#include "formula/functions/WindowSumFunctions.h"
#include <cmath>
#include "formula/functions/GrowingWindow.h"
#include "formula/functions/RoutineKernel.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/WindowSumBlock.h"

namespace {

// The first bar of the window ending at bar i over period n: 0 for a period below 1.
int64_t WindowStart(int64_t i, int64_t n) { return n < 1 ? 0 : i - n + 1; }

// The sum of valid elements, or the count of valid non-zero ones, taken in bar order.
class WindowAccumulator {
public:
    explicit WindowAccumulator(bool counting) : counting_(counting) {}
    void Step(double v) {
        if (IsInvalidValue(v)) return;
        if (counting_) {
            if (v != 0.0) total_ += 1.0;
        } else {
            total_ += v;
            any_ = true;
        }
    }
    double Result() const { return counting_ || any_ ? total_ : kInvalidValue; }

private:
    bool counting_;
    double total_ = 0.0;
    bool any_ = false;
};

using RunningTotal = GrowingWindows<WindowAccumulator>;

// SUM(X, N) and COUNT(X, N): the window's total (a period below 1: from bar 0), the roles
// exchanged for a constant first argument.
template <bool kCounting>
struct WindowTotalKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackPeriod, false, false, false};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        // A growing window keeps its start, so a range gives the bars of the whole run.
        RunningTotal running(WindowAccumulator{kCounting}, in.x, in.xCount);
        if (in.period != nullptr) {
            const int32_t first = FirstValidIndex(in.period, in.periodCount);
            for (int32_t i = from > first ? from : first; i < to && i < in.count; ++i) {
                const double period = in.PeriodAt(i);
                const int64_t n = IsInvalidValue(period) ? 0 : TruncateToInt64(period);
                const int64_t start = WindowStart(i, n);
                if (start < 0) {
                    if (kCounting) out[i].value = 0.0;
                    continue;
                }
                out[i].value = running.Span(start, i);
            }
            return;
        }
        // A constant period is not truncated before the window is formed: its first bar is
        // i - N + 1 truncated toward zero, so SUM(X, 2.5) spans three bars at bar 2.
        const double n = in.constant;
        const int64_t first = TruncateToInt64(in.FirstValidX() + (n > 1.0 ? n : 1.0) - 1.0);
        const int64_t end = to < in.xCount ? to : in.xCount;
        if (kCounting) {
            WriteSlidingCounts(in.x, n, from > first ? from : first, end, out);
            return;
        }
        int64_t i = from > first ? from : first;
        // A whole period's windows start after bar 0 from bar n on: summed in lanes.
        const int64_t lanesFrom = n >= 2.0 && n <= static_cast<double>(WindowSumBlock::kMaxWindow) &&
                                          n == static_cast<double>(static_cast<int64_t>(n))
                                      ? static_cast<int64_t>(n)
                                      : end;
        for (; i < end && i < lanesFrom; ++i) out[i].value = running.Span(ConstantWindowStart(i, n), i);
        if (i < end) {
            const int64_t e = static_cast<int64_t>(n);
            WriteWindowSums(
                in.x, out, static_cast<int32_t>(i), static_cast<int32_t>(end), e, [](__m128d sum) { return sum; },
                [&in, e](int32_t bar) {
                    return ScanWindow(WindowAccumulator(kCounting), in.x, in.xCount, bar - e + 1, bar);
                });
        }
    }

    // COUNT over a constant period for bars [from, end): a window's start never moves back, so
    // the count goes from bar to bar, the bar coming in added and those leaving taken off. A
    // count is a whole number, exact in a double, so each bar gets what a fresh count gives.
    static void WriteSlidingCounts(const CalcValue* x, double n, int64_t from, int64_t end, CalcValue* out) {
        auto counts = [x](int64_t p) -> int64_t {
            const double v = x[p].value;
            return !IsInvalidValue(v) && v != 0.0 ? 1 : 0;
        };
        int64_t count = 0, low = 0, high = -1;  // the counted window [low, high]
        bool counting = false;
        for (int64_t i = from; i < end; ++i) {
            int64_t start = ConstantWindowStart(i, n);
            if (start < 0) start = 0;
            // A window that starts past the counted bars is counted afresh (an empty one past i).
            if (!counting || start > high + 1) {
                low = start;
                high = start - 1;
                count = 0;
                counting = true;
            }
            while (high < i) count += counts(++high);
            while (low < start) count -= counts(low++);
            out[i].value = static_cast<double>(count);
        }
    }

    static int64_t ConstantWindowStart(int64_t i, double n) {
        if (n < 1.0) return 0;
        return n == 1.0 ? i : TruncateToInt64(static_cast<double>(i) - n + 1.0);
    }
};

// SUMBARS(X, A): the number of valid bars, counted back from bar i, whose sum first reaches the
// level; the roles exchanged for a constant first argument. Every bar is written.
struct SumBarsKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackAll, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        const int32_t end = to < in.xCount ? to : in.xCount;
        if (in.period != nullptr) {
            for (int32_t i = from; i < end; ++i) {
                const double level = in.PeriodAt(i);
                out[i].value = IsInvalidValue(level) ? kInvalidValue : BarsToReach(in.x, i, level);
            }
        } else {
            int32_t first = FirstValidIndex(in.x, in.xCount);
            first = first < from ? from : first > end ? end : first;
            WriteInvalid(out, from, first);
            WriteConstantLevel(in.x, in.constant, first, end, out);
        }
        WriteInvalid(out, end > from ? end : from, to);
    }

    // Bars [first, end) against a constant level. A bar whose level no sum of its bars back can
    // reach gets no value without the walk back to bar 0, which made a long series quadratic.
    static void WriteConstantLevel(const CalcValue* xs, double level, int32_t first, int32_t end, CalcValue* out) {
        // The sums of the positive values and of the magnitudes of bars 0..i.
        double positive = 0.0, magnitude = 0.0;
        int32_t summed = 0;
        for (int32_t i = first; i < end; ++i) {
            for (; summed <= i; ++summed) {
                const double v = xs[summed].value;
                if (IsInvalidValue(v)) continue;
                positive += v > 0.0 ? v : 0.0;
                magnitude += std::fabs(v);
            }
            out[i].value = Unreachable(level, positive, magnitude, i + 1) ? kInvalidValue : BarsToReach(xs, i, level);
        }
    }

    // True when every float sum of n values or fewer among them stays under the level: such a
    // sum is at most the exact sum of the positive ones plus n * 2^-53 times the magnitudes,
    // and the computed sums err by as much again; the margin is many times that.
    static bool Unreachable(double level, double positive, double magnitude, int64_t n) {
        if (std::isnan(level)) return true;  // no sum compares at or above it
        if (!std::isfinite(positive) || !std::isfinite(magnitude)) return false;
        const double slack = 16.0 * static_cast<double>(n) * 0x1p-53;
        return level > (positive + magnitude * slack) * (1.0 + slack);
    }

    static double BarsToReach(const CalcValue* xs, int32_t i, double level) {
        double n = 0, sum = 0.0;
        for (int32_t p = i; p >= 0; --p) {
            if (!IsInvalidValue(xs[p].value)) {
                n += 1;
                sum += xs[p].value;
            }
            if (sum >= level) return n;
        }
        return kInvalidValue;
    }
};

}  // namespace

CalcValue SumRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<WindowTotalKernel<false>>(f, a, s, st);
}
CalcValue CountRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<WindowTotalKernel<true>>(f, a, s, st);
}

CalcValue SumBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<SumBarsKernel>(formula, args, series, status);
}

void MarkWindowSumRanges() {
    MarkRangeRoutine(&SumRoutine, &KernelArgumentTails<WindowTotalKernel<false>>);
    MarkRangeRoutine(&CountRoutine, &KernelArgumentTails<WindowTotalKernel<true>>);
}
