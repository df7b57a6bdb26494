/*
 * Turns a formula's arguments and the high, low and close series into one stochastic line per
 * call. Each routine checks its call and loads the prices before it computes, and any failure on
 * the way answers IndicatorInvalid. The members with D-line arguments leave those steps to
 * ChainCall and must test its ok before using its prices. A plain stage goes straight to the
 * output through WriteChain, while a stage that still needs smoothing comes back from ChainStage
 * as Bars and leaves through Finish.
 */
#include "formula/functions/StochasticIndicators.h"
#include <algorithm>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"
#include "formula/functions/IndicatorChains.h"

namespace {

struct Prices {
    Bars high, low, close;
};

// Stops at the first series that fails to load, so after false some members of p may be filled and
// others not; callers drop p then.
bool LoadPrices(const IndicatorCall& call, Prices* p) {
    return call.Load(kSeriesHigh, &p->high) && call.Load(kSeriesLow, &p->low) && call.Load(kSeriesClose, &p->close);
}

// A window longer than the series is the whole series.
int64_t Window(int64_t len, int32_t n) { return std::min<int64_t>(len, n); }

// Both extremes use the same window, clipped to the bar count: f = 60 on 40 bars looks back over
// 40. The clip also keeps the value within the 32-bit count.
Bars Rsv(const Prices& p, int64_t f) {
    const int32_t n = static_cast<int32_t>(p.close.size());
    return RawStochastic(p.close, WindowHigh(p.high, Window(f, n)), WindowLow(p.low, Window(f, n)));
}

// Callers without a w or dn argument pass 1 in its place. Only f stays an integer; the other
// lengths are widened to double.
StochasticChain Chain(int64_t f, int64_t g, int64_t w, int64_t dn, int stage) {
    return {f, static_cast<double>(g), static_cast<double>(w), static_cast<double>(dn), stage};
}

// The chain's stage straight into the call's result.
CalcValue WriteChain(const IndicatorCall& call, const Prices& p, const StochasticChain& chain) {
    // With a null output nothing is computed, and the marker is returned all the same.
    if (CalcValue* out = call.Output()) WriteStochasticStage(p.close, p.high, p.low, chain, out);
    return IndicatorMarker();
}

Bars ChainStage(const Prices& p, const StochasticChain& chain) {
    return StochasticStage(p.close, p.high, p.low, chain);
}

// The members with the D-line arguments: F = hl(N1) 0 or more, G = hl(N2) and Dn = hl(N3) above 0,
// and with a fourth argument its half-length above 0.
struct ChainCall {
    IndicatorCall call;
    Prices prices;
    int64_t f = 0, g = 0, dn = 0, fourth = 0;
    bool ok = false;
    // ok turns true only on the last line, so each early return leaves the call refused. Prices
    // are loaded last, which spares the work when an argument is out of range.
    ChainCall(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, int count,
              bool halveFourth)
        : call(formula, args, series, status, count) {
        if (!call.ok()) return;
        f = call.HalfArg(0), g = call.HalfArg(1), dn = call.HalfArg(2);
        if (f < 0 || g <= 0 || dn <= 0) return;
        if (count > 3) {
            // The fourth argument is either a length, halved like the other three, or a number
            // taken as it stands, as ZmtkasRoutine needs for its stage.
            fourth = halveFourth ? call.HalfArg(3) : call.TruncArg(3);
            if (fourth <= 0) return;
        }
        ok = LoadPrices(call, &prices);
    }
};

}  // namespace

CalcValue ZmtkbRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 3);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t f = call.HalfArg(0), g = call.HalfArg(1), w = call.HalfArg(2);
    Prices p;
    if (f < 0 || g <= 0 || w <= 0 || !LoadPrices(call, &p)) return IndicatorInvalid();
    // The third argument is w here, not dn as in the ChainCall members; the chain is cut at stage
    // 2 with dn set to 1.
    return WriteChain(call, p, Chain(f, g, w, 1, 2));
}

CalcValue ZmtkjRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ChainCall c(formula, args, series, status, 3, true);
    if (!c.ok) return IndicatorInvalid();
    return WriteChain(c.call, c.prices, Chain(c.f, c.g, 1, c.dn, 3));
}

CalcValue ZmtkkRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ChainCall c(formula, args, series, status, 3, true);
    if (!c.ok) return IndicatorInvalid();
    return WriteChain(c.call, c.prices, Chain(c.f, c.g, 1, c.dn, 4));
}

CalcValue ZmtklRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ChainCall c(formula, args, series, status, 4, true);
    if (!c.ok) return IndicatorInvalid();
    // A mean longer than the series starts past its end: no bar either way.
    const int64_t m = std::min<int64_t>(c.fourth, c.call.bars() + 1);
    // The mean's first bar is m - 1. On 100 bars a half-length of 300 gives m = 101 and a first
    // bar of 100, one past the last index 99.
    return c.call.Finish(TrailingMean(ChainStage(c.prices, Chain(c.f, c.g, 1, c.dn, 4)), m, m - 1));
}

CalcValue ZmtkpRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ChainCall c(formula, args, series, status, 4, true);
    if (!c.ok) return IndicatorInvalid();
    // Unlike the trailing mean above, the half-length is passed on without a clip to the series
    // length.
    return c.call.Finish(ExpAverage(ChainStage(c.prices, Chain(c.f, c.g, 1, c.dn, 4)), static_cast<double>(c.fourth)));
}

CalcValue ZmtkasRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ChainCall c(formula, args, series, status, 4, false);
    if (!c.ok) return IndicatorInvalid();
    // Past the last stage every bar is invalid.
    const int stage = c.fourth <= 4 ? static_cast<int>(c.fourth) : 0;
    // A fourth argument of 3 gives the same chain as ZmtkjRoutine and 4 the same as ZmtkkRoutine;
    // 7 becomes stage 0.
    return WriteChain(c.call, c.prices, Chain(c.f, c.g, 1, c.dn, stage));
}

CalcValue ZmtkauRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    Prices p;
    if (!call.ok() || !LoadPrices(call, &p)) return IndicatorInvalid();
    return call.Finish(Rsv(p, call.HalfArg(0)));
}

CalcValue ZmtkmRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    Prices p;
    if (!call.ok() || !LoadPrices(call, &p)) return IndicatorInvalid();
    const int64_t f = Window(call.HalfArg(0), call.bars());
    // The top of the range is the highest close, not the highest high as in Rsv; the bottom is
    // still the lowest low.
    return call.Finish(RawStochastic(p.close, WindowHigh(p.close, f), WindowLow(p.low, f)));
}

CalcValue ZmtknRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Prices p;
    if (!call.ok() || !LoadPrices(call, &p)) return IndicatorInvalid();
    const Bars high = WindowHigh(p.high, 140), low = WindowLow(p.low, 26);
    const size_t n = p.close.size();
    Bars out(n, kInvalidValue);
    bool seeded = false;
    double state = 0;
    for (size_t i = 0; i < n; ++i) {
        // Equal extremes would divide by zero. A skipped bar stays invalid and leaves state alone,
        // so the smoothing resumes from the last usable bar.
        if (!IsValidBar(p.close[i]) || !IsValidBar(high[i]) || !IsValidBar(low[i]) || high[i] == low[i]) continue;
        const double x = (p.close[i] - low[i]) / (high[i] - low[i]) * 0.00625;
        // The first usable bar seeds the state; later ones weigh 4/6 old and 2/6 new. A range
        // position of 1 gives 0.00625 * 27600 = 172.5, and a following position of 0 lowers that
        // to 115.
        state = seeded ? (4 * state + 2 * x) * 0.16666666666666666 : x;
        seeded = true;
        out[i] = Checked(state * 27600);
    }
    return call.Finish(out);
}
