#include "formula/functions/WindowExtremeFunctions.h"
#include "formula/functions/RoutineEntry.h"
#include "formula/functions/RoutinePatterns.h"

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

double Extreme(const ExtremeKind& kind, const CalcValue* x, int64_t start, int64_t i) {
    const double startValue = kind.StartValue();
    double extreme = startValue;
    for (int64_t p = start; p <= i; ++p) {
        double v = x[p].value;
        if (v != startValue && kind.Beats(v, extreme)) extreme = v;
    }
    return extreme != startValue ? extreme : kInvalidValue;
}

// Of several equal extremes the earliest counts; invalid bars after it are counted.
double Distance(const ExtremeKind& kind, const CalcValue* x, int64_t start, int64_t i) {
    const double startValue = kind.StartValue();
    double extreme = startValue;
    double n = 0;
    for (int64_t p = start; p <= i; ++p) {
        double v = x[p].value;
        if (IsValid(v) && kind.Beats(v, extreme)) {
            extreme = v;
            n = 0;
        } else if (extreme != startValue) {
            n += 1;
        }
    }
    return extreme != startValue ? n : kInvalidValue;
}

void WriteBar(const ExtremeKind& kind, const CalcValue* x, int64_t i, double period, FormulaSeries* result) {
    int64_t start = WindowStart(kind, i, period);
    if (start < 0) return;
    // No extreme found gives the invalid value, which is what an unwritten bar holds.
    result->elements[i].value = kind.distance ? Distance(kind, x, start, i) : Extreme(kind, x, start, i);
}

CalcValue WindowExtreme(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                        ExtremeKind kind) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true);
    if (!entry.ok) return ResultOf(kInvalidValue);
    RoutineArgument first(formula, entry.nodes[0], series);
    RoutineArgument second(formula, entry.nodes[1], series);
    if (!first.HasSeries() && !second.HasSeries()) return ResultOf(kInvalidValue);
    if (!SizeResultSeries(series, LargerCount(first.Count(), second.Count()))) return ResultOf(kSeriesMarker);
    if (first.HasSeries() && second.HasSeries()) {
        for (int32_t i = 0; i < series->count && i < first.Count(); ++i) {
            double period = second.At(i);
            if (IsValid(period)) WriteBar(kind, first.Elements(), i, period, series);
        }
        return ResultOf(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    const CalcValue* x = roles.data->Elements();
    for (int32_t i = FirstValidIndex(x, roles.data->Count()); i < roles.data->Count(); ++i)
        WriteBar(kind, x, i, roles.period, series);
    return ResultOf(kSeriesMarker);
}

}  // namespace

CalcValue HhvRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return WindowExtreme(f, a, s, st, {true, false});
}
CalcValue LlvRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return WindowExtreme(f, a, s, st, {false, false});
}
CalcValue HhvBarsRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return WindowExtreme(f, a, s, st, {true, true});
}
CalcValue LlvBarsRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return WindowExtreme(f, a, s, st, {false, true});
}
