#include <emmintrin.h>
#include "formula/engine/ElementRules.h"
#include "formula/engine/FusedPlan.h"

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

}  // namespace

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
        steps[stepCount++] = {kernel, static_cast<int8_t>(ls ? p.left : -1), static_cast<int8_t>(rs ? p.right : -1),
                              static_cast<int8_t>(i), code, ln, rn};
    }
    return stepCount;
}

}  // namespace fused
