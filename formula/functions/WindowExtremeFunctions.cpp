#include "formula/functions/WindowExtremeFunctions.h"
#include "formula/functions/GrowingWindow.h"
#include "formula/functions/RoutineArgumentPair.h"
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

void WriteBar(const ExtremeKind& kind, const RoutineArgument& x, int64_t i, double period, RunningScan& running,
              FormulaSeries* result) {
    int64_t start = WindowStart(kind, i, period);
    if (start < 0) return;
    // Windows from bar 0 (a period of 0 or less, HHV's and LLV's partial windows) grow.
    result->elements[i].value =
        start == 0 ? running.Through(i) : ScanWindow(ExtremeScan(kind), x.Elements(), x.Count(), start, i);
}

// HHV and LLV over a constant period: the window's extreme is kept with its bar and the window
// is scanned again only when that bar leaves it. A maximum (minimum) is exact whatever the order
// of comparison, so each value is that of the fresh scan.
void SlidingExtreme(const ExtremeKind& kind, const RoutineArgument& x, double period, FormulaSeries* result) {
    const CalcValue* xs = x.Elements();
    const int32_t count = x.Count();
    CalcValue* out = result->elements;
    const double startValue = kind.StartValue();
    RunningScan running(ExtremeScan(kind), xs, count);
    double best = startValue;
    int64_t bestBar = -1;  // -1: the window holds no candidate yet
    for (int32_t i = FirstValidIndex(xs, count); i < count; ++i) {
        const int64_t start = WindowStart(kind, i, period);
        if (start < 0) continue;
        if (start == 0) {
            out[i].value = running.Through(i);
            continue;
        }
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
        } else {
            const double v = xs[i].value;
            // An equal later value keeps the extreme in the window longer.
            if (v != startValue && (kind.Beats(v, best) || v == best)) {
                best = v;
                bestBar = i;
            }
        }
        out[i].value = best == startValue ? kInvalidValue : best;
    }
}

CalcValue WindowExtreme(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                        ExtremeKind kind) {
    RoutineArgumentPair pair(formula, args, series, status);
    if (!pair.ready) return CalcValue(pair.early);
    RoutineArgument& first = pair.first;
    RoutineArgument& second = pair.second;
    if (first.HasSeries() && second.HasSeries()) {
        RunningScan running(ExtremeScan(kind), first.Elements(), first.Count());
        for (int32_t i = 0; i < series->count && i < first.Count(); ++i) {
            double period = second.At(i);
            if (!IsInvalidValue(period)) WriteBar(kind, first, i, period, running, series);
        }
        return CalcValue(kSeriesMarker);
    }
    SeriesAndPeriod roles = ExchangeRoles(first, second);
    const RoutineArgument& x = *roles.data;
    if (!kind.distance) {
        SlidingExtreme(kind, x, roles.period, series);
        return CalcValue(kSeriesMarker);
    }
    RunningScan running(ExtremeScan(kind), x.Elements(), x.Count());
    for (int32_t i = FirstValidIndex(x.Elements(), x.Count()); i < x.Count(); ++i)
        WriteBar(kind, x, i, roles.period, running, series);
    return CalcValue(kSeriesMarker);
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
