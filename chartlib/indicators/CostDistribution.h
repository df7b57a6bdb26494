// The moving cost distribution of one bar: the amounts of each age layer on every pixel row
// of the plot, the share in profit and the layers' shares. One distribution at a time.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/indicators/ColourSteps.h"
#include "platform/classlib/String.h"

class CZqDataSource;

inline constexpr int kCostLayerCount = 11;
inline constexpr int kCostRowCount = 1000;
// The finance item of the float (in ten thousands of shares).
inline constexpr unsigned kCostFloatItem = 11151;

struct CostDistributionTable {
    double amounts[kCostLayerCount][kCostRowCount];  // row 0 is the plot's top
    float percentB[kCostLayerCount];
    float percentC[kCostLayerCount];
    int32_t date;
    double profitRatio;  // 0..1
    double closeRow;
};

// Owned by the caller.
struct CostDistributionState {
    uint8_t computed = 0;
    int32_t fallbackDays = 0;  // the window when the float is unavailable
    double largest = 1;        // the largest row amount of the all-chips layer
};

// The program's table.
CostDistributionTable& GetCostDistributionTable();

// The layering in force for display flags: kCostRecentLayers wins over kCostOlderLayers,
// which wins over kCostFiveLayers; 0 for none.
uint32_t GetCostLayerMode(uint32_t displayFlags);
// The float of the data source's stock as the finance record holds it; the invalid value
// when it is not known.
double GetCostFloatValue(CZqDataSource* source);

// The legend of the last distribution: the layer lines (top first), then the date, profit,
// loss and float lines.
struct CostLegendLine {
    CString text;
    int layer = -1;  // the layer whose colour boxes the line; -1 for the four bottom lines
};
std::vector<CostLegendLine> BuildCostLegend(const CostDistributionTable& table, uint32_t layerMode,
                                            double floatValue);
