// The window routines' scans: an accumulator (Step(value), Result()) fed the elements of a
// window in bar order.
#pragma once
#include <cstdint>
#include <utility>
#include "formula/engine/CalcValue.h"

// The window [start, end] of x, taken afresh; elements at or past count are not part of it.
template <class Accumulator>
double ScanWindow(Accumulator accumulator, const CalcValue* x, int64_t count, int64_t start, int64_t end) {
    for (int64_t p = start; p <= end && p < count; ++p) accumulator.Step(x[p].value);
    return accumulator.Result();
}

// A window that keeps its start grows by one bar per bar (from bar 0: a period below 1; from a
// later bar: a per-bar period such as BARSCOUNT(X) over data that starts there): stepping on
// from the last window makes the same steps in the same order as scanning the window afresh, at
// a bar's cost.
template <class Accumulator>
class GrowingWindow {
public:
    using Result = decltype(std::declval<const Accumulator&>().Result());

    GrowingWindow(const Accumulator& start, const CalcValue* x, int64_t count)
        : initial_(start), accumulator_(start), x_(x), count_(count) {}
    // The window [0, end]; only for a window kept at bar 0.
    Result Through(int64_t end) { return Span(0, end); }
    // The window [start, end]: stepped on from the last one when it has the same start and ends
    // no earlier, else scanned afresh.
    Result Span(int64_t start, int64_t end) {
        if (start != start_ || end + 1 < next_) {
            accumulator_ = initial_;
            start_ = start;
            next_ = start;
        }
        for (; next_ <= end && next_ < count_; ++next_) accumulator_.Step(x_[next_].value);
        return accumulator_.Result();
    }

private:
    Accumulator initial_;
    Accumulator accumulator_;
    const CalcValue* x_;
    int64_t count_;
    int64_t start_ = 0;
    int64_t next_ = 0;
};

// The windows of per-bar periods: those from bar 0 and those from a later bar each grow on their
// own, so that periods taking turns between the two (SUM(X, MOD(BARSCOUNT(X), 5))) keep the ones
// from bar 0 growing.
template <class Accumulator>
class GrowingWindows {
public:
    GrowingWindows(const Accumulator& start, const CalcValue* x, int64_t count)
        : fromZero_(start, x, count), later_(start, x, count) {}
    typename GrowingWindow<Accumulator>::Result Span(int64_t start, int64_t end) {
        return start <= 0 ? fromZero_.Through(end) : later_.Span(start, end);
    }

private:
    GrowingWindow<Accumulator> fromZero_, later_;
};
