// An output line that is one sum or difference of two lines' bars, perhaps times a number
// (MACD:(DIF-DEA)*2): its bars one or two at a time, or a group at a time, with the element rules
// of its kernels, for a pass that has both lines' bars at hand.
#pragma once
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
    // The same for two bars, in lanes.
    __m128d Of(__m128d x, __m128d y) const {
        using namespace element_lanes;
        const __m128d l = swapped ? y : x, r = swapped ? x : y;
        const __m128d t =
            subtract ? BothLanes<element_rules::SubtractOp>(l, r) : BothLanes<element_rules::AddOp>(l, r);
        return scaled ? NumberLanes<element_rules::MultiplyOp>(t, _mm_set1_pd(factor)) : t;
    }

    // The bars [0, m) of out (m even) for a's and b's there: the rule chosen once, not per pair.
    void Over(const CalcValue* a, const CalcValue* b, CalcValue* out, int m) const {
        if (subtract) swapped ? OverAs<true, true>(a, b, out, m) : OverAs<true, false>(a, b, out, m);
        else swapped ? OverAs<false, true>(a, b, out, m) : OverAs<false, false>(a, b, out, m);
    }

private:
    template <bool kSubtract, bool kSwapped>
    void OverAs(const CalcValue* a, const CalcValue* b, CalcValue* out, int m) const {
        using namespace element_lanes;
        const __m128d f = _mm_set1_pd(factor);
        for (int j = 0; j < m; j += 2) {
            const __m128d x = _mm_loadh_pd(_mm_load_sd(&a[j].value), &a[j + 1].value);
            const __m128d y = _mm_loadh_pd(_mm_load_sd(&b[j].value), &b[j + 1].value);
            const __m128d l = kSwapped ? y : x, r = kSwapped ? x : y;
            __m128d t = kSubtract ? BothLanes<element_rules::SubtractOp>(l, r) : BothLanes<element_rules::AddOp>(l, r);
            if (scaled) t = NumberLanes<element_rules::MultiplyOp>(t, f);
            _mm_storel_pd(&out[j].value, t);
            _mm_storeh_pd(&out[j + 1].value, t);
        }
    }
};
