// The chip distribution behind WINNER: a histogram of the circulating shares over price bins,
// decayed by each bar's turnover and refilled over the bar's price range.
#pragma once
#include <cstdint>
#include <vector>
#include "formula/engine/CalcValue.h"

// The price range of the bars: the highest high (from 0) and the lowest low (from 90000000),
// then capped at 200000 and raised to 0.001. Bars without a high or low take no part.
void ScanHighLowRange(const CalcValue* high, const CalcValue* low, int32_t count, float* hi, float* lo);

// The bins per price unit for the range, and the bin count trunc((hi - lo) * scale + 10); 0 when
// the range gives no bins.
int32_t GetPriceBinScale(float hi, float lo, float* scale);

class ChipDistribution {
public:
    // All bins 0; the bin count from the range.
    ChipDistribution(float shares, float hi, float lo);

    int32_t BinCount() const { return static_cast<int32_t>(bins_.size()); }
    float Scale() const { return scale_; }
    // One bar's update: the old chips keep 1 - V / F of themselves, the bar's volume spreads
    // evenly over the bins of its range (bar 0 spreads all the shares), and the bins are
    // scaled back to the shares. Bars that change nothing leave the bins as they are.
    void Update(float high, float low, float volume, int32_t bar);
    // The share of the chips at or below the price, at most 1.
    double ShareBelow(float price) const;
    // ShareBelow(price) of the bins as they are, then Update(high, low, volume, bar), in one walk
    // over the bins: the sum of the share and the total of the update run side by side.
    double ShareBelowThenUpdate(float price, float high, float low, float volume, int32_t bar);
    float Bin(int32_t k) const { return bins_[static_cast<size_t>(k)]; }

private:
    // What one bar's update does: nothing, or keep r of every bin and add w to bins [from, end).
    struct Step {
        bool changes = false;
        int64_t from = 0, end = 0;
        float r = 0.0f, w = 0.0f;
    };
    Step StepOf(float high, float low, float volume, int32_t bar) const;
    // The last bin at or below the price (below 0 for none) and the share of a bin sum.
    int64_t LastBinAtOrBelow(float price) const;
    double ShareOf(float sum) const;
    // Scales the bins back to the shares after a step whose bins sum to total.
    void Normalize(float total);

    float shares_, hi_, lo_, scale_ = 0.0f;
    std::vector<float> bins_;
};

class CExpression;
class FormulaArgs;
class FormulaSeries;

// WINNER(P): bar by bar, the share of the circulating shares last traded at or below P.
CalcValue WinnerRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
