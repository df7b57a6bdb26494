// A calculation record over fixture bars and lines, standing in for the main program's answer.
#pragma once
#include <vector>
#include "formula/engine/ExchCalcRequest.h"
#include "formula/engine/FormulaMarkers.h"

constexpr double kNone = kInvalidValue;

struct FixtureRecord {
    // Closes in price units of 1 (high and low one above and below), dated from 20200102 on.
    explicit FixtureRecord(const std::vector<double>& closes, int32_t firstDate = 20200102) {
        for (size_t i = 0; i < closes.size(); ++i) {
            BarRecord bar{};
            bar.date = firstDate + static_cast<int32_t>(i);
            bar.close = static_cast<int32_t>(closes[i]);
            bar.high = bar.close + 1;
            bar.low = bar.close - 1;
            bars.push_back(bar);
        }
        request.firstBar = bars.data();
        request.searchWord = static_cast<int32_t>(closes.size());
        request.period = 6;
        request.outputs = &set;
        for (int k = 0; k < 3; ++k) SetLine(k, {});
    }
    void SetLine(int k, const std::vector<double>& values) {
        lines[k].clear();
        for (double v : values) lines[k].emplace_back(v);
        counts[k] = static_cast<int32_t>(values.size());
        set.lines[k] = {&counts[k], lines[k].data(), counts[k]};
    }
    std::vector<BarRecord> bars;
    std::vector<CalcValue> lines[3];
    int32_t counts[3] = {};
    OutputLineSet set{};
    ExchCalcRequest request{};
};
