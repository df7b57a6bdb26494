// An output line that is one sum or difference of two lines' bars, perhaps times a number
// (MACD:(DIF-DEA)*2): its bars one or two at a time, with the element rules of its kernels, for a
// pass that has both lines' bars at hand.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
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
    // Of a's and b's bars, those of the rule's first operand and of its second.
    const CalcValue* Left(const CalcValue* a, const CalcValue* b) const { return swapped ? b : a; }
    const CalcValue* Right(const CalcValue* a, const CalcValue* b) const { return swapped ? a : b; }
    // Bars k and k + 1 of out for l's and r's there (Left, Right), in lanes. kSubtract is the
    // rule's subtract, fixed for the loop that calls this: a choice per pair of bars costs more
    // than the operation.
    template <bool kSubtract>
    void PairOf(const CalcValue* l, const CalcValue* r, CalcValue* out, int32_t k) const {
        using namespace element_lanes;
        const __m128d x = _mm_loadh_pd(_mm_load_sd(&l[k].value), &l[k + 1].value);
        const __m128d y = _mm_loadh_pd(_mm_load_sd(&r[k].value), &r[k + 1].value);
        __m128d t = kSubtract ? BothLanes<element_rules::SubtractOp>(x, y) : BothLanes<element_rules::AddOp>(x, y);
        if (scaled) t = NumberLanes<element_rules::MultiplyOp>(t, _mm_set1_pd(factor));
        _mm_storel_pd(&out[k].value, t);
        _mm_storeh_pd(&out[k + 1].value, t);
    }
};
