/*
 * Turns one price series into one indicator series per routine. Each routine opens an
 * IndicatorCall with its number of parameters, reads and checks them, loads its prices into a Bars
 * vector and hands a second vector of the same length to Finish. The MACD routine differs: it
 * writes straight into the call's output and returns the marker itself. Two outcomes must be kept
 * apart: IndicatorInvalid ends the whole call, while a bar without a result just keeps the
 * kInvalidValue its vector was filled with.
 */
#include "formula/functions/MeanExtremeIndicators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"
#include "formula/functions/IndicatorChains.h"

namespace {

// A fixed-form exponential stage: the first valid value seeds it, step(state, x) follows.
template <class F>
Bars FixedStage(const Bars& x, F step) {
    Bars out(x.size(), kInvalidValue);
    bool seeded = false;
    double s = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // A gap neither resets nor moves the state: the bar stays invalid and the next valid value
        // continues from the average before the gap.
        if (!IsValidBar(x[i])) continue;
        s = seeded ? step(s, x[i]) : x[i];
        seeded = true;
        out[i] = s;
    }
    return out;
}

CalcValue MeanExtreme(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, bool high) {
    IndicatorCall call(formula, args, series, status, 2);
    if (!call.ok()) return IndicatorInvalid();
    const int32_t n = call.bars();
    // The caps keep huge periods within the data. With h at n + 1 the first mean would fall on bar
    // n, past the last bar, so every bar comes out invalid.
    const int64_t h = std::min<int64_t>(call.HalfArg(0), n + 1), l = std::min<int64_t>(call.HalfArg(1), n);
    Bars price;
    if (h < 0 || l < 0 || !call.Load(high ? kSeriesHigh : kSeriesLow, &price)) return IndicatorInvalid();
    // A mean of no bars has no value: nothing before bar 0 is read or written.
    if (h == 0 || l == 0) return call.Finish(Bars(price.size(), kInvalidValue));
    // The extremes of the means from the first mean on: no window reaches before it.
    return call.Finish(WindowExtremeFrom(TrailingMean(price, h, h - 1), h - 1, l, high));
}

}  // namespace

CalcValue ZmtkalRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return MeanExtreme(formula, args, series, status, true);
}

CalcValue ZmtkamRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return MeanExtreme(formula, args, series, status, false);
}

// The first argument selects the reading of the average and the second its unit. A mode of 0 or
// above 4 is no failure: it yields a series of invalid bars.
CalcValue ZmtkanRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 2);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t mode = call.TruncArg(0), unit = call.TruncArg(1);
    Bars close;
    if (mode < 0 || unit < 0 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    // The weights 13/15 and 2/15 are those of a 14-bar exponential average: a state of 10 and a
    // close of 25 give (130 + 50) / 15 = 12.
    const Bars e = FixedStage(close, [](double s, double x) { return (13 * s + 2 * x) * 0.06666666666666667; });
    Bars out(close.size(), kInvalidValue);
    for (size_t i = 0; i < close.size(); ++i) {
        if (mode == 1) out[i] = e[i];
        // Modes 2 to 4 need the average one bar back, so bar 0 and a bar after a gap get nothing
        // from them.
        if (i == 0 || !IsValidBar(e[i - 1])) continue;
        // An average of 10 followed by 10.5 gives 5 with unit 1 and 0.05 otherwise.
        if (mode == 2 && IsValidBar(e[i])) out[i] = Checked((e[i] - e[i - 1]) / e[i - 1] * (unit == 1 ? 100 : 1));
        if (mode == 3) out[i] = e[i - 1];
        if (mode == 4 && IsValidBar(close[i]))
            out[i] = Checked((unit == 1 ? 0 : close[i]) + (close[i] - e[i - 1]) / e[i - 1] * 100);
    }
    return call.Finish(out);
}

// The argument is the number of smoothing stages, 1 to 5; any other number finishes with every bar
// invalid.
CalcValue ZmtkapRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int64_t k = call.TruncArg(0);
    Bars level(close.size(), kInvalidValue);
    if (k >= 1 && k <= 5) {
        level = FixedStage(close, [](double s, double x) { return (2 * x + 12 * s) * 0.07142857142857142; });
        // Each further stage averages its state with the new value, half and half, and is seeded
        // by the first valid value of the stage before. With k = 3 this runs twice.
        for (int64_t stage = 1; stage < k; ++stage)
            level = FixedStage(level, [](double s, double x) { return (s + x) * 2 * 0.25; });
    }
    return call.Finish(level);
}

CalcValue ZmtkarRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 4);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t a = call.HalfArg(0), b = call.HalfArg(1), c = call.HalfArg(2), s = call.TruncArg(3);
    Bars close;
    if (a <= 0 || b <= 0 || c <= 0 || s <= 0 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    // Past the last stage every bar is invalid.
    const int stage = s <= 3 ? static_cast<int>(s) : 0;
    // Without an output nothing is written, yet the marker is still returned.
    if (CalcValue* out = call.Output())
        WriteMacdStage(close, {static_cast<double>(a), static_cast<double>(b), static_cast<double>(c), stage}, out);
    return IndicatorMarker();
}

CalcValue ZmtkavRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t u = call.TruncArg(0);
    Bars close;
    if (u <= 0 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    // Above 5 the result is sized before the call fails; at 0 or below it fails without that.
    if (u > 5) {
        call.SizeResult();
        return IndicatorInvalid();
    }
    const int64_t a = u <= 3 ? 17 : u == 4 ? 18 : 89, n = static_cast<int64_t>(close.size());
    const Bars m = TrailingMean(close, a, a - 1);
    Bars out(close.size(), kInvalidValue);
    // The first mean stands at bar a - 1. Variants 1 to 3 look two bars back, so they start at a +
    // 1: bar 18 reads m[16]. Variant 4 starts at bar 17, which leaves room for its six closes.
    for (int64_t i = u == 4 ? a - 1 : a + 1; i < n; ++i) {
        if (!IsValidBar(m[i])) continue;
        if (u == 5) {
            out[i] = m[i];
        } else if (u == 4) {
            if (!IsValidBar(close[i])) continue;
            double sum = 0;
            for (int64_t j = i - 5; j <= i; ++j)
                if (IsValidBar(close[j])) sum += close[j];
            // Three times the six-bar mean less twice the 18-bar mean: 12 and 11 give 36 - 22 =
            // 14.
            out[i] = 3 * (sum * 0.16666666666666666) - 2 * m[i];
        } else if (IsValidBar(m[i - 2])) {
            const double rise = m[i] - m[i - 2];
            // With a mean of 10 that was 12 two bars ago the rise is -2: variant 1 gives 12,
            // variant 2 gives 8 and variant 3, which ignores falls, gives 10.
            out[i] = u == 1 ? m[i] + std::fabs(rise) : u == 2 ? m[i] + rise : std::max(m[i], m[i] + rise);
        }
    }
    return call.Finish(out);
}
