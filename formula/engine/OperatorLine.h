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
    // True when line's tree is such operators (at most kMaxNodes of them and their operands)
    // over names that stand for a and b (compared, not read; both are read) and written numbers,
    // each operator with a line among its operands.
    bool Prepare(CExpValue* line, const CExpValue* a, const CExpValue* b);
    // Whether line is still such operators over a and b.
    static bool StillReads(CExpValue* line, const CExpValue* a, const CExpValue* b);

    // The elements the names read and the result's, count bars each.
    void Bind(const CalcValue* a, const CalcValue* b, CalcValue* out, int32_t count);
    // Bars up to to (below count), where both lines are final, computed.
    void RunTo(int32_t to);

    // The rule of the line's bars one at a time, when it is one (else null); a pass that
    // computes them writes them to Bars() and then says how far it got (Took).
    const BarRule* Rule() const { return hasRule_ ? &rule_ : nullptr; }
    CalcValue* Bars() const { return out_; }
    void Took(int32_t to);

    static constexpr int kMaxNodes = 16;

private:
    // The plan of line's tree over a and b; false when it is not such operators.
    static bool PlanOf(CExpValue* line, const CExpValue* a, const CExpValue* b, fused::Plan* plan,
                       fused::NodeResult* results, int8_t* readsB);

    // The kernels as a BarRule, when they are such.
    bool RuleOf(BarRule* rule) const;

    fused::Plan plan_;
    fused::NodeResult results_[fused::kMaxNodes];
    int8_t readsB_[fused::kMaxNodes] = {};  // per operand of the plan: 1 when it names b
    fused::KernelStep steps_[kMaxNodes];
    int stepCount_ = 0;
    int gathers_[kMaxNodes] = {};
    int gatherCount_ = 0;
    const CalcValue* a_ = nullptr;
    const CalcValue* b_ = nullptr;
    CalcValue* out_ = nullptr;
    int32_t count_ = 0;
    int32_t done_ = 0;
    BarRule rule_;
    bool hasRule_ = false;
};
