// The block kernels of the element-wise operators four bars at a time, in the lanes of an AVX2
// register, for processors that have it (chosen at run time; SSE2's two-bar kernels otherwise).
// Each lane makes the IEEE operation of the two-bar kernel, and no multiply-add is fused, so
// both give the same bits.
#pragma once
#include "formula/engine/CalcValue.h"
#include "formula/engine/FusedPlan.h"

namespace fused {

// Where the series operands of a binary operator stand.
enum class LaneShape { kBoth, kSeriesLeft, kSeriesRight };

// Whether the wide kernels are taken: the processor and the system have AVX2, and no one has
// turned them off (a test comparing them with the two-bar ones).
bool WideKernelsInUse();
// Turns them on (when the processor has them) or off; answers whether they were in use.
bool UseWideKernels(bool on);

// The wide kernel of the binary operator code (an ElementRules operation other than power) or
// of the division, for the shape; null when there is none or they are not in use.
BlockKernel WideBinaryKernel(int code, LaneShape shape);
BlockKernel WideDivisionKernel(LaneShape shape);
// Whether kernel is the wide kernel of the code and shape, whether they are in use now or not
// (a step planned before they were turned off keeps its kernel).
bool IsWideBinaryKernel(BlockKernel kernel, int code, LaneShape shape);

// The values of n elements into a block of doubles, and a block's doubles into the values of n
// elements (their attachments left alone): four at a time with the wide kernels, so that a
// wide kernel's load of four takes them from one store.
void ValuesInBlock(const CalcValue* in, double* to, int n);
void ValuesOutBlock(const double* from, CalcValue* out, int n);
// A last-bars plan's few bars are copied where they stand.
inline void ValuesIn(const CalcValue* in, double* to, int n) {
    if (n >= 4) return ValuesInBlock(in, to, n);
    for (int j = 0; j < n; ++j) to[j] = in[j].value;
}
inline void ValuesOut(const double* from, CalcValue* out, int n) {
    if (n >= 4) return ValuesOutBlock(from, out, n);
    for (int j = 0; j < n; ++j) out[j].value = from[j];
}

}  // namespace fused
