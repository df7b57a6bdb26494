/*
 * Turns price and volume series into per-bar signals, mostly 1 or 0. Each routine lets an
 * IndicatorCall check the call, loads its series, fills an output that starts out invalid, and
 * hands it to Finish. A bar skipped for missing data therefore stays invalid instead of becoming
 * 0. The routines share no state with one another; the two helpers below serve the five-bar
 * averages of one routine and the thinning of turning points in another.
 */
#include "formula/functions/SignalIndicators.h"
#include <algorithm>
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"

namespace {

double Flag(bool condition) { return condition ? 1.0 : 0.0; }

// From bar 4 on: the valid values of the last five bars times 0.2; invalid where x[i] is.
Bars FiveBarMean(const Bars& x) {
    // The factor stays 0.2 when earlier bars are missing: four valid bars of 10 and one gap give
    // 8, not 10.
    Bars out(x.size(), kInvalidValue);
    for (size_t i = 4; i < x.size(); ++i) {
        if (!IsValidBar(x[i])) continue;
        double sum = 0;
        for (size_t j = i - 4; j <= i; ++j)
            if (IsValidBar(x[j])) sum += x[j];
        out[i] = sum * 0.2;
    }
    return out;
}

// Keeps the first 1 of a run and clears the next w bars after it; everything else becomes 0.
// With w of 0 the valid values pass as they are.
Bars Thin(const Bars& x, int64_t w) {
    // For w of 2, the input 1 1 1 1 1 becomes 1 0 0 1 0: bar 0 is kept, bars 1 and 2 are cleared
    // and skipped, and bar 3 counts as a new start. With w above 0 an invalid bar is not 1 either,
    // so it comes out as 0.
    Bars out(x.size(), kInvalidValue);
    const int64_t n = static_cast<int64_t>(x.size());
    for (int64_t j = 0; j < n; ++j) {
        if (w == 0) {
            out[j] = x[j];
            continue;
        }
        if (x[j] != 1.0) {
            out[j] = 0;
            continue;
        }
        out[j] = 1;
        for (int64_t q = j + 1; q <= j + w && q < n; ++q) out[q] = 0;
        j += w;
    }
    return out;
}

}  // namespace

CalcValue ZmtkacRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars amount, volume, low, close;
    if (!call.ok() || !call.Load(kSeriesAmount, &amount) || !call.Load(kSeriesVolume, &volume) ||
        !call.Load(kSeriesLow, &low) || !call.Load(kSeriesClose, &close))
        return IndicatorInvalid();
    const Bars mc = FiveBarMean(close), mv = FiveBarMean(volume);
    Bars out(close.size(), kInvalidValue);
    // Starts at 4 because FiveBarMean leaves the bars before it invalid; this also keeps close[i -
    // 1] in range. The signal needs all four conditions at once: the scaled average price and the
    // scaled mean close above the low, a close more than 1.2 percent up, and volume under 1.5
    // times its mean.
    for (size_t i = 4; i < close.size(); ++i) {
        // A zero volume has no average price; a missing earlier close no rise.
        if (!IsValidBar(amount[i]) || !IsValidBar(volume[i]) || !IsValidBar(low[i]) || volume[i] == 0) continue;
        if (!IsValidBar(close[i]) || !IsValidBar(close[i - 1]) || !IsValidBar(mc[i]) || !IsValidBar(mv[i])) continue;
        const double a1 = Flag(amount[i] / volume[i] * 10 * 0.9 > low[i]);
        const double a2 = Flag(close[i - 1] * 1.012 < close[i]);
        const double b3 = Flag(mc[i] * 0.921 > low[i]), b4 = Flag(mv[i] * 1.5 > volume[i]);
        out[i] = Flag(a1 == 1.0 && a2 == 1.0 && b3 == 1.0 && b4 == 1.0);
    }
    return call.Finish(out);
}

CalcValue ZmtkaeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const size_t n = close.size();
    Bars f1(n, kInvalidValue), f2(n, kInvalidValue), out(n, kInvalidValue);
    bool seeded = false;
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = close[i];
        if (!IsValidBar(x)) continue;
        // The first valid close seeds both averages; later ones weigh 1/2 in s1 and 1/11 in s2.
        // Closes 10, 8, 12 give s1 of 10, 9, 10.5 and s2 of 10, about 9.82, about 10.02, so bar 2
        // is an upward cross. A missing close leaves both averages as they were.
        s1 = seeded ? (s1 + x) * 2 * 0.25 : x;
        s2 = seeded ? (2 * x + 20 * s2) * 0.045454545454545456 : x;
        seeded = true;
        f1[i] = s1, f2[i] = s2;
    }
    // f1 and f2 are missing at the same bars, so after a gap the strict comparison of two equal
    // markers fails and the bar gets 0.
    for (size_t i = 1; i < n; ++i)
        if (IsValidBar(f1[i]) && IsValidBar(f2[i])) out[i] = Flag(f1[i] >= f2[i] && f1[i - 1] < f2[i - 1]);
    return call.Finish(out);
}

CalcValue ZmtkahRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const double mode = call.Arg(0);
    Bars out(close.size(), kInvalidValue);
    // The mode is part of the loop condition: with anything but 1 or 2 the loop never runs and the
    // whole output stays invalid.
    for (size_t i = 2; i < close.size() && (mode == 1.0 || mode == 2.0); ++i) {
        if (!IsValidBar(close[i])) continue;
        const double c = close[i], a = close[i - 1], b = close[i - 2];
        out[i] = mode == 1.0 ? Flag(c > a && c > b) : Flag(c < a && c < b);
    }
    return call.Finish(out);
}

CalcValue ZmtkaqRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    Bars open, close;
    if (!call.ok() || !call.Load(kSeriesOpen, &open) || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int64_t mode = call.TruncArg(0);
    Bars out(close.size(), kInvalidValue);
    for (size_t i = 1; i < close.size(); ++i) {
        // Missing prices give no signal rather than one of the invalid marker.
        if (!IsValidBar(close[i]) || !IsValidBar(close[i - 1])) continue;
        // Mode 1 flags a close more than 2.5 percent above the one before. Mode 2 answers a price
        // instead of a flag: the earlier close when a rising bar is followed by a falling one,
        // else 0. Other modes leave every bar invalid.
        if (mode == 1) out[i] = Flag(close[i - 1] * 1.025 < close[i]);
        if (mode == 2 && IsValidBar(open[i]) && IsValidBar(open[i - 1]))
            out[i] = close[i] < open[i] && close[i - 1] > open[i - 1] ? close[i - 1] : 0.0;
    }
    return call.Finish(out);
}

CalcValue ZmtkazRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 3);
    if (!call.ok()) return IndicatorInvalid();
    // Capping w at the bar count bounds the window length 2 * w + 1 used below.
    const int64_t w = std::min<int64_t>(call.HalfArg(0), call.bars()), s = call.TruncArg(1), k = call.TruncArg(2);
    if (w < 0 || s < 0 || k < 0) return IndicatorInvalid();
    const uint16_t key = s == 1 ? kSeriesOpen : s == 2 ? kSeriesHigh : s == 3 ? kSeriesLow : kSeriesClose;
    Bars p;
    if (!call.Load(key, &p)) return IndicatorInvalid();
    const int64_t n = static_cast<int64_t>(p.size());
    const Bars x = k == 1 ? WindowHigh(p, 2 * w + 1) : WindowLow(p, 2 * w + 1);
    Bars y(p.size(), kInvalidValue), u(p.size(), kInvalidValue);
    // The window of 2 * w + 1 bars ending at j is centred on j - w, so the test asks whether that
    // centre is the extreme. A turning point is thus known only w bars after it happened.
    for (int64_t j = w; j < n; ++j)
        if (IsValidBar(x[j])) y[j] = Flag(p[j - w] == x[j]);
    const Bars z = Thin(y, w);
    for (int64_t j = 0; j < n; ++j) {
        if (!IsValidBar(z[j])) continue;
        if (z[j] == 0) {
            u[j] = 0;
            continue;
        }
        // Carries the mark back to the turning point; the final Thin then keeps only the first bar
        // of the run. With w of 2, k of 1 and prices 1 2 5 3 2, y is 1 at bar 4, u is 1 at bars 2
        // to 4, and the result marks bar 2. A mark therefore depends on later bars.
        for (int64_t q = std::max<int64_t>(0, j - w); q <= j; ++q)
            if (IsValidBar(z[q])) u[q] = 1;
    }
    return call.Finish(Thin(u, w));
}
