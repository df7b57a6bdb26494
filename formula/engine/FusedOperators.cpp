#include "formula/engine/FusedOperators.h"
#include <algorithm>
#include <cstdint>
#include "formula/engine/ElementRules.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FirstObjects.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/FusedPlan.h"
#include "formula/engine/FusedWideKernels.h"
#include "formula/engine/JointPass.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/RecursiveChain.h"
#include "formula/engine/SeriesOperators.h"
#include "formula/engine/SharedCalls.h"

namespace {

using namespace element_rules;
using namespace fused;

constexpr int32_t kFollowerShortSeries = 4096;
constexpr int kFollowerBlock = 32;

// Chain operands started while the operands are evaluated, run together once all are, block by
// block ahead of the one pass (whose operand blocks are then still in the cache).
constexpr int kMaxChains = 4;
struct Chains {
    // Made as starts need them: most operands are no chain call.
    FirstObjects<RecursiveChain, kMaxChains> chains;
    RecursiveChain* started[kMaxChains] = {};
    int nodes[kMaxChains] = {};  // the plan index of each started chain's operand
    int count = 0;

    // The started chain of the operand at plan index i that the pass can take block by block
    // (it computes every bar the pass reads), else null.
    RecursiveChain* BlockChainOf(int i, int32_t n) const {
        for (int k = 0; k < count; ++k)
            if (nodes[k] == i && started[k]->End() == n) return started[k];
        return nullptr;
    }
};

// Operands that read one array (a call and its twin, a name read twice) are copied into one
// block: the steps reading a later one read the first one's. Answers the gathers left. Over a
// pass of fewer bars (a screening's last bars) the copies cost less than looking for them.
constexpr int32_t kMergedGathers = 64;
int MergeGathers(const NodeResult* results, KernelStep* steps, int stepCount, int* gathers, int gatherCount) {
    int kept = 0;
    for (int g = 0; g < gatherCount; ++g) {
        const int index = gathers[g];
        int same = -1;
        for (int k = 0; k < kept && same < 0; ++k)
            if (results[gathers[k]].elements == results[index].elements) same = gathers[k];
        if (same < 0) {
            gathers[kept++] = index;
            continue;
        }
        for (int s = 0; s < stepCount; ++s) {
            if (steps[s].l == index) steps[s].l = static_cast<int8_t>(same);
            if (steps[s].r == index) steps[s].r = static_cast<int8_t>(same);
        }
    }
    return kept;
}

// One pass over the bars [from, n) of the series operands: the operands' blocks are copied in,
// every operator with a series result runs over the block, the root's block is written out. Not
// inlined: its blocks take no stack while the operands are evaluated.
__attribute__((noinline)) void RunBlocks(const Plan& plan, const NodeResult* results, int32_t from, int32_t n,
                                         CalcValue* out, Chains& chains, RecursiveChain* follower) {
    alignas(16) double blocks[kMaxNodes][kBlock];
    KernelStep steps[kMaxNodes];
    int gathers[kMaxOperands];
    int gatherCount = 0;
    const int stepCount = PlanKernels(plan, results, steps, gathers, &gatherCount);
    if (chains.count == 0 && n - from >= kMergedGathers)
        gatherCount = MergeGathers(results, steps, stepCount, gathers, gatherCount);
    const double* root = blocks[plan.count - 1];
    // A chain operand's bars go straight into its block: its result array is never written
    // beyond the bars before the pass (and those its start wrote).
    RecursiveChain* chainOf[kMaxOperands];
    int32_t written[kMaxOperands];
    for (int g = 0; g < gatherCount; ++g) chainOf[g] = chains.BlockChainOf(gathers[g], n);
    AdvanceRecursiveChains(chains.started, chains.count, from);
    const bool joint = JointPass::Takes(follower, chains.count, gatherCount, chainOf, from);
    if (joint)
        JointPass::Run(*chainOf[0], gathers[0], *chainOf[1], gathers[1], steps, stepCount, blocks, plan.count - 1,
                       out, n, *follower);
    // A follower runs a block behind: over few bars, short blocks keep most of it in the loop.
    const int32_t block = follower != nullptr && n < kFollowerShortSeries ? kFollowerBlock : kBlock;
    for (int32_t start = joint ? n : from; start < n; start += block) {
        const int m = static_cast<int>(std::min<int32_t>(block, n - start));
        // Kernels go two bars at a time: an odd block gets one more bar without a value.
        const int even = m + (m & 1);
        for (int g = 0; g < gatherCount; ++g) {
            written[g] = m;
            if (chainOf[g] == nullptr) continue;
            written[g] = static_cast<int>(std::clamp<int32_t>(chainOf[g]->Next() - start, 0, m));
            chainOf[g]->WriteTo(blocks[gathers[g]], start);
        }
        // A follower reads the root's bars that the blocks before this one wrote.
        AdvanceWithFollower(chains.started, chains.count, start + m, follower, start);
        FollowingLine::Progress(follower);
        for (int g = 0; g < gatherCount; ++g) {
            double* to = blocks[gathers[g]];
            ValuesIn(results[gathers[g]].elements + start, to, written[g]);
            if (even != m) to[m] = kInvalidValue;
        }
        RunKernels(steps, stepCount, blocks, even);
        ValuesOut(root, out + start, m);
    }
    RunRecursiveChains(chains.started, chains.count);
    FollowingLine::End(follower);
}

// One operator of the node-by-node evaluation, with the whole-series operators.
// Under a last-bars plan each computes the bars its node is planned for, as it would on its own.
double EvaluateOperator(const PlanNode& p, const NodeResult& l, const FormulaSeries& ls, double rn,
                        const FormulaSeries& rs, FormulaSeries& s) {
    const int32_t tail = PlannedTailOf(p.node, s);
    switch (p.kind) {
        case NodeKind::kBinary: return EvaluateBinaryOperator(p.node->operation, l.number, ls, rn, rs, s, tail);
        case NodeKind::kDivide: return EvaluateDivision(l.number, ls, rn, rs, s, tail);
        case NodeKind::kUnary: return EvaluateUnaryOperator(p.node->operation, l.number, ls, s, tail);
        case NodeKind::kSquareRoot: return EvaluateRootOrLog(true, l.number, ls, s);
        case NodeKind::kLogarithm: return EvaluateRootOrLog(false, l.number, ls, s);
        case NodeKind::kOperand: break;
    }
    return kInvalidValue;
}

void CopyShapeOf(const FormulaSeries* from, FormulaSeries& to) {
    to.dataSource = from->dataSource;
    to.context = from->context;
}

// A call of a routine marked as a recursive chain (EMA, SMA), else null.
ChainStartFn ChainStartOf(const ExprNode* node) {
    if (node == nullptr || node->operation != kOpCall || !(node->flags & kNodeOwnsCallRecord)) return nullptr;
    const auto* record = static_cast<const FunctionCallRecord*>(node->payload);
    if (record == nullptr || record->m_pFunction == nullptr) return nullptr;
    return ChainRoutineStart(record->m_pFunction->m_routine);
}

// A chain call evaluated as the evaluator calls it (the plan's need handed over, a failed status
// or an exception giving the invalid value), up to its steady bars; true when it was started
// (into *number). A call with a twin in the line is evaluated whole: its result is shared.
bool StartChainOperand(CExpression* formula, ExprNode* node, int planIndex, FormulaSeries& s, Chains& chains,
                       double* number) {
    const ChainStartFn start = ChainStartOf(node);
    if (start == nullptr || chains.count == kMaxChains) return false;
    const SharedCallScope* shared = SharedCallScope::Active();
    if (shared != nullptr && shared->GroupOf(node) >= 0) return false;
    const auto* record = static_cast<const FunctionCallRecord*>(node->payload);
    if (LastBarsPlan* plan = LastBarsPlan::Active()) plan->SetCallTail(PlannedTailOf(node, s));
    if (static_cast<int>(chains.chains.size()) == chains.count) chains.chains.Add();
    RecursiveChain& chain = chains.chains[chains.count];
    int status = -1;
    bool pending = false;
    try {
        pending = start(formula, record->m_pArgs, &s, &status, number, &chain);
    } catch (...) {
        *number = kInvalidValue;
    }
    if (status >= 0) *number = kInvalidValue;
    if (pending) {
        chains.nodes[chains.count] = planIndex;
        chains.started[chains.count++] = &chain;
    }
    return true;
}

// The operands in evaluation order, each into a scratch series shaped like the result; chain
// calls among them are only started. True when every series among them has the same length (set
// in *length), answers the series marker and holds elements.
bool EvaluateOperands(CExpression* formula, const Plan& plan, const FormulaSeries* result, FormulaSeries* operands,
                      NodeResult* results, int32_t* length, Chains& chains) {
    bool oneLength = true;
    for (int i = 0; i < plan.count; ++i) {
        const PlanNode& p = plan.nodes[i];
        if (p.kind != NodeKind::kOperand) continue;
        FormulaSeries& s = operands[p.operand];
        CopyShapeOf(result, s);
        double x = kInvalidValue;
        if (!StartChainOperand(formula, p.node, i, s, chains, &x)) x = formula->Evaluate(p.node, &s);
        results[i] = {x, s.elements != nullptr, s.elements};
        if (s.elements == nullptr) continue;
        if (s.count <= 0 || (*length != 0 && s.count != *length) || !IsSeriesMarker(x)) oneLength = false;
        *length = s.count;
    }
    return oneLength;
}

// Which operators give a series (those with a series operand) and the numbers of the others,
// computed as the node-by-node evaluation does (their errors are not reported, as an operand's
// are not). True when the root gives a series.
bool GivesSeries(const Plan& plan, NodeResult* results) {
    FormulaSeries none;
    for (int i = 0; i < plan.count; ++i) {
        const PlanNode& p = plan.nodes[i];
        if (p.kind == NodeKind::kOperand) continue;
        const NodeResult& l = results[p.left];
        const NodeResult& r = p.right >= 0 ? results[p.right] : NodeResult{};
        if (l.series || r.series) {
            results[i] = {kSeriesMarker, true, nullptr};
            continue;
        }
        FormulaSeries scratch;
        results[i] = {EvaluateOperator(p, l, none, r.number, none, scratch), false, nullptr};
    }
    return results[plan.count - 1].series;
}

// Under a last-bars plan only the root's planned bars: every node of the subtree is planned for
// at least those, and the bars before them are left as they are, as the root would leave them.
double RunFused(const Plan& plan, const NodeResult* results, int32_t length, FormulaSeries* result, Chains& chains) {
    const int32_t from = RangeStart(length, PlannedTailOf(plan.nodes[plan.count - 1].node, *result));
    if (result->SizeForWriting(length)) {
        // The next line may run its average over this one's bars in the same loop.
        RecursiveChain* follower = from == 0 && chains.count > 0 ? FollowingLine::Begin(result) : nullptr;
        RunBlocks(plan, results, from, length, result->elements, chains, follower);
    } else {
        RunRecursiveChains(chains.started, chains.count);
    }
    return kSeriesMarker;
}

// Operator by operator with the whole-series operators, each result into a scratch series (the
// root's into the result) that its reader lets go of once it has read it.
// Not inlined: its scratch series take no stack while the operands are evaluated.
__attribute__((noinline)) double RunNodeByNode(const Plan& plan, FormulaSeries* operands, NodeResult* results,
                                               FormulaSeries* result) {
    FirstObjects<FormulaSeries, kMaxNodes> scratch(plan.count);
    FormulaSeries none;
    const int root = plan.count - 1;
    auto seriesOf = [&](int i) -> FormulaSeries& {
        return plan.nodes[i].kind == NodeKind::kOperand ? operands[plan.nodes[i].operand] : scratch[i];
    };
    for (int i = 0; i < plan.count; ++i) {
        const PlanNode& p = plan.nodes[i];
        if (p.kind == NodeKind::kOperand) continue;
        FormulaSeries& s = i == root ? *result : scratch[i];
        if (i != root) CopyShapeOf(result, s);
        FormulaSeries& ls = seriesOf(p.left);
        FormulaSeries& rs = p.right >= 0 ? seriesOf(p.right) : none;
        const double rn = p.right >= 0 ? results[p.right].number : kInvalidValue;
        results[i].number = EvaluateOperator(p, results[p.left], ls, rn, rs, s);
        ls.Release();
        rs.Release();
    }
    return results[root].number;
}

// An operator over another operator, or over two chain calls (whose bars then run together).
bool HasOperatorOperand(const ExprNode* node) {
    const NodeKind kind = KindOf(node);
    if (IsBinaryKind(kind))
        return KindOf(node->left) != NodeKind::kOperand || KindOf(node->right) != NodeKind::kOperand ||
               (ChainStartOf(node->left) != nullptr && ChainStartOf(node->right) != nullptr);
    return kind != NodeKind::kOperand && KindOf(UnaryOperand(node)) != NodeKind::kOperand;
}

}  // namespace

bool EvaluateFusedOperators(CExpression* formula, ExprNode* node, FormulaSeries* result, double* number) {
    if (!HasOperatorOperand(node)) return false;
    Plan plan;
    plan.Add(node, 0);
    // Only the plan's entries are made: every one is written before it is read.
    FirstObjects<FormulaSeries, kMaxOperands> operands(plan.operands);
    FirstObjects<NodeResult, kMaxNodes> results(plan.count);
    int32_t length = 0;
    Chains chains;
    const bool oneLength =
        EvaluateOperands(formula, plan, result, operands.data(), results.data(), &length, chains);
    if (oneLength && GivesSeries(plan, results.data())) {
        *number = RunFused(plan, results.data(), length, result, chains);
        return true;
    }
    RunRecursiveChains(chains.started, chains.count);
    *number = RunNodeByNode(plan, operands.data(), results.data(), result);
    return true;
}
