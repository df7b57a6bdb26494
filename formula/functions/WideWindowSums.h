// The means of constant whole-period windows (MA) four windows at a time, in the lanes of an
// AVX2 register, for processors that have it. Each lane adds its window's elements in bar order
// from +0.0 and divides once, the operations of the two-window lanes (WindowSumBlock.h), so both
// give the same bits.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

// The mean of the window ending at bar i over e bars, as the lone bar of a block takes it.
typedef double (*WindowMeanFn)(const CalcValue* x, int64_t i, int64_t e);

// Bars [from, to) of the means of the windows of e bars (2 <= e <= WindowSumBlock::kMaxWindow,
// from >= e - 1), each the invalid value when its window holds no valid element; single gives
// a block's lone last bar. False, with nothing written, when the wide kernels are not in use.
bool WriteWideWindowMeans(const CalcValue* x, CalcValue* out, int32_t from, int32_t to, int64_t e,
                          WindowMeanFn single);
