// The indicator family's chains of smoothing stages, each run in one pass over the bars with its
// running values in registers, writing only the stage a member asks for. Every stage keeps its
// building block's arithmetic (IndicatorBlocks.h), so the bits are those of the blocks in turn.
#pragma once
#include <cstdint>
#include "formula/functions/IndicatorBlocks.h"

// The difference of two exponential averages and its signal line, stage by stage.
struct MacdChain {
    double fast, slow, signal;  // the averages' periods
    // 1: fast - slow; 2: its exponential average of period signal; 3: stage 1 - stage 2.
    int stage;
};
// out: one element per bar of close.
void WriteMacdStage(const Bars& close, const MacdChain& chain, CalcValue* out);

// The raw stochastic smoothed twice, stage by stage.
struct StochasticChain {
    int64_t window;     // bars of the window high and low (clamped to the series)
    double g, w, dn;    // the first smoothing's (m, w) and the second's m (its w is 1)
    // 1: the raw stochastic; 2: it smoothed by (g, w); 3: that smoothed by (dn, 1);
    // 4: 3 * stage 2 - 2 * stage 3.
    int stage;
};
void WriteStochasticStage(const Bars& close, const Bars& high, const Bars& low, const StochasticChain& chain,
                          CalcValue* out);
// The stage as bars of its own, for a member that works on it further.
Bars StochasticStage(const Bars& close, const Bars& high, const Bars& low, const StochasticChain& chain);
