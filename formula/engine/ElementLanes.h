// The element rules of FormulaMarkers.h two doubles at a time, in the lanes of an SSE2 register
// (which every x86-64 processor has; it rounds each double as the one-element instructions do).
#pragma once
#include <emmintrin.h>
#include "formula/engine/ElementRules.h"
#include "formula/engine/FormulaMarkers.h"

namespace element_lanes {

inline __m128d Invalid() { return _mm_set1_pd(kInvalidValue); }
// !IsInvalidValue, lane by lane (true for NaN, as the comparison of doubles is).
inline __m128d IsValid(__m128d x) { return _mm_cmpneq_pd(x, Invalid()); }
// Where the mask is set a, else b.
inline __m128d Select(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}
inline __m128d Magnitude(__m128d y) {
    return _mm_and_pd(y, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL)));
}
// |y| at most the largest double: false for infinities and NaN, as std::isfinite.
inline __m128d IsFinite(__m128d y) { return _mm_cmple_pd(Magnitude(y), _mm_set1_pd(1.7976931348623157e308)); }
// FiniteOrInvalid.
inline __m128d FiniteOrInvalid(__m128d y) { return Select(IsFinite(y), y, Invalid()); }
// Lane j (0: the low one).
inline double Lane(__m128d v, int j) { return j == 0 ? _mm_cvtsd_f64(v) : _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

inline __m128d Truth(__m128d mask) { return _mm_and_pd(mask, _mm_set1_pd(1.0)); }
inline __m128d NonZero(__m128d x) { return _mm_cmpneq_pd(x, _mm_setzero_pd()); }

// The vector form of each operation of ElementRules.h; kFinite: the result goes through
// FiniteOrInvalid. Power has none (there is no vector pow): its bars go one by one.
template <class Op> struct Vector { static constexpr bool kExists = false; };
#define ZQ_VECTOR_OP(Op, finite, expression)                                     \
    template <> struct Vector<element_rules::Op> {                               \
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

// BothElements<Op> lane by lane. Lanes without a value compute on 0 and then take the invalid
// value, so that none overflows where the one-element rule computes nothing.
template <class Op>
inline __m128d BothLanes(__m128d a, __m128d b) {
    const __m128d valid = _mm_and_pd(IsValid(a), IsValid(b));
    return Result<Vector<Op>::kFinite>(valid, Vector<Op>::Apply(_mm_and_pd(valid, a), _mm_and_pd(valid, b)));
}

// ElementAndNumber<Op, true> lane by lane, for a plain number.
template <class Op>
inline __m128d NumberLanes(__m128d a, __m128d number) {
    const __m128d valid = IsValid(a);
    return Result<Vector<Op>::kFinite>(valid, Vector<Op>::Apply(_mm_and_pd(valid, a), number));
}

}  // namespace element_lanes
