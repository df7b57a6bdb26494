// A line of operators over two recursive averages, with the follower that averages the line
// (DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9), then MACD:(DIF-DEA)*2 over the two), in one
// loop of short groups of bars. The two averages share one register, and with the follower over
// the group before they run bar by bar, their divisions overlapping. A line that is their sum or
// difference, and a third line that is a BarRule, are computed in registers as the bars come;
// other operators run as kernels between the groups, few enough that the divisions still cover
// them.
#pragma once
#include <cstdint>
#include "formula/engine/FusedPlan.h"

class OperatorLine;
class RecursiveChain;

class JointPass {
public:
    // Whether the pass of the line can run so: every bar from the first (from 0), the plan's only
    // series operands two chains started for it alone (chainOf: the chain of each series operand
    // that may write into its block), and a follower that has not started.
    static bool Takes(const RecursiveChain* follower, int chainCount, int gatherCount,
                      RecursiveChain* const* chainOf, int32_t from);
    // The bars [0, n) of out, the line whose kernels are steps over blocks, the operands at plan
    // indices slotA and slotB and root the last; the follower's as the pass goes. The chains and
    // the follower are then at their ends, to be finished as after any pass.
    static void Run(RecursiveChain& a, int slotA, RecursiveChain& b, int slotB, const fused::KernelStep* steps,
                    int stepCount, double (*blocks)[fused::kBlock], int root, CalcValue* out, int32_t n,
                    RecursiveChain& follower);

private:
    // Run with the line's bars from each pair of the averages' bars by line (its Pair and Group).
    template <class Line>
    static void RunWith(Line line, RecursiveChain& a, RecursiveChain& b, CalcValue* out, int32_t n,
                        RecursiveChain& follower);
    // RunWith's loop with the third line's operation fixed: a BarRule third line subtracts where
    // kThirdSubtracts, else adds; any other third line, or none, takes the subtracting one.
    template <class Line, bool kThirdSubtracts>
    static void Pass(Line line, RecursiveChain& a, RecursiveChain& b, CalcValue* out, int32_t n,
                     RecursiveChain& follower, OperatorLine* third);
};
