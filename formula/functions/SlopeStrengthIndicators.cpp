/*
 * Computes slope angles, relative strength and an amount ratio from the loaded series. Slope and
 * Strength hold the work shared by two routines each, which pass in only the angle formula or the
 * series key; the remaining two routines run their own loops. Outputs start out invalid, and a bar
 * is written only when its inputs are valid and its divisor is not zero. Each path ends by giving
 * the output to Finish.
 */
#include "formula/functions/SlopeStrengthIndicators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"

namespace {

// The smoothed close of the slope angles: from its first valid bar + b - 1 on the b-bar trailing
// mean, or the close itself for b of 1 or less.
Bars SlopeBase(const Bars& close, int64_t b) {
    // The first full window of b valid bars can end no earlier than first + b - 1, so the mean
    // starts there; Slope relies on the same offset.
    const int64_t first = FirstValidBar(close);
    if (b > 1) return TrailingMean(close, b, first + b - 1);
    Bars t(close.size(), kInvalidValue);
    for (size_t i = static_cast<size_t>(first); i < close.size(); ++i) t[i] = close[i];
    return t;
}

// The angle of the change from bar k - 1 to bar k, from bar start on; f gives it from both bars.
template <class F>
CalcValue Slope(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, F f) {
    IndicatorCall call(formula, args, series, status, 1);
    if (!call.ok()) return IndicatorInvalid();
    // The cap at one more than the bar count keeps first + b small however large the argument is.
    int64_t b = std::min<int64_t>(call.HalfArg(0), call.bars() + 1);
    Bars close;
    if (b < 0 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const Bars t = SlopeBase(close, b);
    // Raised to 1 only after SlopeBase has seen the original value. With b of 0 the loop below
    // would start at the first valid bar and read the bar before it, which is index -1 when the
    // series is valid from bar 0.
    b = std::max<int64_t>(b, 1);
    Bars out(close.size(), kInvalidValue);
    // The first smoothed bar is first + b - 1, so the first pair ends at first + b: with first 0
    // and b of 5, t starts at bar 4 and the angles at bar 5.
    for (int64_t k = FirstValidBar(close) + b; k < static_cast<int64_t>(close.size()); ++k)
        // The earlier bar is missing as often as the later one.
        if (IsValidBar(t[k]) && IsValidBar(t[k - 1])) out[k] = Checked(f(t[k], t[k - 1]));
    return call.Finish(out);
}

// Relative strength over the given price: the smoothed rises over the smoothed moves.
CalcValue Strength(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, uint16_t key) {
    IndicatorCall call(formula, args, series, status, 1);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t m = call.HalfArg(0);
    Bars price;
    if (m <= 0 || !call.Load(key, &price)) return IndicatorInvalid();
    const size_t n = price.size();
    Bars up(n, kInvalidValue), move(n, kInvalidValue), out(n, kInvalidValue);
    // Prices 10, 12, 11 give rises of 2 and 0 and moves of 2 and 1. Bar 0 has no earlier price and
    // stays invalid, as does a bar next to a gap.
    for (size_t i = 1; i < n; ++i) {
        if (!IsValidBar(price[i]) || !IsValidBar(price[i - 1])) continue;
        const double d = price[i] - price[i - 1];
        up[i] = d > 0 ? d : 0;
        move[i] = std::fabs(d);
    }
    const double md = static_cast<double>(m);
    const Bars su = WeightedSmooth(up, md, 1), sa = WeightedSmooth(move, md, 1);
    // A smoothed move of zero, as in a flat series, has no ratio, so the bar stays invalid.
    for (size_t i = 1; i < n; ++i)
        if (IsValidBar(su[i]) && IsValidBar(sa[i]) && sa[i] != 0) out[i] = Checked(su[i] / sa[i] * 100);
    return call.Finish(out);
}

}  // namespace

CalcValue ZmtkzRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    // Uses the absolute change, so the angle depends on the price level: a rise of 1 gives about
    // 24.67 whether from 10 or from 1000.
    return Slope(formula, args, series, status, [](double now, double before) { return std::atan(now - before) * 31.416; });
}

CalcValue ZmtkawRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    // Uses the percentage change, so price levels compare: from 100 to 101 is 1 percent and gives
    // about 45. A zero earlier value has no percentage and yields the invalid value.
    return Slope(formula, args, series, status, [](double now, double before) {
        return before != 0 ? std::atan((now / before - 1) * 100) * 57.29564553093965 : kInvalidValue;
    });
}

CalcValue ZmtkaaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars high, low, close;
    if (!call.ok() || !call.Load(kSeriesHigh, &high) || !call.Load(kSeriesLow, &low) || !call.Load(kSeriesClose, &close))
        return IndicatorInvalid();
    const size_t n = close.size();
    Bars e(n, kInvalidValue), out(n, kInvalidValue);
    bool seeded = false;
    double state = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!IsValidBar(high[i]) || !IsValidBar(low[i]) || !IsValidBar(close[i])) continue;
        const double p = (high[i] + low[i] + close[i]) * 0.3333333333333333;
        // The new typical price weighs 1/7 and the old state 6/7: a state of 10 and a price of 17
        // give (34 + 120) / 14 = 11. Bars with a missing price leave the state unchanged.
        state = seeded ? (2 * p + 12 * state) * 0.07142857142857142 : p;
        seeded = true;
        e[i] = state;
    }
    for (size_t i = 2; i < n; ++i)
        if (IsValidBar(e[i]) && IsValidBar(e[i - 1])) out[i] = Checked(std::atan(e[i] - e[i - 1]) * 31.416);
    return call.Finish(out);
}

CalcValue ZmtkadRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return Strength(formula, args, series, status, kSeriesClose);
}

CalcValue ZmtkaoRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return Strength(formula, args, series, status, kSeriesLow);
}

CalcValue ZmtkajRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars amount, volume;
    if (!call.ok() || !call.Load(kSeriesAmount, &amount) || !call.Load(kSeriesVolume, &volume))
        return IndicatorInvalid();
    Bars out(amount.size(), kInvalidValue);
    for (size_t i = 0; i < amount.size(); ++i) {
        if (!IsValidBar(amount[i]) || !IsValidBar(volume[i]) || amount[i] == 0 || volume[i] == 0) continue;
        double t = 0;
        // Sums up to seven bars; the test keeps the unsigned index from wrapping below bar 0, so
        // early bars use fewer. With amount 1000 and volume 100 throughout, the sum 7000 over 0.1,
        // times 0.01, gives 700.
        for (size_t j = i >= 6 ? i - 6 : 0; j <= i; ++j)
            if (IsValidBar(amount[j])) t += amount[j];
        if (t != 0) out[i] = Checked(t / (amount[i] / volume[i] * 0.01) * 0.01);
    }
    return call.Finish(out);
}
