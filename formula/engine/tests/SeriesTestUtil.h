// Small helpers that build and read series in the tests.
#pragma once
#include <vector>
#include "formula/engine/FormulaSeries.h"

constexpr double INV = kInvalidValue;

// Replaces the earlier contents and length of s; SetSize supplies default elements, and only their
// numbers are then written.
inline void FillSeries(FormulaSeries& s, const std::vector<double>& values) {
    s.SetSize(static_cast<int32_t>(values.size()), CalcValue());
    for (int32_t i = 0; i < s.count; ++i) s.elements[i].value = values[i];
}

// Copies the numbers alone, without attachments; an empty series gives an empty vector.
inline std::vector<double> SeriesValues(const FormulaSeries& s) {
    std::vector<double> out;
    for (int32_t i = 0; i < s.count; ++i) out.push_back(s.elements[i].value);
    return out;
}
