// The highest or lowest value of every trailing window of a short constant period, computed
// block by block without a branch per bar: the windows of 2, 4, 8, ... bars are folded from the
// ones half as wide (two bars at a time with SSE2), and the period's window is the fold of two
// overlapping ones. A maximum (minimum) is exact whatever the order, so each bar gets the value
// the scan in bar order finds, as long as no two candidates are equal with other bits: only
// +0.0 and -0.0 are, so a data series holding -0.0 is left to the caller.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

// The longest period computed so.
inline constexpr int32_t kShortWindowMaxPeriod = 64;

// The period as a whole count of bars in [2, kShortWindowMaxPeriod], else false.
bool ShortWindowPeriod(double period, int32_t* bars);

// Bars [from, to) of out: the extreme of x over bars [i - period + 1, i] (from >= period, so that
// every window starts after bar 0). Candidates are the values above the low sentinel (highest)
// or below the invalid value (lowest); a window without one gets the invalid value. False when a
// bar read holds -0.0: then the written bars may differ from the scan's in the sign of a zero.
bool WriteShortWindowExtremes(bool highest, const CalcValue* x, int32_t period, CalcValue* out, int32_t from,
                              int32_t to);
