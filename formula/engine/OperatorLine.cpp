#include "formula/engine/OperatorLine.h"
#include <algorithm>
#include <emmintrin.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameLookup.h"

using namespace fused;

bool OperatorLine::PlanOf(CExpValue* line, const CExpValue* a, const CExpValue* b, Plan* plan, NodeResult* results,
                          int8_t* readsB) {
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

bool OperatorLine::Prepare(CExpValue* line, const CExpValue* a, const CExpValue* b) {
    plan_ = Plan();
    if (!PlanOf(line, a, b, &plan_, results_, readsB_)) return false;
    stepCount_ = PlanKernels(plan_, results_, steps_, gathers_, &gatherCount_);
    hasRule_ = RuleOf(&rule_);
    return true;
}

bool OperatorLine::RuleOf(BarRule* rule) const {
    if (stepCount_ < 1 || stepCount_ > 2) return false;
    const KernelStep& first = steps_[0];
    if (first.l < 0 || first.r < 0 || plan_.nodes[first.l].kind != NodeKind::kOperand ||
        plan_.nodes[first.r].kind != NodeKind::kOperand || readsB_[first.l] == readsB_[first.r])
        return false;
    if (CombinesBoth<element_rules::SubtractOp>(first)) rule->subtract = true;
    else if (CombinesBoth<element_rules::AddOp>(first)) rule->subtract = false;
    else return false;
    rule->swapped = readsB_[first.l] == 1;
    rule->scaled = stepCount_ == 2;
    const KernelStep& last = steps_[stepCount_ - 1];
    if (last.out != plan_.count - 1) return false;
    if (!rule->scaled) return true;
    // Times a number on either side: the product's bits are the same.
    if (!CombinesWithNumber<element_rules::MultiplyOp>(last) || (last.l >= 0 ? last.l : last.r) != first.out)
        return false;
    rule->factor = last.l >= 0 ? last.rn : last.ln;
    return true;
}

void OperatorLine::Took(int32_t to) { done_ = std::max(done_, std::min(to, count_)); }

bool OperatorLine::StillReads(CExpValue* line, const CExpValue* a, const CExpValue* b) {
    Plan plan;
    NodeResult results[fused::kMaxNodes];
    int8_t readsB[fused::kMaxNodes] = {};
    return PlanOf(line, a, b, &plan, results, readsB);
}

void OperatorLine::Bind(const CalcValue* a, const CalcValue* b, CalcValue* out, int32_t count) {
    a_ = a;
    b_ = b;
    out_ = out;
    count_ = count;
    done_ = 0;
}

void OperatorLine::RunTo(int32_t to) {
    alignas(16) double blocks[kMaxNodes][kBlock];
    to = std::min(to, count_);
    for (int32_t start = done_; start < to; start += kBlock) {
        const int m = static_cast<int>(std::min<int32_t>(kBlock, to - start));
        // Kernels go two bars at a time: an odd block gets one more bar without a value.
        const int even = m + (m & 1);
        for (int g = 0; g < gatherCount_; ++g) {
            const CalcValue* in = (readsB_[gathers_[g]] ? b_ : a_) + start;
            double* block = blocks[gathers_[g]];
            // A pair to a store: the kernels' load of the pair then takes it from that store.
            for (int j = 0; j < m; j += 2)
                _mm_store_pd(block + j, _mm_set_pd(j + 1 < m ? in[j + 1].value : kInvalidValue, in[j].value));
        }
        RunKernels(steps_, stepCount_, blocks, even);
        const double* root = blocks[plan_.count - 1];
        for (int j = 0; j < m; ++j) out_[start + j].value = root[j];
    }
    done_ = std::max(done_, to);
}
