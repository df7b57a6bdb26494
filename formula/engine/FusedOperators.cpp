#include "formula/engine/FusedOperators.h"
#include <algorithm>
#include <cstdint>
#include <emmintrin.h>
#include "formula/engine/ElementRules.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/RecursiveChain.h"
#include "formula/engine/SeriesOperators.h"
#include "formula/engine/SharedCalls.h"

namespace {

using namespace element_rules;

// Operators and operands of one fused subtree; operators beyond it are operands (evaluated, and
// fused, as subtrees of their own). A binary operator adds one operand: at most half the nodes
// and one are operands.
constexpr int kMaxNodes = 32;
constexpr int kMaxOperands = kMaxNodes / 2 + 1;
// Bars per block: every operator's block of results stays in the first-level cache.
constexpr int kBlock = 128;
constexpr int32_t kFollowerShortSeries = 4096;
constexpr int kFollowerBlock = 32;

enum class NodeKind : uint8_t { kOperand, kBinary, kDivide, kUnary, kSquareRoot, kLogarithm };

NodeKind KindOf(const ExprNode* node) {
    if (node == nullptr) return NodeKind::kOperand;
    const int code = node->operation;
    if (code == kOpDivide) return NodeKind::kDivide;
    if (code == kOpSqrt) return NodeKind::kSquareRoot;
    if (code == kOpLn) return NodeKind::kLogarithm;
    if (IsBinaryOperatorCode(code)) return NodeKind::kBinary;
    if (IsUnaryOperatorCode(code)) return NodeKind::kUnary;
    return NodeKind::kOperand;
}

bool IsBinaryKind(NodeKind k) { return k == NodeKind::kBinary || k == NodeKind::kDivide; }

// The one operand of a unary operator: NOT takes the right child when the parser put it there.
ExprNode* UnaryOperand(const ExprNode* node) {
    return node->operation == kOpNot && node->right != nullptr ? node->right : node->left;
}

// The subtree in post-order: every operand before the operators that read it, operands in the
// order the node-by-node evaluation evaluates them (left subtree, then right).
struct PlanNode {
    ExprNode* node;
    NodeKind kind;
    int8_t left;       // plan index of the (first) operand; -1 for an operand
    int8_t right;      // plan index of the second operand of a binary operator, else -1
    int8_t operand;    // index among the operands (kind kOperand), else -1
};

struct Plan {
    PlanNode nodes[kMaxNodes];
    int count = 0;
    int operands = 0;

    // Adds the subtree; reserve slots stay free for what the caller still has to add.
    int Add(ExprNode* node, int reserve) {
        const NodeKind kind = KindOf(node);
        const int needed = kind == NodeKind::kOperand ? 1 : IsBinaryKind(kind) ? 3 : 2;
        if (kind == NodeKind::kOperand || count + needed + reserve > kMaxNodes)
            return Push({node, NodeKind::kOperand, -1, -1, static_cast<int8_t>(operands++)});
        if (IsBinaryKind(kind)) {
            const int l = Add(node->left, reserve + 2);
            const int r = Add(node->right, reserve + 1);
            return Push({node, kind, static_cast<int8_t>(l), static_cast<int8_t>(r), -1});
        }
        const int x = Add(UnaryOperand(node), reserve + 1);
        return Push({node, kind, static_cast<int8_t>(x), -1, -1});
    }
    int Push(const PlanNode& n) {
        nodes[count] = n;
        return count++;
    }
};

// What every node of the plan gave: a number, or a series (an operand's elements).
struct NodeResult {
    double number = kInvalidValue;
    bool series = false;
    const CalcValue* elements = nullptr;
};

// One operator over one block: l and r are the operands' blocks (null for a number), ln and rn
// their numbers, code the operation.
typedef void (*BlockKernel)(const double* l, const double* r, double ln, double rn, int code, double* out, int m);

template <class Op>
void BinaryBoth(const double* l, const double* r, double, double, int, double* out, int m) {
    for (int j = 0; j < m; ++j) out[j] = BothElements<Op>(l[j], r[j]);
}
template <class Op>
void BinarySeriesLeft(const double* l, const double*, double, double rn, int, double* out, int m) {
    for (int j = 0; j < m; ++j) out[j] = ElementAndNumber<Op, true>(l[j], rn);
}
template <class Op>
void BinarySeriesRight(const double*, const double* r, double ln, double, int, double* out, int m) {
    for (int j = 0; j < m; ++j) out[j] = ElementAndNumber<Op, false>(r[j], ln);
}
void AllInvalid(const double*, const double*, double, double, int, double* out, int m) {
    for (int j = 0; j < m; ++j) out[j] = kInvalidValue;
}
void UnaryOfSeries(const double* l, const double*, double, double, int code, double* out, int m) {
    for (int j = 0; j < m; ++j) out[j] = UnaryOfElement(code, l[j]);
}
template <bool kRoot>
void RootOrLogOfSeries(const double* l, const double*, double, double, int, double* out, int m) {
    for (int j = 0; j < m; ++j) out[j] = RootOrLogOfElement(kRoot, l[j]);
}

// The same rules two bars at a time (SSE2, which every x86-64 processor has, rounds each double
// as the one-element instructions do, and there is no fused multiply-add). Lanes without a value
// compute on harmless operands (0, or a divisor of 1), so that no lane divides by zero or
// overflows where the one-element rule computes nothing, and then take the invalid value.
namespace lanes {

inline __m128d Invalid() { return _mm_set1_pd(kInvalidValue); }
inline __m128d IsValid(__m128d x) { return _mm_cmpneq_pd(x, Invalid()); }
// Where the mask is set a, else b.
inline __m128d Select(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}
// |y| at most the largest double: false for infinities and NaN, as std::isfinite.
inline __m128d IsFinite(__m128d y) {
    const __m128d noSign = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    return _mm_cmple_pd(_mm_and_pd(y, noSign), _mm_set1_pd(1.7976931348623157e308));
}
inline __m128d Truth(__m128d mask) { return _mm_and_pd(mask, _mm_set1_pd(1.0)); }
inline __m128d NonZero(__m128d x) { return _mm_cmpneq_pd(x, _mm_setzero_pd()); }

// The vector form of each operation of ElementRules.h; kFinite: the result goes through
// FiniteOrInvalid. Power has none (there is no vector pow): its bars go one by one.
template <class Op> struct Vector { static constexpr bool kExists = false; };
#define ZQ_VECTOR_OP(Op, finite, expression)                                     \
    template <> struct Vector<Op> {                                              \
        static constexpr bool kExists = true, kFinite = finite;                  \
        static __m128d Apply(__m128d l, __m128d r) { return expression; }        \
    };
ZQ_VECTOR_OP(AddOp, true, _mm_add_pd(l, r))
ZQ_VECTOR_OP(SubtractOp, true, _mm_sub_pd(l, r))
ZQ_VECTOR_OP(MultiplyOp, true, _mm_mul_pd(l, r))
ZQ_VECTOR_OP(LessOp, false, Truth(_mm_cmplt_pd(l, r)))
ZQ_VECTOR_OP(GreaterOp, false, Truth(_mm_cmpgt_pd(l, r)))
ZQ_VECTOR_OP(EqualOp, false, Truth(_mm_cmpeq_pd(l, r)))
ZQ_VECTOR_OP(GreaterEqualOp, false, Truth(_mm_cmpge_pd(l, r)))
ZQ_VECTOR_OP(LessEqualOp, false, Truth(_mm_cmple_pd(l, r)))
ZQ_VECTOR_OP(NotEqualOp, false, Truth(_mm_cmpneq_pd(l, r)))
ZQ_VECTOR_OP(OrOp, false, Truth(_mm_or_pd(NonZero(l), NonZero(r))))
ZQ_VECTOR_OP(AndOp, false, Truth(_mm_and_pd(NonZero(l), NonZero(r))))
#undef ZQ_VECTOR_OP

// The lanes whose operands were valid (valid) keep what they computed (y).
template <bool kFinite>
inline __m128d Result(__m128d valid, __m128d y) {
    if (kFinite) valid = _mm_and_pd(valid, IsFinite(y));
    return Select(valid, y, Invalid());
}

template <class Op>
void Both(const double* l, const double* r, double, double, int, double* out, int m) {
    for (int j = 0; j < m; j += 2) {
        const __m128d a = _mm_load_pd(l + j), b = _mm_load_pd(r + j);
        const __m128d valid = _mm_and_pd(IsValid(a), IsValid(b));
        const __m128d y = Vector<Op>::Apply(_mm_and_pd(valid, a), _mm_and_pd(valid, b));
        _mm_store_pd(out + j, Result<Vector<Op>::kFinite>(valid, y));
    }
}
template <class Op>
void SeriesLeft(const double* l, const double*, double, double rn, int, double* out, int m) {
    const __m128d number = _mm_set1_pd(rn);
    for (int j = 0; j < m; j += 2) {
        const __m128d a = _mm_load_pd(l + j), valid = IsValid(a);
        _mm_store_pd(out + j, Result<Vector<Op>::kFinite>(valid, Vector<Op>::Apply(_mm_and_pd(valid, a), number)));
    }
}
template <class Op>
void SeriesRight(const double*, const double* r, double ln, double, int, double* out, int m) {
    const __m128d number = _mm_set1_pd(ln);
    for (int j = 0; j < m; j += 2) {
        const __m128d b = _mm_load_pd(r + j), valid = IsValid(b);
        _mm_store_pd(out + j, Result<Vector<Op>::kFinite>(valid, Vector<Op>::Apply(number, _mm_and_pd(valid, b))));
    }
}
void DivideBoth(const double* l, const double* r, double, double, int, double* out, int m) {
    for (int j = 0; j < m; j += 2) {
        const __m128d a = _mm_load_pd(l + j), b = _mm_load_pd(r + j);
        const __m128d valid = _mm_and_pd(_mm_and_pd(IsValid(a), IsValid(b)), NonZero(b));
        const __m128d y = _mm_div_pd(_mm_and_pd(valid, a), Select(valid, b, _mm_set1_pd(1.0)));
        _mm_store_pd(out + j, Result<true>(valid, y));
    }
}
void DivideByNumber(const double* l, const double*, double, double rn, int, double* out, int m) {
    const __m128d divisor = _mm_set1_pd(rn);
    for (int j = 0; j < m; j += 2) {
        const __m128d a = _mm_load_pd(l + j), valid = IsValid(a);
        _mm_store_pd(out + j, Result<true>(valid, _mm_div_pd(_mm_and_pd(valid, a), divisor)));
    }
}
void DivideNumberBy(const double*, const double* r, double ln, double, int, double* out, int m) {
    const __m128d dividend = _mm_set1_pd(ln);
    for (int j = 0; j < m; j += 2) {
        const __m128d b = _mm_load_pd(r + j), valid = _mm_and_pd(IsValid(b), NonZero(b));
        _mm_store_pd(out + j, Result<true>(valid, _mm_div_pd(dividend, Select(valid, b, _mm_set1_pd(1.0)))));
    }
}

}  // namespace lanes

// The kernels of a binary operator by the operands' shapes, as EvaluateBinaryOperator chooses.
BlockKernel BinaryKernel(int code, bool leftSeries, bool rightSeries, double ln, double rn) {
    BlockKernel kernel = AllInvalid;
    auto choose = [&]<class Op>() {
        if constexpr (lanes::Vector<Op>::kExists) {
            if (leftSeries && rightSeries) kernel = lanes::Both<Op>;
            else if (leftSeries && IsPlainNumber(rn)) kernel = lanes::SeriesLeft<Op>;
            else if (rightSeries && IsPlainNumber(ln)) kernel = lanes::SeriesRight<Op>;
        } else {
            if (leftSeries && rightSeries) kernel = BinaryBoth<Op>;
            else if (leftSeries && IsPlainNumber(rn)) kernel = BinarySeriesLeft<Op>;
            else if (rightSeries && IsPlainNumber(ln)) kernel = BinarySeriesRight<Op>;
        }
    };
    if (!WithOperation(code, choose)) choose.template operator()<UnknownOp>();
    return kernel;
}

// As EvaluateDivision chooses; a series operand's number is the series marker.
BlockKernel DivisionKernel(bool leftSeries, bool rightSeries, double ln, double rn) {
    if (leftSeries && rightSeries) return lanes::DivideBoth;
    if (IsPlainNumber(rn) && rn != 0.0) return lanes::DivideByNumber;
    if (IsPlainNumber(ln)) return lanes::DivideNumberBy;
    return AllInvalid;
}

struct Step {
    BlockKernel kernel;
    const double* l;
    const double* r;
    double ln;
    double rn;
    int code;
    double* out;
};

// Chain operands started while the operands are evaluated, run together once all are, block by
// block ahead of the one pass (whose operand blocks are then still in the cache).
constexpr int kMaxChains = 4;
struct Chains {
    RecursiveChain chains[kMaxChains];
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

// One pass over the bars [from, n) of the series operands: the operands' blocks are copied in,
// every operator with a series result runs over the block, the root's block is written out. Not
// inlined: its blocks take no stack while the operands are evaluated.
__attribute__((noinline)) void RunBlocks(const Plan& plan, const NodeResult* results, int32_t from, int32_t n,
                                         CalcValue* out, Chains& chains, RecursiveChain* follower) {
    alignas(16) double blocks[kMaxNodes][kBlock];
    Step steps[kMaxNodes];
    int stepCount = 0;
    int gathers[kMaxOperands];
    int gatherCount = 0;
    for (int i = 0; i < plan.count; ++i) {
        const PlanNode& p = plan.nodes[i];
        if (!results[i].series) continue;
        if (p.kind == NodeKind::kOperand) {
            gathers[gatherCount++] = i;
            continue;
        }
        const bool ls = results[p.left].series;
        const bool rs = p.right >= 0 && results[p.right].series;
        const double ln = results[p.left].number, rn = p.right >= 0 ? results[p.right].number : kInvalidValue;
        BlockKernel kernel = AllInvalid;
        switch (p.kind) {
            case NodeKind::kBinary: kernel = BinaryKernel(p.node->operation, ls, rs, ln, rn); break;
            case NodeKind::kDivide: kernel = DivisionKernel(ls, rs, ln, rn); break;
            case NodeKind::kUnary: kernel = UnaryOfSeries; break;
            case NodeKind::kSquareRoot: kernel = RootOrLogOfSeries<true>; break;
            case NodeKind::kLogarithm: kernel = RootOrLogOfSeries<false>; break;
            case NodeKind::kOperand: break;
        }
        const int code = p.kind == NodeKind::kUnary ? p.node->operation : 0;
        steps[stepCount++] = {kernel, ls ? blocks[p.left] : nullptr, rs ? blocks[p.right] : nullptr,
                              ln, rn, code, blocks[i]};
    }
    const double* root = blocks[plan.count - 1];
    // A chain operand's bars go straight into its block: its result array is never written
    // beyond the bars before the pass (and those its start wrote).
    RecursiveChain* chainOf[kMaxOperands];
    int32_t written[kMaxOperands];
    for (int g = 0; g < gatherCount; ++g) chainOf[g] = chains.BlockChainOf(gathers[g], n);
    AdvanceRecursiveChains(chains.started, chains.count, from);
    // A follower runs a block behind: over few bars, short blocks keep most of it in the loop.
    const int32_t block = follower != nullptr && n < kFollowerShortSeries ? kFollowerBlock : kBlock;
    for (int32_t start = from; start < n; start += block) {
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
        for (int g = 0; g < gatherCount; ++g) {
            const CalcValue* in = results[gathers[g]].elements + start;
            double* to = blocks[gathers[g]];
            for (int j = 0; j < written[g]; ++j) to[j] = in[j].value;
            if (even != m) to[m] = kInvalidValue;
        }
        for (int s = 0; s < stepCount; ++s) {
            const Step& t = steps[s];
            t.kernel(t.l, t.r, t.ln, t.rn, t.code, t.out, even);
        }
        for (int j = 0; j < m; ++j) out[start + j].value = root[j];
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
    FormulaSeries scratch[kMaxNodes];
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
    FormulaSeries operands[kMaxOperands];
    NodeResult results[kMaxNodes];
    int32_t length = 0;
    Chains chains;
    const bool oneLength = EvaluateOperands(formula, plan, result, operands, results, &length, chains);
    if (oneLength && GivesSeries(plan, results)) {
        *number = RunFused(plan, results, length, result, chains);
        return true;
    }
    RunRecursiveChains(chains.started, chains.count);
    *number = RunNodeByNode(plan, operands, results, result);
    return true;
}
