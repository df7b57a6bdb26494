// The plan of a subtree of element-wise operators and its kernels over blocks of bars, shared
// by the fused evaluation of a subtree (FusedOperators) and by an output line of operators
// computed in an earlier line's pass (OperatorLine).
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/SeriesOperators.h"

namespace fused {

// Operators and operands of one fused subtree; operators beyond it are operands (evaluated, and
// fused, as subtrees of their own). A binary operator adds one operand: at most half the nodes
// and one are operands.
constexpr int kMaxNodes = 32;
constexpr int kMaxOperands = kMaxNodes / 2 + 1;
// Bars per block: every operator's block of results stays in the first-level cache.
constexpr int kBlock = 128;

enum class NodeKind : uint8_t { kOperand, kBinary, kDivide, kUnary, kSquareRoot, kLogarithm };

inline NodeKind KindOf(const ExprNode* node) {
    if (node == nullptr) return NodeKind::kOperand;
    const int code = node->operation;
    if (code == kOpDivide) return NodeKind::kDivide;
    if (code == kOpSqrt) return NodeKind::kSquareRoot;
    if (code == kOpLn) return NodeKind::kLogarithm;
    if (IsBinaryOperatorCode(code)) return NodeKind::kBinary;
    if (IsUnaryOperatorCode(code)) return NodeKind::kUnary;
    return NodeKind::kOperand;
}

inline bool IsBinaryKind(NodeKind k) { return k == NodeKind::kBinary || k == NodeKind::kDivide; }

// The one operand of a unary operator: NOT takes the right child when the parser put it there.
inline ExprNode* UnaryOperand(const ExprNode* node) {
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

// An operator of the plan as a kernel over blocks indexed by plan node (-1: a number).
struct KernelStep {
    BlockKernel kernel;
    int8_t l;
    int8_t r;
    int8_t out;
    int code;
    double ln;
    double rn;
};

// The kernel of an operator of the kind and operation code over operands of these shapes (a
// series, or the number ln or rn), as the whole-series operators choose.
BlockKernel OperatorKernel(NodeKind kind, int code, bool leftSeries, bool rightSeries, double ln, double rn);

// The plan's operators with a series result as kernels, in the plan's order, chosen by the
// operands' shapes as the whole-series operators choose (results: what every node gave; the
// operators' numbers and series flags set). Answers the step count; the plan indices of the
// series operands go to gathers (*gatherCount of them).
int PlanKernels(const Plan& plan, const NodeResult* results, KernelStep* steps, int* gathers, int* gatherCount);

// Whether the step is Op's rule over two series operands, the lanes of two bars at a time
// (element_lanes::BothLanes): for AddOp and SubtractOp.
template <class Op>
bool CombinesBoth(const KernelStep& step);
// Whether the step is Op's rule over a series operand and a number (its ln or rn): for
// MultiplyOp.
template <class Op>
bool CombinesWithNumber(const KernelStep& step);

// The steps over the first m bars of blocks[plan index] (m even: the kernels go two bars at a
// time, and every operand block holds its m bars).
inline void RunKernels(const KernelStep* steps, int count, double (*blocks)[kBlock], int m) {
    for (int s = 0; s < count; ++s) {
        const KernelStep& t = steps[s];
        t.kernel(t.l >= 0 ? blocks[t.l] : nullptr, t.r >= 0 ? blocks[t.r] : nullptr, t.ln, t.rn, t.code,
                 blocks[t.out], m);
    }
}

}  // namespace fused
