// Element arrays reused within one pool scope hold what they held before: filling the arrays the
// pool keeps for a count with a value no formula here gives makes any bar left unwritten (or
// read before it was computed) show. Call it while an ElementPoolScope is open.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "formula/engine/ElementPool.h"

inline void PoisonPool(int32_t count) {
    std::vector<CalcValue*> arrays;
    for (int i = 0; i < 24; ++i) arrays.push_back(TakeElementArray(count));
    for (CalcValue* a : arrays) {
        ASSERT_NE(nullptr, a);
        for (int32_t e = 0; e < count; ++e) a[e].value = 12345.678;
    }
    for (CalcValue* a : arrays) GiveBackElementArray(a, count);
}
