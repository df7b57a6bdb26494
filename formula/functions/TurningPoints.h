// The turning points of a price series: the bars where the price reversed by more than a
// threshold. ZIG draws its line through them; PEAK, TROUGH and their BARS forms read them from a
// TurningPointList.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "platform/classlib/Array.h"

struct TurningPoint {
    int32_t bar;
    float price;
};
static_assert(sizeof(TurningPoint) == 8, "stored as the raw pairs of the list's archive form");

// The list the peak and trough functions share. Access outside it throws (the class library's
// exception for a bad index); its archive form is the count, then the raw pairs.
class TurningPointList : public CArray<TurningPoint, const TurningPoint&> {};

// A price the walk can use: valid and above 0 (the rule divides by it).
inline bool IsWalkablePrice(double p) { return !IsInvalidValue(p) && p > 0; }

// The turning-point rule over bars from + 1 .. to - 1, starting with both candidates at the price
// of bar from; bars whose price is not walkable are skipped. Calls confirm(bar, price) for each
// confirmed candidate in bar order and answers the bar of the last one (from when none). High is
// the type the high candidate is held in.
template <typename High, typename Threshold, typename Confirm>
int32_t WalkTurningPoints(const CalcValue* prices, int32_t from, int32_t to, Threshold threshold, Confirm confirm) {
    High high = static_cast<High>(prices[from].value);
    double low = prices[from].value;
    int32_t highBar = from, lowBar = from, last = from;
    int state = 0;  // 1 after a peak, 2 after a trough
    for (int32_t i = from + 1; i < to; ++i) {
        const double p = prices[i].value;
        if (!IsWalkablePrice(p)) continue;
        if (p < high && state != 1 && (high - p) / p > threshold) {
            confirm(highBar, static_cast<double>(high));
            last = highBar;
            high = static_cast<High>(p);
            low = p;
            highBar = lowBar = i;
            state = 1;
        }
        if (p > low && state != 2 && (p - low) / p > threshold) {
            confirm(lowBar, low);
            last = lowBar;
            high = static_cast<High>(p);
            low = p;
            highBar = lowBar = i;
            state = 2;
        }
        if (p > high) {
            high = static_cast<High>(p);
            highBar = i;
        }
        if (p < low) {
            low = p;
            lowBar = i;
        }
    }
    return last;
}

// The points of the peak and trough functions, appended to an empty list: the first valid bar,
// every confirmation (threshold percentage x 0.01 in single precision, the high candidate single,
// the low double), and the last valid bar when it comes later. A first price not above 0 gives
// only the first and last points.
void FindTurningPoints(const CalcValue* prices, int32_t count, float percentage, TurningPointList& list);
