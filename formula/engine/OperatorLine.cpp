#include "formula/engine/OperatorLine.h"
#include <algorithm>
#include <emmintrin.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FusedWideKernels.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameLookup.h"

using namespace fused;

bool OperatorLine::PlanOf(CExpValue* line, const CExpValue* a, const CExpValue* b, fused::Plan* plan,
                          NodeResult* results, int8_t* readsB) {
    CExpression* formula = line != nullptr && !line->IsCondition() ? line->GetFormula() : nullptr;
    ExprNode* tree = formula != nullptr ? formula->GetTree() : nullptr;
    if (tree == nullptr || KindOf(tree) == NodeKind::kOperand) return false;
    plan->Add(tree, 0);
    if (plan->count > kMaxNodes) return false;
    int reads = 0;
    for (int i = 0; i < plan->count; ++i) {
        const PlanNode& p = plan->nodes[i];
        if (p.kind != NodeKind::kOperand) {
            // Operators over numbers alone would be computed here as the evaluation computes
            // them; none is needed, so none is taken.
            const bool series = results[p.left].series || (p.right >= 0 && results[p.right].series);
            if (!series) return false;
            results[i] = {kSeriesMarker, true, nullptr};
            continue;
        }
        const ExprNode* node = p.node;
        if (node->operation == kOpConstant) {
            results[i] = {node->number, false, nullptr};
            continue;
        }
        if (node->operation != kOpName || !(node->flags & kNodeOwnsName)) return false;
        int kind = kNameNotFound;
        const CValue* named = ResolveBoundName(formula, node, &kind);
        if (kind != kNameVariable || (named != a && named != b)) return false;
        results[i] = {kSeriesMarker, true, nullptr};
        readsB[i] = named == b ? 1 : 0;
        reads |= named == b ? 2 : 1;
    }
    // Both lines read: their calculations are what a kept result is checked against.
    return reads == 3;
}

bool OperatorLine::Plan(CExpValue* line, const CExpValue* a, const CExpValue* b, Steps* steps) {
    fused::Plan plan;
    NodeResult results[fused::kMaxNodes];
    int8_t readsB[fused::kMaxNodes] = {};
    if (!PlanOf(line, a, b, &plan, results, readsB)) return false;
    steps->stepCount = PlanKernels(plan, results, steps->steps, steps->gathers, &steps->gatherCount);
    for (int g = 0; g < steps->gatherCount; ++g) steps->gathersB[g] = readsB[steps->gathers[g]];
    steps->root = plan.count - 1;
    steps->hasRule = RuleOf(plan, readsB, *steps, &steps->rule);
    return true;
}

bool OperatorLine::RuleOf(const fused::Plan& plan, const int8_t* readsB, const Steps& s, BarRule* rule) {
    if (s.stepCount < 1 || s.stepCount > 2) return false;
    const KernelStep& first = s.steps[0];
    if (first.l < 0 || first.r < 0 || plan.nodes[first.l].kind != NodeKind::kOperand ||
        plan.nodes[first.r].kind != NodeKind::kOperand || readsB[first.l] == readsB[first.r])
        return false;
    if (CombinesBoth<element_rules::SubtractOp>(first)) rule->subtract = true;
    else if (CombinesBoth<element_rules::AddOp>(first)) rule->subtract = false;
    else return false;
    rule->swapped = readsB[first.l] == 1;
    rule->scaled = s.stepCount == 2;
    const KernelStep& last = s.steps[s.stepCount - 1];
    if (last.out != plan.count - 1) return false;
    if (!rule->scaled) return true;
    // Times a number on either side: the product's bits are the same.
    if (!CombinesWithNumber<element_rules::MultiplyOp>(last) || (last.l >= 0 ? last.l : last.r) != first.out)
        return false;
    rule->factor = last.l >= 0 ? last.rn : last.ln;
    return true;
}

void OperatorLine::Took(int32_t to) { done_ = std::max(done_, std::min(to, count_)); }

bool OperatorLine::StillReads(CExpValue* line, const CExpValue* a, const CExpValue* b) {
    fused::Plan plan;
    NodeResult results[fused::kMaxNodes];
    int8_t readsB[fused::kMaxNodes] = {};
    return PlanOf(line, a, b, &plan, results, readsB);
}

// One inline block copy: copying only the used entries took three library calls.
OperatorLine::OperatorLine(const Steps& steps) : s_(steps) {}

void OperatorLine::Bind(const CalcValue* a, const CalcValue* b, CalcValue* out, int32_t count) {
    a_ = a;
    b_ = b;
    out_ = out;
    count_ = count;
    done_ = 0;
}

void OperatorLine::RunBlocks(int32_t to) {
    alignas(16) double blocks[kMaxNodes][kBlock];
    for (int32_t start = done_; start < to; start += kBlock) {
        const int m = static_cast<int>(std::min<int32_t>(kBlock, to - start));
        // Kernels go two bars at a time: an odd block gets one more bar without a value.
        const int even = m + (m & 1);
        for (int g = 0; g < s_.gatherCount; ++g) {
            const CalcValue* in = (s_.gathersB[g] ? b_ : a_) + start;
            double* block = blocks[s_.gathers[g]];
            fused::ValuesIn(in, block, m);
            if (even != m) block[m] = kInvalidValue;
        }
        RunKernels(s_.steps, s_.stepCount, blocks, even);
        fused::ValuesOut(blocks[s_.root], out_ + start, m);
    }
    done_ = std::max(done_, to);
}
