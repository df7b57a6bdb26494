#include "formula/functions/WindowExtremeFunctions.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "formula/functions/GrowingWindow.h"
#include "formula/functions/RoutineKernel.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/ShortWindowExtremes.h"

namespace {

struct ExtremeKind {
    bool highest;   // HHV, HHVBARS; else LLV, LLVBARS
    bool distance;  // the bars back to the extreme instead of the extreme
    // The running extreme's start value; elements equal to it are skipped. HHV's is the low
    // sentinel, so an invalid element inside the window becomes its maximum.
    double StartValue() const { return highest ? kLowSentinel : kInvalidValue; }
    bool Beats(double x, double extreme) const { return highest ? x > extreme : x < extreme; }
};

// The first bar of the window ending at bar i; -1 when the bar gets no value.
int64_t WindowStart(const ExtremeKind& kind, int64_t i, double period) {
    if (period <= 0.0) return 0;
    if (!kind.distance && static_cast<double>(i) < period) return 0;  // partial window at the start
    int64_t start = TruncateToInt64(static_cast<double>(i) - period + 1.0);
    return start < 0 ? -1 : start;
}

// The scan of one window in bar order: the running extreme and, for the distances, the bars
// since it. Of several equal extremes the earliest counts; invalid bars after it are counted.
class ExtremeScan {
public:
    explicit ExtremeScan(const ExtremeKind& kind) : kind_(kind), extreme_(kind.StartValue()) {}
    void Step(double v) {
        const double startValue = kind_.StartValue();
        if (kind_.distance) {
            if (!IsInvalidValue(v) && kind_.Beats(v, extreme_)) {
                extreme_ = v;
                bars_ = 0;
            } else if (extreme_ != startValue) {
                bars_ += 1;
            }
        } else if (v != startValue && kind_.Beats(v, extreme_)) {
            extreme_ = v;
        }
    }
    // No extreme found gives the invalid value, which is what an unwritten bar holds.
    double Result() const {
        if (extreme_ == kind_.StartValue()) return kInvalidValue;
        return kind_.distance ? bars_ : extreme_;
    }

private:
    ExtremeKind kind_;
    double extreme_;
    double bars_ = 0;
};

using RunningScan = GrowingWindow<ExtremeScan>;
using RunningScans = GrowingWindows<ExtremeScan>;

// The value of bar i, or the invalid value when its window starts before bar 0.
double BarValue(const ExtremeKind& kind, int64_t i, double period, RunningScans& running) {
    int64_t start = WindowStart(kind, i, period);
    if (start < 0) return kInvalidValue;
    // Windows that keep their start grow (from bar 0: a period of 0 or less, HHV's and LLV's
    // partial windows).
    return running.Span(start, i);
}

bool HoldsNegativeZero(const CalcValue* xs, int64_t from, int64_t to) {
    for (int64_t p = from; p < to; ++p)
        if (xs[p].value == 0.0 && std::signbit(xs[p].value)) return true;
    return false;
}

// One step of the sliding extreme over the window [start, i]: the kept extreme and its bar, the
// window scanned again only when that bar has left it.
template <bool kHighest>
inline void SlideTo(const CalcValue* xs, int64_t start, int64_t i, double& best, int64_t& bestBar,
                    bool signedZeros) {
    constexpr ExtremeKind kind = {kHighest, false};
    const double startValue = kind.StartValue();
    if (bestBar < start) {
        best = startValue;
        bestBar = -1;
        for (int64_t p = start; p <= i; ++p) {
            const double v = xs[p].value;
            if (v != startValue && kind.Beats(v, best)) {
                best = v;
                bestBar = p;
            }
        }
        // A window without a candidate is scanned afresh at the next bar.
        return;
    }
    const double v = xs[i].value;
    // An equal later value keeps the extreme in the window longer; among zeros of both signs not
    // a zero, as the scan keeps the earliest zero's sign: the window is scanned again when it leaves.
    if (v != startValue && (kind.Beats(v, best) || (v == best && (v != 0.0 || !signedZeros)))) {
        best = v;
        bestBar = i;
    }
}

// HHV and LLV over a constant period: the window's extreme is kept with its bar and the window
// is scanned again only when that bar leaves it. A maximum (minimum) is exact whatever the order
// of comparison, so each value is that of the fresh scan. A whole period's windows start at
// i - period + 1 once i reaches it, which the general rule would compute in doubles each bar.
template <bool kHighest>
void SlidingExtreme(const CalcValue* xs, int32_t count, double period, CalcValue* out, int32_t from, int32_t to) {
    constexpr ExtremeKind kind = {kHighest, false};
    const double startValue = kind.StartValue();
    RunningScan running(ExtremeScan(kind), xs, count);
    double best = startValue;
    int64_t bestBar = -1;  // -1: the window holds no candidate yet
    const bool whole = period >= 1.0 && period < 2147483647.0 && period == static_cast<double>(static_cast<int64_t>(period));
    const int64_t bars = whole ? static_cast<int64_t>(period) : 0;
    // Whether the bars the windows read hold a -0.0 (the windows reach back a period at most).
    const int64_t firstRead = period >= 1.0 && period < 2147483647.0 ? std::max<int64_t>(0, from - TruncateToInt64(period)) : 0;
    const bool signedZeros = HoldsNegativeZero(xs, firstRead, std::min<int64_t>(to, count));
    int32_t i = from;
    for (; i < to && !(whole && i >= bars); ++i) {
        const int64_t start = WindowStart(kind, i, period);
        if (start < 0) {
            out[i].value = kInvalidValue;
            continue;
        }
        if (start == 0) {
            out[i].value = running.Through(i);
            continue;
        }
        SlideTo<kHighest>(xs, start, i, best, bestBar, signedZeros);
        out[i].value = best == startValue ? kInvalidValue : best;
    }
    for (; i < to; ++i) {
        SlideTo<kHighest>(xs, i - bars + 1, i, best, bestBar, signedZeros);
        out[i].value = best == startValue ? kInvalidValue : best;
    }
}

// HHV and LLV over a constant period: a short whole period goes through the folded blocks from
// its first full window on (the bars before it grow from bar 0); a data series with -0.0 in it,
// whose zeros the scan tells apart by the order it meets them, is scanned as it always was.
template <bool kHighest>
void ConstantPeriodExtreme(const CalcValue* xs, int32_t count, double period, CalcValue* out, int32_t from,
                           int32_t to) {
    int32_t bars = 0;
    if (!ShortWindowPeriod(period, &bars) || to - from < bars) {
        SlidingExtreme<kHighest>(xs, count, period, out, from, to);
        return;
    }
    const int32_t full = from > bars ? from : bars;
    SlidingExtreme<kHighest>(xs, count, period, out, from, full);
    if (!WriteShortWindowExtremes(kHighest, xs, bars, out, full, to))
        SlidingExtreme<kHighest>(xs, count, period, out, from, to);
}

// HHVBARS and LLVBARS over a constant period (0 < period < end) for bars [first, end). The
// candidates no later one beats wait in a ring, oldest first: the front is the window's extreme,
// and of equal ones the earliest, the one the scan in bar order keeps, so the bars back to it are
// the scan's distance. Invalid elements are no candidates, nor NaN, which beats nothing.
template <bool kHighest>
void WriteSlidingDistances(const CalcValue* xs, double period, CalcValue* out, int32_t first, int32_t end) {
    constexpr ExtremeKind kind = {kHighest, true};
    // A window holds at most the period's bars and one more (0 < period < end).
    const int64_t capacity = (period >= 1.0 ? TruncateToInt64(period) + 2 : 1) + 1;
    constexpr int64_t kLocal = 256;
    int32_t local[kLocal];
    std::vector<int32_t> spacious;
    int32_t* ring = local;
    if (capacity > kLocal) {
        spacious.resize(static_cast<size_t>(capacity));
        ring = spacious.data();
    }
    int64_t front = 0, size = 0;
    auto at = [&](int64_t k) -> int32_t& {
        const int64_t p = front + k;
        return ring[p < capacity ? p : p - capacity];
    };
    int64_t next = -1;  // the next element to take in; -1 before the first window
    for (int32_t i = first; i < end; ++i) {
        const int64_t start = WindowStart(kind, i, period);
        if (start < 0) {
            out[i].value = kInvalidValue;
            continue;
        }
        if (next < 0) next = start;
        for (; next <= i; ++next) {
            const double v = xs[next].value;
            if (IsInvalidValue(v) || !kind.Beats(v, kind.StartValue())) continue;
            while (size > 0 && kind.Beats(v, xs[at(size - 1)].value)) --size;
            at(size++) = static_cast<int32_t>(next);
        }
        while (size > 0 && at(0) < start) {
            front = front + 1 < capacity ? front + 1 : 0;
            --size;
        }
        out[i].value = size > 0 ? static_cast<double>(i - at(0)) : kInvalidValue;
    }
}

// HHV, LLV, HHVBARS and LLVBARS (X, N), the roles exchanged for a constant first argument.
// Every bar is written: bars before the data's first valid one, bars whose window starts before
// bar 0, bars with an invalid per-bar period and bars past the data get the invalid value.
template <bool kHighest, bool kDistance>
struct ExtremeKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackPeriod, false, false, true};
    static constexpr ExtremeKind kKind = {kHighest, kDistance};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        const int32_t end = to < in.xCount ? to : in.xCount;
        if (in.period != nullptr) {
            RunningScans running(ExtremeScan(kKind), in.x, in.xCount);
            for (int32_t i = from; i < end; ++i) {
                const double period = in.PeriodAt(i);
                out[i].value = IsInvalidValue(period) ? kInvalidValue : BarValue(kKind, i, period, running);
            }
        } else {
            int32_t first = in.FirstValidX();
            if (first < from) first = from;
            if (first > end) first = end;
            WriteInvalid(out, from, first);
            if (!kDistance) {
                ConstantPeriodExtreme<kHighest>(in.x, in.xCount, in.constant, out, first, end);
            } else if (in.constant > 0.0 && in.constant < static_cast<double>(end)) {
                WriteSlidingDistances<kHighest>(in.x, in.constant, out, first, end);
            } else {
                // Windows from bar 0 grow by a bar a step.
                RunningScans running(ExtremeScan(kKind), in.x, in.xCount);
                for (int32_t i = first; i < end; ++i)
                    out[i].value = BarValue(kKind, i, in.constant, running);
            }
        }
        WriteInvalid(out, end > from ? end : from, to);
    }
};

}  // namespace

CalcValue HhvRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<ExtremeKernel<true, false>>(f, a, s, st);
}
CalcValue LlvRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<ExtremeKernel<false, false>>(f, a, s, st);
}
CalcValue HhvBarsRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<ExtremeKernel<true, true>>(f, a, s, st);
}
CalcValue LlvBarsRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<ExtremeKernel<false, true>>(f, a, s, st);
}

void MarkWindowExtremeRanges() {
    MarkRangeRoutine(&HhvRoutine, &KernelArgumentTails<ExtremeKernel<true, false>>);
    MarkRangeRoutine(&LlvRoutine, &KernelArgumentTails<ExtremeKernel<false, false>>);
    MarkRangeRoutine(&HhvBarsRoutine, &KernelArgumentTails<ExtremeKernel<true, true>>);
    MarkRangeRoutine(&LlvBarsRoutine, &KernelArgumentTails<ExtremeKernel<false, true>>);
}
