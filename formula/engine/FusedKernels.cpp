#include <emmintrin.h>
#include "formula/engine/ElementLanes.h"
#include "formula/engine/ElementRules.h"
#include "formula/engine/FusedPlan.h"
#include "formula/engine/FusedWideKernels.h"

namespace fused {

namespace {

using namespace element_rules;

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

using element_lanes::Invalid;
using element_lanes::IsValid;
using element_lanes::NonZero;
using element_lanes::Result;
using element_lanes::Select;
using element_lanes::Vector;

template <class Op>
void Both(const double* l, const double* r, double, double, int, double* out, int m) {
    for (int j = 0; j < m; j += 2)
        _mm_store_pd(out + j, element_lanes::BothLanes<Op>(_mm_load_pd(l + j), _mm_load_pd(r + j)));
}
template <class Op>
void SeriesLeft(const double* l, const double*, double, double rn, int, double* out, int m) {
    const __m128d number = _mm_set1_pd(rn);
    for (int j = 0; j < m; j += 2) _mm_store_pd(out + j, element_lanes::NumberLanes<Op>(_mm_load_pd(l + j), number));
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
    if (leftSeries && rightSeries) {
        if (BlockKernel wide = WideBinaryKernel(code, LaneShape::kBoth)) return wide;
    } else if (leftSeries && IsPlainNumber(rn)) {
        if (BlockKernel wide = WideBinaryKernel(code, LaneShape::kSeriesLeft)) return wide;
    } else if (rightSeries && IsPlainNumber(ln)) {
        if (BlockKernel wide = WideBinaryKernel(code, LaneShape::kSeriesRight)) return wide;
    }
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
    auto either = [](LaneShape shape, BlockKernel pair) {
        const BlockKernel wide = WideDivisionKernel(shape);
        return wide != nullptr ? wide : pair;
    };
    if (leftSeries && rightSeries) return either(LaneShape::kBoth, lanes::DivideBoth);
    if (IsPlainNumber(rn) && rn != 0.0) return either(LaneShape::kSeriesLeft, lanes::DivideByNumber);
    if (IsPlainNumber(ln)) return either(LaneShape::kSeriesRight, lanes::DivideNumberBy);
    return AllInvalid;
}

// The operation code of Op (for the ones whose steps are asked about).
template <class Op> constexpr int CodeOf();
template <> constexpr int CodeOf<AddOp>() { return kOpAdd; }
template <> constexpr int CodeOf<SubtractOp>() { return kOpSubtract; }
template <> constexpr int CodeOf<MultiplyOp>() { return kOpMultiply; }

template <class Op>
bool IsWide(BlockKernel kernel, LaneShape shape) {
    return IsWideBinaryKernel(kernel, CodeOf<Op>(), shape);
}

}  // namespace

template <class Op>
bool CombinesBoth(const KernelStep& step) {
    return step.kernel == lanes::Both<Op> || IsWide<Op>(step.kernel, LaneShape::kBoth);
}
template bool CombinesBoth<element_rules::AddOp>(const KernelStep&);
template bool CombinesBoth<element_rules::SubtractOp>(const KernelStep&);

template <class Op>
bool CombinesWithNumber(const KernelStep& step) {
    return step.kernel == lanes::SeriesLeft<Op> || step.kernel == lanes::SeriesRight<Op> ||
           IsWide<Op>(step.kernel, LaneShape::kSeriesLeft) || IsWide<Op>(step.kernel, LaneShape::kSeriesRight);
}
template bool CombinesWithNumber<element_rules::MultiplyOp>(const KernelStep&);

BlockKernel OperatorKernel(NodeKind kind, int code, bool leftSeries, bool rightSeries, double ln, double rn) {
    switch (kind) {
        case NodeKind::kBinary: return BinaryKernel(code, leftSeries, rightSeries, ln, rn);
        case NodeKind::kDivide: return DivisionKernel(leftSeries, rightSeries, ln, rn);
        case NodeKind::kUnary: return UnaryOfSeries;
        case NodeKind::kSquareRoot: return RootOrLogOfSeries<true>;
        case NodeKind::kLogarithm: return RootOrLogOfSeries<false>;
        case NodeKind::kOperand: break;
    }
    return AllInvalid;
}

int PlanKernels(const Plan& plan, const NodeResult* results, KernelStep* steps, int* gathers, int* gatherCount) {
    int stepCount = 0;
    *gatherCount = 0;
    for (int i = 0; i < plan.count; ++i) {
        const PlanNode& p = plan.nodes[i];
        if (!results[i].series) continue;
        if (p.kind == NodeKind::kOperand) {
            gathers[(*gatherCount)++] = i;
            continue;
        }
        const bool ls = results[p.left].series;
        const bool rs = p.right >= 0 && results[p.right].series;
        const double ln = results[p.left].number, rn = p.right >= 0 ? results[p.right].number : kInvalidValue;
        const BlockKernel kernel = OperatorKernel(p.kind, p.node->operation, ls, rs, ln, rn);
        const int code = p.kind == NodeKind::kUnary ? p.node->operation : 0;
        steps[stepCount++] = {kernel, static_cast<int8_t>(ls ? p.left : -1), static_cast<int8_t>(rs ? p.right : -1),
                              static_cast<int8_t>(i), code, ln, rn};
    }
    return stepCount;
}

}  // namespace fused
