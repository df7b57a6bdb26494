#include "formula/functions/FilterFunctions.h"
#include <algorithm>
#include <vector>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutineKernel.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

bool IsTrue(double v) { return !IsInvalidValue(v) && v != 0.0; }

// The entry checks of these routines; the calling formula must be present too.
RoutineEntry EnterSeriesRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                                int nodeCount, int minimumList = 1) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, nodeCount, true, minimumList);
    if (formula == nullptr) entry.ok = false;
    return entry;
}

// A count argument: the last element of a series of at least two, else the scalar; truncated.
int64_t CountArgument(const RoutineArgument& n) {
    const double v = n.HasSeries() && n.Count() >= 2 ? n.At(n.Count() - 1) : n.Value();
    return TruncateToInt64(v);
}

// The element at bar i of a series of count elements: invalid outside it.
double ElementAt(const CalcValue* x, int32_t count, int64_t i) {
    return i >= 0 && i < count ? x[i].value : kInvalidValue;
}

// FILTER(X, N): after a signal the next bars are blanked, N of them for a constant length, w - 1
// for a per-bar length w (from the length's first valid bar on); the roles exchanged for a
// constant first argument. Every bar is written.
struct FilterKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackAll, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        // A signal blanks bars after it: the bars are walked from bar 0 and the range kept.
        int64_t blankUntil = -1;  // the last bar a signal blanks
        if (in.period != nullptr) {
            const int64_t first = FirstValidIndex(in.period, in.periodCount);
            for (int64_t i = 0; i < to; ++i) {
                const double v = i <= blankUntil ? 0.0 : i < first ? kInvalidValue : SeriesStep(in, i, &blankUntil);
                if (i >= from) out[i].value = v;
            }
            return;
        }
        const int64_t n = TruncateToInt64(in.constant);
        for (int64_t i = 0; i < to; ++i) {
            const double x = ElementAt(in.x, in.xCount, i);
            double v;
            if (n <= 1) v = x;
            else if (i <= blankUntil) v = 0.0;
            else if (!IsTrue(x)) v = 0.0;
            else v = 1.0, blankUntil = i + n;
            if (i >= from) out[i].value = v;
        }
    }

    // A bar not blanked under a per-bar length.
    static double SeriesStep(const KernelInputs& in, int64_t i, int64_t* blankUntil) {
        const double length = ElementAt(in.period, in.periodCount, i);
        const int64_t w = IsInvalidValue(length) ? 1 : std::max<int64_t>(TruncateToInt64(length), 1);
        const double v = ElementAt(in.x, in.xCount, i);
        if (w == 1) return v;
        if (!IsTrue(v)) return 0.0;
        *blankUntil = i + (w - 1);
        return 1.0;
    }
};

// Counts of true bars: trueBefore[p] is the number of true bars among 0 .. p - 1.
std::vector<int64_t> TrueCounts(const KernelInputs& in, int64_t count) {
    std::vector<int64_t> trueBefore(static_cast<size_t>(count) + 1, 0);
    for (int64_t p = 0; p < count; ++p)
        trueBefore[p + 1] = trueBefore[p] + (IsTrue(ElementAt(in.x, in.xCount, p)) ? 1 : 0);
    return trueBefore;
}

// ALL: every bar of [start, end] true; ANY: at least one.
double WindowTest(const std::vector<int64_t>& trueBefore, int64_t start, int64_t end, bool every) {
    const int64_t trues = trueBefore[end + 1] - trueBefore[start];
    return every ? (trues == end - start + 1 ? 1.0 : 0.0) : (trues > 0 ? 1.0 : 0.0);
}

// ALL(X, N) and ANY(X, N): whether every (any) bar of the last N is true; a per-bar period at
// or below 0 spans from bar 0, one reaching before bar 0 gives ALL true and ANY false. The roles
// exchanged for a constant first argument. Every bar is written.
template <bool kEvery>
struct WindowTestKernel {
    static constexpr RoutineDescriptor kDescriptor = {1, true, kLookbackPeriod, false, false, true};

    static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to) {
        if (in.period != nullptr) {
            const std::vector<int64_t> trueBefore = TrueCounts(in, to);
            const int64_t first = FirstValidIndex(in.period, in.periodCount);
            for (int64_t i = from; i < to; ++i) {
                const double period = ElementAt(in.period, in.periodCount, i);
                const int64_t k = IsInvalidValue(period) ? 0 : TruncateToInt64(period);
                if (i < first) out[i].value = kInvalidValue;
                else if (k <= 0) out[i].value = WindowTest(trueBefore, 0, i, kEvery);
                else if (i - k < 0) out[i].value = kEvery ? 1.0 : 0.0;
                else out[i].value = WindowTest(trueBefore, i - k, i, kEvery);
            }
            return;
        }
        const int64_t n = std::max<int64_t>(TruncateToInt64(in.constant), 1);
        const int64_t first = FirstValidIndex(in.x, in.xCount) + (n - 1);
        // The true bars of [0, i] and of [0, start) for the window [start, i], both counted on.
        int64_t through = 0, before = 0, start = 0;
        for (int64_t i = 0; i < to; ++i) {
            through += IsTrue(ElementAt(in.x, in.xCount, i)) ? 1 : 0;
            if (i < first) {
                if (i >= from) out[i].value = kInvalidValue;
                continue;
            }
            for (const int64_t wanted = n == 1 ? 0 : i - (n - 1); start < wanted; ++start)
                before += IsTrue(ElementAt(in.x, in.xCount, start)) ? 1 : 0;
            if (i < from) continue;
            const int64_t trues = through - before;
            out[i].value = kEvery ? (trues == i - start + 1 ? 1.0 : 0.0) : (trues > 0 ? 1.0 : 0.0);
        }
    }
};

// One side of LONGCROSS: a series, or a constant that is always valid.
struct CrossSide {
    const RoutineArgument& arg;
    bool IsSeries() const { return arg.HasSeries(); }
    bool ValidAt(int64_t i) const { return !IsSeries() || !IsInvalidValue(arg.At(i)); }
    double At(int64_t i) const { return IsSeries() ? arg.At(i) : arg.Value(); }
};

// A stayed below B over the n bars before t, was below at t - 1 and is above at t.
double LongCrossAt(const CrossSide& a, const CrossSide& b, int64_t t, int64_t n) {
    for (int64_t p = t - n; p < t; ++p) {
        if (!a.ValidAt(p) || !b.ValidAt(p)) return 0.0;
        if (!(a.At(p) < b.At(p))) return 0.0;
    }
    return a.At(t - 1) < b.At(t - 1) && a.At(t) > b.At(t) ? 1.0 : 0.0;
}

// BETWEEN and RANGE: A strictly between B and C.
CalcValue BetweenTest(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, bool eitherOrder) {
    RoutineEntry entry = EnterSeriesRoutine(formula, args, series, status, 3, 3);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument a(formula, entry.nodes[0], series);
    RoutineArgument b(formula, entry.nodes[1], series);
    RoutineArgument c(formula, entry.nodes[2], series);
    if (!a.HasSeries() && !b.HasSeries() && !c.HasSeries()) return CalcValue(kInvalidValue);
    // A's count; without A's series the result still has the others' bars, all invalid.
    const int32_t count = a.HasSeries() ? a.Count() : std::max(b.Count(), c.Count());
    if (!series->SizeForWriting(count)) return CalcValue(kSeriesMarker);
    CalcValue* out = series->elements;
    if (!a.HasSeries() || !b.HasSeries() || !c.HasSeries()) {
        WriteInvalid(out, 0, count);
        return CalcValue(kSeriesMarker);
    }
    const int32_t first = FirstValidIndex(a.Elements(), a.Count());
    WriteInvalid(out, 0, first);
    for (int32_t i = first; i < count; ++i) {
        const double x = a.At(i), low = b.At(i), high = c.At(i);
        const bool inside = (low < x && x < high) || (eitherOrder && high < x && x < low);
        const bool none = IsInvalidValue(x) || IsInvalidValue(low) || IsInvalidValue(high);
        out[i].value = none ? kInvalidValue : inside ? 1.0 : 0.0;
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue FilterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return RunKernel<FilterKernel>(formula, args, series, status);
}

CalcValue AllRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<WindowTestKernel<true>>(f, a, s, st);
}
CalcValue AnyRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return RunKernel<WindowTestKernel<false>>(f, a, s, st);
}

CalcValue LongCrossRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterSeriesRoutine(formula, args, series, status, 3, 2);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument a(formula, entry.nodes[0], series);
    RoutineArgument b(formula, entry.nodes[1], series);
    RoutineArgument nArg(formula, entry.nodes[2], series);
    if (!a.HasSeries() && !b.HasSeries()) return CalcValue(kInvalidValue);
    const int64_t n = std::max<int64_t>(CountArgument(nArg), 1);
    if (!series->SizeForWriting(std::max(a.Count(), b.Count()))) return CalcValue(kSeriesMarker);
    const CrossSide left{a}, right{b};
    const int64_t start = std::max(a.HasSeries() ? FirstValidIndex(a.Elements(), a.Count()) : 0,
                                   b.HasSeries() ? FirstValidIndex(b.Elements(), b.Count()) : 0);
    for (int64_t t = 0; t < series->count; ++t) {
        const bool none = t < start + n || !left.ValidAt(t - 1) || !left.ValidAt(t) || !right.ValidAt(t - 1) ||
                          !right.ValidAt(t);
        series->elements[t].value = none ? kInvalidValue : LongCrossAt(left, right, t, n);
    }
    return CalcValue(kSeriesMarker);
}

CalcValue BetweenRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return BetweenTest(f, a, s, st, true); }
CalcValue RangeRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return BetweenTest(f, a, s, st, false); }

CalcValue IsLastBarRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    // It takes no argument, so there is no list to check.
    RoutineEntry entry = EnterSeriesRoutine(formula, args, series, status, 0);
    if (!entry.ok) return CalcValue(kInvalidValue);
    const int32_t bars = entry.source->m_barCount;
    series->SetSize(bars, CalcValue(0.0));
    if (series->elements == nullptr || series->count != bars) return CalcValue(kSeriesMarker);
    series->elements[bars - 1].value = 1.0;
    return CalcValue(kSeriesMarker);
}

CalcValue ConstRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterSeriesRoutine(formula, args, series, status, 1);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    // A series of one element counts too: its scalar is the series marker, not a value.
    const double value = x.HasSeries() ? x.At(x.Count() - 1) : x.Value();
    series->SetSize(entry.source->m_barCount, CalcValue(value));
    return CalcValue(kSeriesMarker);
}

CalcValue RefxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterSeriesRoutine(formula, args, series, status, 2);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    RoutineArgument n(formula, entry.nodes[1], series);
    if (!x.HasSeries()) return CalcValue(kInvalidValue);
    const int64_t count = std::max(x.Count(), n.Count());
    if (!series->SizeForWriting(static_cast<int32_t>(count))) return CalcValue(kSeriesMarker);
    for (int64_t j = 0; j < count; ++j) {
        const double shift = n.HasSeries() ? n.At(j) : n.Value();
        const int64_t k = IsInvalidValue(shift) ? -1 : TruncateToInt64(shift + static_cast<double>(j));
        series->elements[j].value = k >= 0 && k < count ? x.At(k) : kInvalidValue;
    }
    return CalcValue(kSeriesMarker);
}
