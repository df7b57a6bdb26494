#include "formula/functions/ConditionFunctions.h"
#include <algorithm>
#include "formula/engine/ElementLanes.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/RoutineRange.h"

namespace {

inline bool IsTrue(double c) { return !IsInvalidValue(c) && c != 0.0; }

// An argument's element at a bar, or its constant when it yields no series.
inline double ValueAt(const RoutineArgument& a, int32_t i) { return a.HasSeries() ? a.At(i) : a.Value(); }

// In single-bar mode the three arguments yield their values at the current bar directly.
double SelectAtBar(CExpression* formula, const RoutineEntry& entry, FormulaSeries* series) {
    double c = formula->Evaluate(entry.nodes[0], series);
    double a = formula->Evaluate(entry.nodes[1], series);
    double b = formula->Evaluate(entry.nodes[2], series);
    return IsTrue(c) ? a : b;
}

CalcValue Select(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 3, false);
    if (!entry.ok) return CalcValue(kInvalidValue);
    if (IsSingleBarMode(series)) return CalcValue(SelectAtBar(formula, entry, series));
    RoutineArgument c(formula, entry.nodes[0], series);
    RoutineArgument a(formula, entry.nodes[1], series);
    RoutineArgument b(formula, entry.nodes[2], series);
    if (!c.HasSeries() && !a.HasSeries() && !b.HasSeries()) return CalcValue(IsTrue(c.Value()) ? a.Value() : b.Value());
    // Every bar is written below, so the result is not filled first.
    if (!series->SizeForWriting(std::max(c.Count(), std::max(a.Count(), b.Count()))))
        return CalcValue(kSeriesMarker);
    if (c.HasSeries()) {
        for (int32_t i = 0; i < series->count; ++i)
            series->elements[i].value = IsTrue(c.At(i)) ? ValueAt(a, i) : ValueAt(b, i);
    } else {
        // A constant condition that is invalid counts as true here.
        const RoutineArgument& chosen = c.Value() == 0.0 ? b : a;
        for (int32_t i = 0; i < series->count; ++i) series->elements[i].value = ValueAt(chosen, i);
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

// CROSS of two series over bars [first, end) (first >= 1, both series at least end long), the
// rule of the loop below without a branch per bar, two bars to a register; answers end.
int32_t CrossOfSeries(const CalcValue* a, const CalcValue* b, CalcValue* out, int32_t first, int32_t end) {
    using namespace element_lanes;
    auto pair = [](const CalcValue* x, int32_t i) { return _mm_loadh_pd(_mm_load_sd(&x[i].value), &x[i + 1].value); };
    int32_t i = first;
    for (; i + 1 < end; i += 2) {
        const __m128d a0 = pair(a, i - 1), a1 = pair(a, i), b0 = pair(b, i - 1), b1 = pair(b, i);
        const __m128d valid = _mm_and_pd(_mm_and_pd(IsValid(a0), IsValid(a1)), _mm_and_pd(IsValid(b0), IsValid(b1)));
        const __m128d crossed = Truth(_mm_and_pd(_mm_cmplt_pd(a0, b0), _mm_cmpgt_pd(a1, b1)));
        const __m128d v = Select(valid, crossed, Invalid());
        _mm_storel_pd(&out[i].value, v);
        _mm_storeh_pd(&out[i + 1].value, v);
    }
    for (; i < end; ++i) {
        const double a0 = a[i - 1].value, a1 = a[i].value, b0 = b[i - 1].value, b1 = b[i].value;
        if (IsInvalidValue(a0) || IsInvalidValue(a1) || IsInvalidValue(b0) || IsInvalidValue(b1))
            out[i].value = kInvalidValue;
        else
            out[i].value = a0 < b0 && a1 > b1 ? 1.0 : 0.0;
    }
    return end > first ? end : first;
}

CalcValue IfRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return Select(f, a, s, st); }
CalcValue IfxRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return Select(f, a, s, st); }

CalcValue CrossRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    const int32_t tail = LastBarsPlan::ConsumeCallTail();  // before the arguments take theirs
    RoutineArgumentPair pair(formula, args, series, status, 1, false);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& a = pair.first;
    RoutineArgument& b = pair.second;
    // Under a last-bars plan only bars [from, count) are written; each side is known from the
    // bar before them on.
    const int32_t from = RangeStart(series->count, tail);
    auto firstValid = [from, &pair](const RoutineArgument& x, int index) {
        const int32_t known = from > 0 ? ResultRangeStart(pair.entry.nodes[index], x.Count()) : 0;
        return FirstValidFrom(x.Elements(), x.Count(), known);
    };
    int32_t start;
    if (a.HasSeries() && b.HasSeries())
        start = std::max(firstValid(a, 0), firstValid(b, 1));
    else if (a.HasSeries())
        start = firstValid(a, 0);
    else
        start = firstValid(b, 1);
    // Every bar is written: those without a value get the invalid value.
    CalcValue* out = series->elements;
    const int32_t first = std::max(from, start + 1);
    WriteInvalid(out, from, std::min(first, series->count));
    int32_t i = first;
    if (first >= 1 && a.HasSeries() && b.HasSeries()) i = CrossOfSeries(a.Elements(), b.Elements(), out, first,
                                                          std::min({series->count, a.Count(), b.Count()}));
    for (; i < series->count; ++i) {
        double a0 = ValueAt(a, i - 1), a1 = ValueAt(a, i), b0 = ValueAt(b, i - 1), b1 = ValueAt(b, i);
        // A constant side is taken as it stands; only the series sides must be valid.
        if ((a.HasSeries() && (IsInvalidValue(a0) || IsInvalidValue(a1))) || (b.HasSeries() && (IsInvalidValue(b0) || IsInvalidValue(b1))))
            out[i].value = kInvalidValue;
        else
            out[i].value = a0 < b0 && a1 > b1 ? 1.0 : 0.0;
    }
    return CalcValue(kSeriesMarker);
}

CalcValue NotRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (!x.HasSeries()) return CalcValue(kInvalidValue);
    if (!series->SizeForWriting(x.Count())) return CalcValue(kSeriesMarker);
    for (int32_t i = 0; i < x.Count(); ++i) {
        double v = x.At(i);
        series->elements[i].value = IsInvalidValue(v) ? kInvalidValue : v == 0.0 ? 1.0 : 0.0;
    }
    return CalcValue(kSeriesMarker);
}

namespace {

// CROSS reads each side at its bar and the one before.
bool CrossArgumentTails(const FormulaArgs* args, int32_t tail, int32_t* tails, int capacity) {
    if (capacity < 2 || args->GetCount() < 2) return false;
    tails[0] = tails[1] = WidenTail(tail, 1);
    return true;
}

}  // namespace

void MarkCrossRange() { MarkRangeRoutine(&CrossRoutine, &CrossArgumentTails); }
