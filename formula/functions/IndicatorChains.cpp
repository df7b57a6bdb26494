/*
 * Computes one chosen stage of two smoothing chains in a single loop over the bars. The write
 * functions turn the run-time stage into a template argument; each pass then feeds a bar through
 * its Smoothers, one stage's output being the next one's input, and goes no further than the stage
 * asked for. The Smoothers hold the state carried between bars, so the bars must run from oldest
 * to newest.
 */
#include "formula/functions/IndicatorChains.h"
#include <algorithm>
#include "formula/engine/FormulaSeries.h"

namespace {

// The difference of two valid values, else the invalid value (the sum is not checked).
inline double Difference(double a, double b) { return IsValidBar(a) && IsValidBar(b) ? a - b : kInvalidValue; }

// A stage's selector as a template argument, so that each pass holds only its own steps.
template <int kStage>
void MacdPass(const Bars& close, const MacdChain& c, CalcValue* out) {
    Smoother fast = Smoother::Exponential(c.fast), slow = Smoother::Exponential(c.slow);
    Smoother signal = Smoother::Exponential(c.signal);
    const size_t n = close.size();
    for (size_t i = 0; i < n; ++i) {
        const double x = close[i];
        // Both averages are seeded by the same first valid close, so the first difference is 0.
        // Closes 10 then 11 with periods 12 and 26 give 0, then 10.154 - 10.074 = 0.080.
        const double dif = Difference(fast.Step(x), slow.Step(x));
        if (kStage == 1) {
            out[i].value = dif;
            continue;
        }
        const double dea = signal.Step(dif);
        out[i].value = kStage == 2 ? dea : Difference(dif, dea);
    }
}

template <int kStage>
void StochasticPass(const Bars& close, const Bars& high, const Bars& low, const StochasticChain& c,
                    CalcValue* out) {
    Smoother k = Smoother::Weighted(c.g, c.w), d = Smoother::Weighted(c.dn, 1.0);
    const size_t n = close.size();
    for (size_t i = 0; i < n; ++i) {
        const double rsv = RawStochasticAt(close[i], high[i], low[i]);
        if (kStage == 1) {
            out[i].value = rsv;
            continue;
        }
        const double kv = k.Step(rsv);
        if (kStage == 2) {
            out[i].value = kv;
            continue;
        }
        const double dv = d.Step(kv);
        if (kStage == 3) {
            out[i].value = dv;
            continue;
        }
        // Stage 4 can leave the range 0 to 100: a kv of 80 and a dv of 60 give 120.
        out[i].value = IsValidBar(kv) && IsValidBar(dv) ? Checked(3 * kv - 2 * dv) : kInvalidValue;
    }
}

}  // namespace

void WriteMacdStage(const Bars& close, const MacdChain& chain, CalcValue* out) {
    switch (chain.stage) {
        case 1: return MacdPass<1>(close, chain, out);
        case 2: return MacdPass<2>(close, chain, out);
        case 3: return MacdPass<3>(close, chain, out);
        default: WriteInvalid(out, 0, static_cast<int32_t>(close.size()));
    }
}

void WriteStochasticStage(const Bars& close, const Bars& high, const Bars& low, const StochasticChain& chain,
                          CalcValue* out) {
    // A window as long as the series already reaches bar 0 from each bar, so the clamp changes no
    // value. A window of 0 or less makes the high and low invalid, and the stages with them.
    const int64_t window = std::min<int64_t>(chain.window, static_cast<int64_t>(close.size()));
    const Bars windowHigh = WindowHigh(high, window), windowLow = WindowLow(low, window);
    switch (chain.stage) {
        case 1: return StochasticPass<1>(close, windowHigh, windowLow, chain, out);
        case 2: return StochasticPass<2>(close, windowHigh, windowLow, chain, out);
        case 3: return StochasticPass<3>(close, windowHigh, windowLow, chain, out);
        case 4: return StochasticPass<4>(close, windowHigh, windowLow, chain, out);
        // StochasticStage passes unfilled bars, so an unknown stage must still write each one.
        default: WriteInvalid(out, 0, static_cast<int32_t>(close.size()));
    }
}

Bars StochasticStage(const Bars& close, const Bars& high, const Bars& low, const StochasticChain& chain) {
    Bars out = Bars::Unfilled(close.size());
    WriteStochasticStage(close, high, low, chain, out.data());
    return out;
}
