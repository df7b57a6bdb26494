// The window routines' scans: an accumulator (Step(value), Result()) fed the elements of a
// window in bar order.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

// The window [start, end] of x, taken afresh; elements at or past count are not part of it.
template <class Accumulator>
double ScanWindow(Accumulator accumulator, const CalcValue* x, int64_t count, int64_t start, int64_t end) {
    for (int64_t p = start; p <= end && p < count; ++p) accumulator.Step(x[p].value);
    return accumulator.Result();
}

// A window that starts at bar 0 grows by one bar per bar: stepping on from the previous bar
// makes the same steps in the same order as scanning the window afresh, at a bar's cost.
template <class Accumulator>
class GrowingWindow {
public:
    GrowingWindow(const Accumulator& start, const CalcValue* x, int64_t count) : accumulator_(start), x_(x), count_(count) {}
    double Through(int64_t end) {
        for (; next_ <= end && next_ < count_; ++next_) accumulator_.Step(x_[next_].value);
        return accumulator_.Result();
    }

private:
    Accumulator accumulator_;
    const CalcValue* x_;
    int64_t count_;
    int64_t next_ = 0;
};
