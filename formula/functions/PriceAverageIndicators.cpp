/*
 * Builds indicators from the open, high, low and close of each bar, with fixed windows and weights
 * and no parameters. A routine loads the prices into an Ohlc, reduces each bar to one weighted
 * price, may smooth that or take window extremes of it, and passes the result to Finish. The pivot
 * routines share one template and differ in their first bar and the formula they hand it. An
 * invalid price makes its own bar's combined price invalid, and the later steps skip such bars in
 * their sums and searches.
 */
#include "formula/functions/PriceAverageIndicators.h"
#include <algorithm>
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"

namespace {

// One vector per price, indexed by the same bar number; the loops take their length from close or
// from a series derived from it.
struct Ohlc {
    Bars open, high, low, close;
};

// With needOpen false, open stays empty and must not be indexed. Loading stops at the first series
// that fails.
bool LoadOhlc(const IndicatorCall& call, Ohlc* p, bool needOpen) {
    return (!needOpen || call.Load(kSeriesOpen, &p->open)) && call.Load(kSeriesHigh, &p->high) &&
           call.Load(kSeriesLow, &p->low) && call.Load(kSeriesClose, &p->close);
}

bool AllValid(std::initializer_list<double> values) {
    for (double v : values)
        if (!IsValidBar(v)) return false;
    return true;
}

Bars FourPrice(const Ohlc& p) {
    Bars out(p.close.size(), kInvalidValue);
    for (size_t i = 0; i < out.size(); ++i)
        if (AllValid({p.open[i], p.high[i], p.low[i], p.close[i]}))
            out[i] = (p.open[i] + p.high[i] + p.low[i] + p.close[i]) * 0.25;
    return out;
}

// From bar from on: the valid values of the last from + 1 bars times the factor; invalid where
// x[i] is.
Bars ShortMean(const Bars& x, int32_t from, double factor) {
    // The factor has to be 1 / (from + 1), since it is not adjusted for invalid bars: with from =
    // 4 and 0.2, four valid values of 10 and one gap give 8.
    Bars out(x.size(), kInvalidValue);
    // Starting at from keeps i - from at 0 or above.
    for (int32_t i = from; i < static_cast<int32_t>(x.size()); ++i) {
        if (!IsValidBar(x[i])) continue;
        double sum = 0;
        for (int32_t j = i - from; j <= i; ++j)
            if (IsValidBar(x[j])) sum += x[j];
        out[i] = sum * factor;
    }
    return out;
}

Bars TypicalPrice(const Ohlc& p) {
    Bars out(p.close.size(), kInvalidValue);
    for (size_t i = 0; i < out.size(); ++i)
        if (AllValid({p.high[i], p.low[i], p.close[i]}))
            out[i] = (p.high[i] + p.low[i] + p.close[i]) * 0.3333333333333333;
    return out;
}

// Calls f(p, tp, i) for the bars from the given one on whose typical price is valid. So f can use
// that bar's high, low and close unchecked, but must check values of other bars itself, and must
// not touch the open, which is not loaded.
template <class F>
CalcValue Pivot(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, int32_t from, F f) {
    IndicatorCall call(formula, args, series, status, 0);
    Ohlc p;
    if (!call.ok() || !LoadOhlc(call, &p, false)) return IndicatorInvalid();
    const Bars tp = TypicalPrice(p);
    Bars out(tp.size(), kInvalidValue);
    for (int32_t i = from; i < static_cast<int32_t>(tp.size()); ++i)
        if (IsValidBar(tp[i])) out[i] = f(p, tp[i], i);
    return call.Finish(out);
}

// The previous bar's range; invalid when its high or low is.
double PreviousRange(const Ohlc& p, int32_t i) {
    // Needs i >= 1, which is why the routines using it start their pivot at bar 1.
    const double h = p.high[i - 1], l = p.low[i - 1];
    return IsValidBar(h) && IsValidBar(l) ? h - l : kInvalidValue;
}

// A linearly weighted mean over eight bars of a price in which the close counts three times: 10,
// 12, 8 and a close of 10 give (30 + 30) / 6 = 10. The first seven bars have no value.
Bars WeightedEight(const Ohlc& p) {
    const size_t n = p.close.size();
    Bars w(n, kInvalidValue), out(n, kInvalidValue);
    for (size_t i = 0; i < n; ++i)
        if (AllValid({p.open[i], p.high[i], p.low[i], p.close[i]}))
            w[i] = (p.open[i] + p.high[i] + p.low[i] + 3 * p.close[i]) * 0.16666666666666666;
    for (size_t k = 7; k < n; ++k) {
        double sum = 0, total = 0;
        // Weights run from 1 for the oldest bar to 8 for the newest. The total gathers only the
        // weights of valid bars, so a gap does not pull the mean down: 36 for a full window, 28
        // when the newest bar is missing.
        for (size_t j = k - 7, weight = 1; j <= k; ++j, ++weight)
            if (IsValidBar(w[j])) sum += static_cast<double>(weight) * w[j], total += static_cast<double>(weight);
        if (total > 0) out[k] = sum / total;
    }
    return out;
}

// Both ends are included. The search starts from kInvalidValue and relies on it comparing above
// real prices; a range with no valid bar returns it unchanged.
double LowestOf(const Bars& x, size_t from, size_t to) {
    double best = kInvalidValue;
    for (size_t j = from; j <= to; ++j)
        if (IsValidBar(x[j]) && x[j] < best) best = x[j];
    return best;
}

}  // namespace

// The highest five-bar mean of the four-price average over 58 bars. The 4 appears twice because
// the first mean stands at bar 4 and the extremes must start there too.
CalcValue ZmtkqRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Ohlc p;
    if (!call.ok() || !LoadOhlc(call, &p, true)) return IndicatorInvalid();
    return call.Finish(WindowExtremeFrom(ShortMean(FourPrice(p), 4, 0.2), 4, 58, true));
}

// The lowest six-bar mean over 88 bars, starting at bar 5 for the same reason.
CalcValue ZmtkrRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Ohlc p;
    if (!call.ok() || !LoadOhlc(call, &p, true)) return IndicatorInvalid();
    return call.Finish(WindowExtremeFrom(ShortMean(FourPrice(p), 5, 0.16666666666666666), 5, 88, false));
}

// A high of 12, low of 9 and close of 12 give a typical price of 11 and a result of 22 - 9 = 13.
CalcValue ZmtktRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return Pivot(formula, args, series, status, 0,
                 [](const Ohlc& p, double tp, int32_t i) { return tp * 2 - p.low[i]; });
}

CalcValue ZmtkuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return Pivot(formula, args, series, status, 1, [](const Ohlc& p, double tp, int32_t i) {
        // The previous bar may be invalid although this one is not, so its range is checked before
        // use.
        const double r = PreviousRange(p, i);
        return IsValidBar(r) ? tp + r : kInvalidValue;
    });
}

CalcValue ZmtkvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return Pivot(formula, args, series, status, 0,
                 [](const Ohlc& p, double tp, int32_t i) { return tp * 2 - p.high[i]; });
}

CalcValue ZmtkwRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return Pivot(formula, args, series, status, 1, [](const Ohlc& p, double tp, int32_t i) {
        const double r = PreviousRange(p, i);
        return IsValidBar(r) ? tp - r : kInvalidValue;
    });
}

CalcValue ZmtkafRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Ohlc p;
    if (!call.ok() || !LoadOhlc(call, &p, true)) return IndicatorInvalid();
    return call.Finish(WeightedEight(p));
}

CalcValue ZmtkagRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Ohlc p;
    if (!call.ok() || !LoadOhlc(call, &p, true)) return IndicatorInvalid();
    const Bars x = WeightedEight(p);
    Bars out(x.size(), kInvalidValue);
    for (size_t i = 7; i < x.size(); ++i) {
        if (!IsValidBar(x[i])) continue;
        // Averages the lowest values of the last two, four and six bars. Bar i is valid and lies
        // in all three windows, so no search comes back empty. For 10, 11, 12, 14, 13, 15 the lows
        // are 13, 12 and 10, giving about 11.67. At bar 7 the earlier values are invalid, so the
        // result is about x[7] itself.
        out[i] = (LowestOf(x, i - 1, i) + LowestOf(x, i - 3, i) + LowestOf(x, i - 5, i)) * 0.3333333333333333;
    }
    return call.Finish(out);
}

// The high counts three times and the close twice, seven parts in all: open 10, low 9, high 12 and
// close 11 give 77 / 7 = 11.
CalcValue ZmtkaiRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Ohlc p;
    if (!call.ok() || !LoadOhlc(call, &p, true)) return IndicatorInvalid();
    Bars out(p.close.size(), kInvalidValue);
    for (size_t i = 0; i < out.size(); ++i)
        if (AllValid({p.open[i], p.high[i], p.low[i], p.close[i]}))
            out[i] = (p.open[i] + p.low[i] + 3 * p.high[i] + 2 * p.close[i]) * 0.14285714285714285;
    return call.Finish(out);
}
