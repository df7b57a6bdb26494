#include "formula/functions/WindowSumFunctions.h"
#include "formula/functions/GrowingWindow.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutinePatterns.h"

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

using RunningTotal = GrowingWindow<WindowAccumulator>;

// The window's total; windows from bar 0 (periods below 1) grow.
double WindowTotal(const RoutineArgument& x, int64_t start, int64_t i, bool counting, RunningTotal& running) {
    if (start <= 0) return running.Through(i);
    return ScanWindow(WindowAccumulator(counting), x.Elements(), x.Count(), start, i);
}

CalcValue WindowSum(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, bool counting) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& first = pair.first;
    RoutineArgument& second = pair.second;
    if (first.HasSeries() && second.HasSeries()) {
        RunningTotal running(WindowAccumulator(counting), first.Elements(), first.Count());
        for (int32_t i = FirstValidIndex(second.Elements(), second.Count()); i < series->count; ++i) {
            double period = second.At(i);
            int64_t n = IsInvalidValue(period) ? 0 : TruncateToInt64(period);
            int64_t start = WindowStart(i, n);
            if (start < 0) {
                if (counting) series->elements[i].value = 0.0;
                continue;
            }
            series->elements[i].value = WindowTotal(first, start, i, counting, running);
        }
        return CalcValue(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    int64_t n = TruncateToInt64(roles.period);
    int64_t from = FirstValidIndex(roles.data->Elements(), roles.data->Count()) + (n > 1 ? n : 1) - 1;
    RunningTotal running(WindowAccumulator(counting), roles.data->Elements(), roles.data->Count());
    for (int64_t i = from; i < roles.data->Count(); ++i)
        series->elements[i].value = WindowTotal(*roles.data, WindowStart(i, n), i, counting, running);
    return CalcValue(kSeriesMarker);
}

// The number of valid bars, counted back from bar i, whose sum first reaches the level.
double BarsToReach(const RoutineArgument& x, int32_t i, double level) {
    const CalcValue* xs = x.Elements();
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

}  // namespace

CalcValue SumRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return WindowSum(f, a, s, st, false); }
CalcValue CountRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return WindowSum(f, a, s, st, true); }

CalcValue SumBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& first = pair.first;
    RoutineArgument& second = pair.second;
    if (first.HasSeries() && second.HasSeries()) {
        for (int32_t i = 0; i < first.Count(); ++i) {
            double level = second.At(i);
            if (!IsInvalidValue(level)) series->elements[i].value = BarsToReach(first, i, level);
        }
        return CalcValue(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    for (int32_t i = FirstValidIndex(roles.data->Elements(), roles.data->Count()); i < roles.data->Count(); ++i)
        series->elements[i].value = BarsToReach(*roles.data, i, roles.period);
    return CalcValue(kSeriesMarker);
}
