// An output line of element-wise operators over two earlier lines and numbers written in the
// formula (MACD:(DIF-DEA)*2 after DIF and DEA:EMA(DIF,9)), computed in the pass of the first of
// them (FollowingLine) a stretch at a time as their bars come in, while those are still in the
// cache, instead of in a pass of its own that reads both lines back from memory. The kernels are
// the fused evaluation's (FusedPlan.h): the same bits as the line calculated on its own.
#pragma once
#include <cstdint>
#include "formula/engine/BarRule.h"
#include "formula/engine/FusedPlan.h"

class CExpValue;

class OperatorLine {
public:
    static constexpr int kMaxNodes = 16;

    // The kernels of such a line, planned once for as long as its tree stands.
    struct Steps {
        fused::KernelStep steps[kMaxNodes];
        int stepCount = 0;
        int gathers[kMaxNodes] = {};  // plan indices of the operands, each read from a or b
        int8_t gathersB[kMaxNodes] = {};  // 1 where the gathered operand names b
        int gatherCount = 0;
        int root = 0;  // plan index of the line's result
        BarRule rule;
        bool hasRule = false;
    };

    // True (with its kernels) when line's tree is such operators (at most kMaxNodes of them and
    // their operands) over names that stand for a and b (compared, not read; both are read) and
    // written numbers, each operator with a line among its operands.
    static bool Plan(CExpValue* line, const CExpValue* a, const CExpValue* b, Steps* steps);
    // Whether line is still such operators over a and b.
    static bool StillReads(CExpValue* line, const CExpValue* a, const CExpValue* b);

    explicit OperatorLine(const Steps& steps);

    // The elements the names read and the result's, count bars each.
    void Bind(const CalcValue* a, const CalcValue* b, CalcValue* out, int32_t count);
    // Bars up to to (below count), where both lines are final, computed.
    void RunTo(int32_t to) {
        if (done_ < to && done_ < count_) RunBlocks(to < count_ ? to : count_);
    }

    // The rule of the line's bars one at a time, when it is one (else null); a pass that
    // computes them writes them to Bars() and then says how far it got (Took).
    const BarRule* Rule() const { return s_.hasRule ? &s_.rule : nullptr; }
    CalcValue* Bars() const { return out_; }
    void Took(int32_t to);

private:
    // The plan of line's tree over a and b; false when it is not such operators.
    static bool PlanOf(CExpValue* line, const CExpValue* a, const CExpValue* b, fused::Plan* plan,
                       fused::NodeResult* results, int8_t* readsB);

    // Bars [done_, to) a block at a time. Its blocks take a large frame: only entered with work.
    void RunBlocks(int32_t to);

    // The kernels as a BarRule, when they are such.
    static bool RuleOf(const fused::Plan& plan, const int8_t* readsB, const Steps& steps, BarRule* rule);

    Steps s_;
    const CalcValue* a_ = nullptr;
    const CalcValue* b_ = nullptr;
    CalcValue* out_ = nullptr;
    int32_t count_ = 0;
    int32_t done_ = 0;
};
