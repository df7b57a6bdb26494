// A recursive average's working copy for its loop: the running value stays in a register. Its
// bars go to the result's elements, or (kBlock) to a block of doubles whose first bar is base.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"

struct ChainLane {
    const CalcValue* x;
    CalcValue* out;
    double* block;
    int32_t base;
    double y, p, q, d;

    // The bar after y for input v: the invalid value for an invalid v, which leaves y alone.
    double Next(double v) {
        if (IsInvalidValue(v)) return kInvalidValue;
        return NextOfValid(v);
    }
    // Next for a valid v.
    double NextOfValid(double v) {
        y = (p * y + q * v) / d;
        return FiniteOrInvalid(y);
    }

    template <bool kBlock>
    void Put(int32_t i, double v) {
        if constexpr (kBlock) block[i - base] = v;
        else out[i].value = v;
    }

    // Next for bar i of x, into bar i, with a store on each way: the loops over it ran slower
    // with one store of the chosen value.
    template <bool kBlock>
    void Step(int32_t i) {
        const double v = x[i].value;
        if (IsInvalidValue(v)) {
            Put<kBlock>(i, kInvalidValue);
            return;
        }
        Put<kBlock>(i, NextOfValid(v));
    }
};
