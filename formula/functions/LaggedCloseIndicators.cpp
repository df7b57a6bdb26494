/*
 * Computes indicators that compare a bar's prices with those of earlier bars. Each routine builds
 * an IndicatorCall, gives up with the invalid value when that or a price series is missing, and
 * leaves bars without enough valid input invalid. Five of them share ChangeRatio and differ only
 * in the function they pass to it. Results go out through Finish, except in ZmtkaRoutine, which
 * writes the series itself because it also keeps its running value there.
 */
#include "formula/functions/LaggedCloseIndicators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"

namespace {

// Lag lengths past the series reach no bar either way.
int64_t ClampLag(int64_t lag, int32_t n) { return std::clamp<int64_t>(lag, -static_cast<int64_t>(n) - 1, n + 1); }

// The change-ratio family: f(C[i], C[i - 5]) from bar 5 on, only with more than 5 bars.
template <class F>
CalcValue ChangeRatio(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, F f) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int32_t n = call.bars();
    Bars out(static_cast<size_t>(n), kInvalidValue);
    for (int32_t i = 5; n > 5 && i < n; ++i) {
        // An invalid close gives no ratio rather than one of the invalid marker; a zero close
        // none at all (the arc tangent would hide the infinite ratio).
        if (!IsValidBar(close[i]) || !IsValidBar(close[i - 5]) || close[i] == 0) continue;
        // The divisor is the later close, and y is x with its sign turned: a close going from 8 to
        // 10 gives x = 0.2 and y = -0.2.
        const double x = (close[i] - close[i - 5]) / close[i], y = (close[i - 5] - close[i]) / close[i];
        out[i] = Checked(f(x, y));
    }
    return call.Finish(out);
}

}  // namespace

// Takes the mean of the last a closes, then smooths those means exponentially with period t; both
// lengths are half-lengths of the arguments.
CalcValue ZmtkaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 2);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int32_t n = call.bars();
    // The cap of n + 1 puts the first mean past the last bar, so an overlong window gives no
    // values and the loop index stays small.
    const int64_t a = std::min<int64_t>(call.HalfArg(0), n + 1);
    const double t = static_cast<double>(call.HalfArg(1));
    const int32_t first = FirstValidBar(close);
    Bars mean(static_cast<size_t>(n), kInvalidValue);
    // The first window starts at the first valid close: with first = 2 and a = 4 it covers bars 2
    // to 5, so the means begin at bar 5. For a of 1 or less they begin at first and are the closes
    // themselves.
    for (int64_t i = std::max<int64_t>(first + a - 1, first); i < n; ++i) {
        if (a <= 1) {
            mean[i] = close[i];
            continue;
        }
        double sum = 0;
        bool any = false;
        for (int64_t j = i - a + 1; j <= i; ++j)
            if (IsValidBar(close[j])) sum += close[j], any = true;
        // Missing closes add nothing, but the divisor stays a: closes of 10, 10 and 10 with one
        // missing give 7.5. Unlike TrailingMean, a bar whose own close is invalid still gets a
        // mean.
        if (any) mean[i] = Checked(sum / static_cast<double>(a));
    }
    if (!call.SizeForWriting()) return IndicatorMarker();
    // The running value is kept where the caller can read it after the call.
    series->current.value = kInvalidValue;
    bool seeded = false;
    // The array is taken only after SizeForWriting has sized it.
    CalcValue* out = series->elements;
    for (int32_t i = 0; i < n; ++i) {
        out[i].value = kInvalidValue;
        if (!IsValidBar(mean[i])) continue;
        const double s = series->current.value;
        // The first mean seeds the running value; later ones weigh 2 / (t + 1). With t = 3, a
        // value of 10 and a mean of 12 give (2 * 10 + 2 * 12) / 4 = 11. A bar without a mean is
        // skipped above and leaves the value as it was.
        series->current.value = seeded ? ((t - 1) * s + 2 * mean[i]) / (t + 1) : mean[i];
        seeded = true;
        out[i].value = Checked(series->current.value);
    }
    return IndicatorMarker();
}

// The close g bars back minus the close k bars back: arguments 3 and 11 give g = 1 and k = 5, so
// bar 5 holds close[4] - close[0].
CalcValue ZmtkcRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 2);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int32_t n = call.bars();
    const int64_t g = ClampLag(call.HalfArg(0), n), k = ClampLag(call.HalfArg(1), n);
    Bars out(static_cast<size_t>(n), kInvalidValue);
    // Starting at the larger lag keeps both indexes from falling below 0; the 0 covers two
    // negative lags.
    for (int64_t i = std::max<int64_t>({g, k, 0}); i < n; ++i) {
        // A negative half-length reaches forward: bars whose lag lies past the end stay invalid.
        if (i - g >= n || i - k >= n) continue;
        if (!IsValidBar(close[i - g]) || !IsValidBar(close[i - k])) continue;
        out[i] = close[i - g] - close[i - k];
    }
    return call.Finish(out);
}

// The spread of three prices, the open and close o bars back and the close l bars back: 10, 12 and
// 9 give 3.
CalcValue ZmtkdRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 2);
    if (!call.ok()) return IndicatorInvalid();
    const int32_t n = call.bars();
    const int64_t o = ClampLag(call.HalfArg(0), n), l = ClampLag(call.HalfArg(1), n);
    // Negative lags are refused here, as the loop below has no check for an index past the last
    // bar.
    if (o < 0 || l < 0) return IndicatorInvalid();
    Bars open, close;
    if (!call.Load(kSeriesOpen, &open) || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    Bars out(static_cast<size_t>(n), kInvalidValue);
    for (int64_t i = std::max(o, l); i < n; ++i) {
        const double a = open[i - o], b = close[i - o], c = close[i - l];
        if (!IsValidBar(a) || !IsValidBar(b) || !IsValidBar(c)) continue;
        out[i] = std::max({a, b, c}) - std::min({a, b, c});
    }
    return call.Finish(out);
}

CalcValue ZmtkeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return ChangeRatio(formula, args, series, status, [](double x, double) { return 10 * x; });
}

CalcValue ZmtkfRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return ChangeRatio(formula, args, series, status, [](double x, double) { return std::sin(10 * x); });
}

// Only a rise gives a value; an unchanged or lower close leaves the bar invalid.
CalcValue ZmtkgRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return ChangeRatio(formula, args, series, status,
                       [](double x, double) { return 10 * x > 0 ? std::atan(10 * x) : kInvalidValue; });
}

// The two minus signs cancel, so the result follows the direction of the change: closes 8 then 10
// give y = -0.2 and a result of about 0.199.
CalcValue ZmtkhRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return ChangeRatio(formula, args, series, status, [](double, double y) { return -1 * std::sin(y); });
}

CalcValue ZmtkiRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return ChangeRatio(formula, args, series, status, [](double, double y) { return -1 * std::atan(y); });
}

// The percentage of the last 12 bars whose close is above the close three bars before it; an equal
// close does not count as up.
CalcValue ZmtkoRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int32_t n = call.bars();
    Bars up(static_cast<size_t>(n), kInvalidValue), out(static_cast<size_t>(n), kInvalidValue);
    for (int32_t i = 3; i < n; ++i)
        if (IsValidBar(close[i]) && IsValidBar(close[i - 3])) up[i] = close[i] > close[i - 3] ? 1.0 : 0.0;
    // up has its first value at bar 3, so bar 14 is the first with a full window, bars 3 to 14.
    // Nine ups among the 12 give 75.
    for (int32_t i = 14; i < n; ++i) {
        int count = 0;
        bool valid = true;
        for (int32_t j = i - 11; j <= i; ++j) {
            valid = valid && IsValidBar(up[j]);
            if (up[j] == 1.0) ++count;
        }
        // A window with a close missing has no share to give.
        if (valid) out[i] = count * 0.08333333333333333 * 100;
    }
    return call.Finish(out);
}
