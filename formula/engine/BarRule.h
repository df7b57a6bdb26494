// An output line that is one sum or difference of two lines' bars, perhaps times a number
// (MACD:(DIF-DEA)*2): its bars one at a time with the element rules of its kernels, for a pass
// that has both lines' bars at hand.
#pragma once
#include "formula/engine/ElementLanes.h"
#include "formula/engine/ElementRules.h"

struct BarRule {
    bool subtract = true;  // else add
    bool swapped = false;  // b's bar first
    bool scaled = false;   // then times factor
    double factor = 1.0;

    // The bar for a's bar x and b's bar y.
    double Of(double x, double y) const {
        using namespace element_rules;
        const double l = swapped ? y : x, r = swapped ? x : y;
        const double t = subtract ? BothElements<SubtractOp>(l, r) : BothElements<AddOp>(l, r);
        return scaled ? ElementAndNumber<MultiplyOp, true>(t, factor) : t;
    }
    // The same for two bars, in lanes.
    __m128d Of(__m128d x, __m128d y) const {
        using namespace element_lanes;
        const __m128d l = swapped ? y : x, r = swapped ? x : y;
        const __m128d t =
            subtract ? BothLanes<element_rules::SubtractOp>(l, r) : BothLanes<element_rules::AddOp>(l, r);
        return scaled ? NumberLanes<element_rules::MultiplyOp>(t, _mm_set1_pd(factor)) : t;
    }
};
