#include "formula/functions/FilterFunctions.h"
#include <algorithm>
#include <vector>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutineArgumentPair.h"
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

// FILTER with a constant length: after a signal the next n bars are blanked.
void FilterWithConstant(const RoutineArgument& signals, int64_t n, CalcValue* out, int64_t count) {
    if (n <= 1) {
        for (int64_t i = 0; i < count; ++i)
            if (!IsInvalidValue(signals.At(i))) out[i].value = signals.At(i);
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        if (!IsTrue(signals.At(i))) {
            out[i].value = 0.0;
            continue;
        }
        out[i].value = 1.0;
        const int64_t blank = std::min(n, count - 1 - i);
        for (int64_t k = 1; k <= blank; ++k) out[i + k].value = 0.0;
        i += blank;
    }
}

// FILTER with a per-bar length w: after a signal the next w - 1 bars are blanked.
void FilterWithSeries(const RoutineArgument& x, const RoutineArgument& n, CalcValue* out, int64_t count) {
    for (int64_t i = FirstValidIndex(n.Elements(), n.Count()); i < count; ++i) {
        const double length = n.At(i);
        const int64_t w = IsInvalidValue(length) ? 1 : std::max<int64_t>(TruncateToInt64(length), 1);
        const double v = x.At(i);
        if (w == 1) {
            out[i].value = v;
            continue;
        }
        if (!IsTrue(v)) {
            out[i].value = 0.0;
            continue;
        }
        out[i].value = 1.0;
        const int64_t blank = std::min(w - 1, count - 1 - i);
        for (int64_t k = 1; k <= blank; ++k) out[i + k].value = 0.0;
        i += blank;
    }
}

// Counts of true bars: trueBefore[p] is the number of true bars among 0 .. p - 1.
std::vector<int64_t> TrueCounts(const RoutineArgument& x, int64_t count) {
    std::vector<int64_t> trueBefore(static_cast<size_t>(count) + 1, 0);
    for (int64_t p = 0; p < count; ++p) trueBefore[p + 1] = trueBefore[p] + (IsTrue(x.At(p)) ? 1 : 0);
    return trueBefore;
}

// ALL: every bar of [start, end] true; ANY: at least one.
double WindowTest(const std::vector<int64_t>& trueBefore, int64_t start, int64_t end, bool every) {
    const int64_t trues = trueBefore[end + 1] - trueBefore[start];
    return every ? (trues == end - start + 1 ? 1.0 : 0.0) : (trues > 0 ? 1.0 : 0.0);
}

CalcValue WindowTestRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, bool every) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    CalcValue* out = series->elements;
    const int64_t count = series->count;
    if (pair.first.HasSeries() && pair.second.HasSeries()) {
        const RoutineArgument& n = pair.second;
        const std::vector<int64_t> trueBefore = TrueCounts(pair.first, count);
        for (int64_t i = FirstValidIndex(n.Elements(), n.Count()); i < count; ++i) {
            const double period = n.At(i);
            const int64_t k = IsInvalidValue(period) ? 0 : TruncateToInt64(period);
            if (k <= 0) out[i].value = WindowTest(trueBefore, 0, i, every);
            else if (i - k < 0) out[i].value = every ? 1.0 : 0.0;
            else out[i].value = WindowTest(trueBefore, i - k, i, every);
        }
        return CalcValue(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(pair.first, pair.second);
    const int64_t n = std::max<int64_t>(TruncateToInt64(roles.period), 1);
    const std::vector<int64_t> trueBefore = TrueCounts(*roles.data, count);
    const int64_t first = FirstValidIndex(roles.data->Elements(), roles.data->Count());
    for (int64_t i = first + (n - 1); i < count; ++i)
        out[i].value = WindowTest(trueBefore, n == 1 ? 0 : i - (n - 1), i, every);
    return CalcValue(kSeriesMarker);
}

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
    if (!SizeResultSeries(series, count)) return CalcValue(kSeriesMarker);
    if (!a.HasSeries() || !b.HasSeries() || !c.HasSeries()) return CalcValue(kSeriesMarker);
    for (int32_t i = FirstValidIndex(a.Elements(), a.Count()); i < count; ++i) {
        const double x = a.At(i), low = b.At(i), high = c.At(i);
        if (IsInvalidValue(x) || IsInvalidValue(low) || IsInvalidValue(high)) continue;
        const bool inside = (low < x && x < high) || (eitherOrder && high < x && x < low);
        series->elements[i].value = inside ? 1.0 : 0.0;
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue FilterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    if (pair.first.HasSeries() && pair.second.HasSeries()) {
        FilterWithSeries(pair.first, pair.second, series->elements, series->count);
    } else {
        SeriesAndPeriod roles = ExchangeRoles(pair.first, pair.second);
        FilterWithConstant(*roles.data, TruncateToInt64(roles.period), series->elements, series->count);
    }
    return CalcValue(kSeriesMarker);
}

CalcValue AllRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return WindowTestRoutine(f, a, s, st, true); }
CalcValue AnyRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return WindowTestRoutine(f, a, s, st, false); }

CalcValue LongCrossRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterSeriesRoutine(formula, args, series, status, 3, 2);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument a(formula, entry.nodes[0], series);
    RoutineArgument b(formula, entry.nodes[1], series);
    RoutineArgument nArg(formula, entry.nodes[2], series);
    if (!a.HasSeries() && !b.HasSeries()) return CalcValue(kInvalidValue);
    const int64_t n = std::max<int64_t>(CountArgument(nArg), 1);
    if (!SizeResultSeries(series, std::max(a.Count(), b.Count()))) return CalcValue(kSeriesMarker);
    const CrossSide left{a}, right{b};
    const int64_t start = std::max(a.HasSeries() ? FirstValidIndex(a.Elements(), a.Count()) : 0,
                                   b.HasSeries() ? FirstValidIndex(b.Elements(), b.Count()) : 0);
    for (int64_t t = start + n; t < series->count; ++t) {
        if (!left.ValidAt(t - 1) || !left.ValidAt(t) || !right.ValidAt(t - 1) || !right.ValidAt(t)) continue;
        series->elements[t].value = LongCrossAt(left, right, t, n);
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
    if (!SizeResultSeries(series, static_cast<int32_t>(count))) return CalcValue(kSeriesMarker);
    for (int64_t j = 0; j < count; ++j) {
        const double shift = n.HasSeries() ? n.At(j) : n.Value();
        if (IsInvalidValue(shift)) continue;
        const int64_t k = TruncateToInt64(shift + static_cast<double>(j));
        if (k >= 0 && k < count) series->elements[j].value = x.At(k);
    }
    return CalcValue(kSeriesMarker);
}
