/*
 * Computes the binary operators and the division over blocks of doubles in AVX2 registers, and
 * copies values between elements and blocks. Each block kernel loops through OverBlock, which
 * loads a register, applies a register rule such as BothOf or DivideOf and stores the result; the
 * rules are templates over Quad or Pair, so one text serves four lanes and two. A process-wide
 * switch, first set from what the processor has, decides whether the choosing functions hand out
 * these kernels or null, and which way the copies go.
 */
#include "formula/engine/FusedWideKernels.h"
#include <immintrin.h>
#include <atomic>
#include "formula/engine/ElementRules.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"

// Only the functions of this region are built for AVX2 (no inline function of a header is
// emitted here in an AVX2 form another caller might take), and none fuses a multiply-add.
#pragma GCC push_options
#pragma GCC target("avx2,no-fma")

namespace {

using namespace element_rules;

// The lane rules of ElementLanes.h for registers of four (Quad) and of two (Pair) doubles: the
// same comparisons (the unordered not-equal, true for NaN, as SSE2's cmpneq), the same masks.
struct Quad {
    typedef __m256d V;
    static constexpr int kLanes = 4;
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Set(double x) { return _mm256_set1_pd(x); }
    static V Zero() { return _mm256_setzero_pd(); }
    static V And(V a, V b) { return _mm256_and_pd(a, b); }
    static V Or(V a, V b) { return _mm256_or_pd(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    template <int kPredicate>
    static V Cmp(V a, V b) { return _mm256_cmp_pd(a, b, kPredicate); }
    static V Magnitude(V y) { return _mm256_and_pd(y, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL))); }
};
// Serves the last two bars of a block. It needs the wide processor too: a compare with a free
// predicate is an AVX instruction even for two lanes.
struct Pair {
    typedef __m128d V;
    static constexpr int kLanes = 2;
    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V Set(double x) { return _mm_set1_pd(x); }
    static V Zero() { return _mm_setzero_pd(); }
    static V And(V a, V b) { return _mm_and_pd(a, b); }
    static V Or(V a, V b) { return _mm_or_pd(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm_div_pd(a, b); }
    template <int kPredicate>
    static V Cmp(V a, V b) { return _mm_cmp_pd(a, b, kPredicate); }
    static V Magnitude(V y) { return _mm_and_pd(y, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL))); }
};

template <class W>
struct Lanes {
    typedef typename W::V V;
    static V Invalid() { return W::Set(kInvalidValue); }
    // A NaN passes as valid here because the compare is unordered; after arithmetic, IsFinite then
    // turns it into the invalid value, while a comparison operator gives its 0 or 1.
    static V IsValid(V x) { return W::template Cmp<_CMP_NEQ_UQ>(x, Invalid()); }
    static V NonZero(V x) { return W::template Cmp<_CMP_NEQ_UQ>(x, W::Zero()); }
    static V Truth(V mask) { return W::And(mask, W::Set(1.0)); }
    static V Select(V mask, V a, V b) { return W::Or(W::And(mask, a), W::AndNot(mask, b)); }
    // The bound is the largest finite double. Infinity exceeds it and a NaN fails the ordered
    // compare, so 1e308 * 10 ends up invalid.
    static V IsFinite(V y) { return W::template Cmp<_CMP_LE_OS>(W::Magnitude(y), W::Set(1.7976931348623157e308)); }
    template <bool kFinite>
    static V Result(V valid, V y) {
        if (kFinite) valid = W::And(valid, IsFinite(y));
        return Select(valid, y, Invalid());
    }
};

// The operations of ElementLanes.h's Vector, lane by lane.
template <class Op> struct Wide { static constexpr bool kExists = false; };
#define ZQ_WIDE_OP(Op, finite, expression)                                  \
    template <> struct Wide<Op> {                                           \
        static constexpr bool kExists = true, kFinite = finite;             \
        template <class W>                                                  \
        static typename W::V Apply(typename W::V l, typename W::V r) {      \
            typedef Lanes<W> L;                                             \
            (void)sizeof(L);                                                \
            return expression;                                              \
        }                                                                   \
    };
// Arithmetic can overflow and asks for the finite check; the comparisons and logic give only 0 or
// 1 and skip it. With a NaN operand not-equal gives 1 and the other comparisons 0, and a NaN
// counts as nonzero for OR and AND.
ZQ_WIDE_OP(AddOp, true, W::Add(l, r))
ZQ_WIDE_OP(SubtractOp, true, W::Sub(l, r))
ZQ_WIDE_OP(MultiplyOp, true, W::Mul(l, r))
ZQ_WIDE_OP(LessOp, false, L::Truth(W::template Cmp<_CMP_LT_OS>(l, r)))
ZQ_WIDE_OP(GreaterOp, false, L::Truth(W::template Cmp<_CMP_GT_OS>(l, r)))
ZQ_WIDE_OP(EqualOp, false, L::Truth(W::template Cmp<_CMP_EQ_OQ>(l, r)))
ZQ_WIDE_OP(GreaterEqualOp, false, L::Truth(W::template Cmp<_CMP_GE_OS>(l, r)))
ZQ_WIDE_OP(LessEqualOp, false, L::Truth(W::template Cmp<_CMP_LE_OS>(l, r)))
ZQ_WIDE_OP(NotEqualOp, false, L::Truth(W::template Cmp<_CMP_NEQ_UQ>(l, r)))
ZQ_WIDE_OP(OrOp, false, L::Truth(W::Or(L::NonZero(l), L::NonZero(r))))
ZQ_WIDE_OP(AndOp, false, L::Truth(W::And(L::NonZero(l), L::NonZero(r))))
#undef ZQ_WIDE_OP

// One register of each kernel: lanes without a value compute on harmless operands (0, or a
// divisor of 1) and then take the invalid value, as the two-bar kernels do.
template <class W, class Op>
typename W::V BothOf(typename W::V a, typename W::V b) {
    typedef Lanes<W> L;
    // For an addition with lanes a = {3, invalid} and b = {4, 5} the mask is {on, off}: the sum
    // runs on {3, 0} and {4, 0}, gives {7, 0}, and Result replaces the second lane by the invalid
    // value.
    const typename W::V valid = W::And(L::IsValid(a), L::IsValid(b));
    return L::template Result<Wide<Op>::kFinite>(valid, Wide<Op>::template Apply<W>(W::And(valid, a), W::And(valid, b)));
}
template <class W, class Op>
typename W::V LeftOf(typename W::V a, typename W::V number) {
    typedef Lanes<W> L;
    // Only the series lane is tested. The number must be known valid before this kernel is chosen,
    // or it would be computed with like any value.
    const typename W::V valid = L::IsValid(a);
    return L::template Result<Wide<Op>::kFinite>(valid, Wide<Op>::template Apply<W>(W::And(valid, a), number));
}
template <class W, class Op>
typename W::V RightOf(typename W::V number, typename W::V b) {
    typedef Lanes<W> L;
    const typename W::V valid = L::IsValid(b);
    return L::template Result<Wide<Op>::kFinite>(valid, Wide<Op>::template Apply<W>(number, W::And(valid, b)));
}
template <class W>
typename W::V DivideOf(typename W::V a, typename W::V b) {
    typedef Lanes<W> L;
    // A zero divisor makes the lane invalid too: 6 / 0 is computed as 0 / 1 and then replaced, so
    // no lane really divides by zero.
    const typename W::V valid = W::And(W::And(L::IsValid(a), L::IsValid(b)), L::NonZero(b));
    return L::template Result<true>(valid, W::Div(W::And(valid, a), L::Select(valid, b, W::Set(1.0))));
}
template <class W>
typename W::V DivideByOf(typename W::V a, typename W::V divisor) {
    typedef Lanes<W> L;
    // The divisor is not tested for zero here; dividing by zero gives infinity or NaN in every
    // lane, and the finite check makes those invalid.
    const typename W::V valid = L::IsValid(a);
    return L::template Result<true>(valid, W::Div(W::And(valid, a), divisor));
}
template <class W>
typename W::V DivideNumberOf(typename W::V dividend, typename W::V b) {
    typedef Lanes<W> L;
    const typename W::V valid = W::And(L::IsValid(b), L::NonZero(b));
    // The dividend needs no mask: where b is invalid or zero it is divided by 1 and the quotient
    // dropped.
    return L::template Result<true>(valid, W::Div(dividend, L::Select(valid, b, W::Set(1.0))));
}

// The m bars (m even) four at a time, the last two in a pair when m is not a multiple of four.
template <class Step>
inline void OverBlock(int m, Step step) {
    int j = 0;
    // For m = 6 this takes bars 0 to 3 and the pair takes 4 and 5. An odd m breaks the scheme:
    // with 7 the pair would still stop at bar 5.
    for (; j + 4 <= m; j += 4) step.template operator()<Quad>(j);
    if (j < m) step.template operator()<Pair>(j);
}

template <class Op>
void Both(const double* l, const double* r, double, double, int, double* out, int m) {
    OverBlock(m, [=]<class W>(int j) { W::Store(out + j, BothOf<W, Op>(W::Load(l + j), W::Load(r + j))); });
}
template <class Op>
void SeriesLeft(const double* l, const double*, double, double rn, int, double* out, int m) {
    OverBlock(m, [=]<class W>(int j) { W::Store(out + j, LeftOf<W, Op>(W::Load(l + j), W::Set(rn))); });
}
template <class Op>
void SeriesRight(const double*, const double* r, double ln, double, int, double* out, int m) {
    OverBlock(m, [=]<class W>(int j) { W::Store(out + j, RightOf<W, Op>(W::Set(ln), W::Load(r + j))); });
}
void DivideBoth(const double* l, const double* r, double, double, int, double* out, int m) {
    OverBlock(m, [=]<class W>(int j) { W::Store(out + j, DivideOf<W>(W::Load(l + j), W::Load(r + j))); });
}
void DivideByNumber(const double* l, const double*, double, double rn, int, double* out, int m) {
    OverBlock(m, [=]<class W>(int j) { W::Store(out + j, DivideByOf<W>(W::Load(l + j), W::Set(rn))); });
}
void DivideNumberBy(const double*, const double* r, double ln, double, int, double* out, int m) {
    OverBlock(m, [=]<class W>(int j) { W::Store(out + j, DivideNumberOf<W>(W::Set(ln), W::Load(r + j))); });
}

__attribute__((noinline)) void WideValuesIn(const CalcValue* in, double* to, int n) {
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        // Each load spans two whole elements, so this counts on an element being 16 bytes with its
        // value in the first eight.
        const __m256d a = _mm256_loadu_pd(&in[j].value), b = _mm256_loadu_pd(&in[j + 2].value);
        // The unpack works within each half and leaves the values in the order 0, 2, 1, 3; the
        // permutation 0xD8 swaps the middle two back.
        _mm256_storeu_pd(to + j, _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8));
    }
    for (; j < n; ++j) to[j] = in[j].value;
}

__attribute__((noinline)) void WideValuesOut(const double* from, CalcValue* out, int n) {
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256d v = _mm256_loadu_pd(from + j);
        const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
        _mm_storel_pd(&out[j].value, low);
        _mm_storeh_pd(&out[j + 1].value, low);
        _mm_storel_pd(&out[j + 2].value, high);
        _mm_storeh_pd(&out[j + 3].value, high);
    }
    for (; j < n; ++j) out[j].value = from[j];
}

}  // namespace

#pragma GCC pop_options

namespace {

bool ProcessorHasWideLanes() {
    // The probe may run while static objects are still being constructed, before the runtime has
    // filled in its processor data; this call makes it valid then.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

std::atomic<bool>& WideSwitch() {
    static std::atomic<bool> on{ProcessorHasWideLanes()};
    return on;
}

}  // namespace

namespace fused {

// Relaxed is enough: the flag guards no other data, and a thread that sees a change late only uses
// the other set of kernels, with the same results.
bool WideKernelsInUse() { return WideSwitch().load(std::memory_order_relaxed); }

void ValuesInBlock(const CalcValue* in, double* to, int n) {
    if (WideKernelsInUse()) return WideValuesIn(in, to, n);
    // A pair to a store: the two-bar kernels' load of the pair then takes it from that store.
    int j = 0;
    for (; j + 2 <= n; j += 2) _mm_storeu_pd(to + j, _mm_loadh_pd(_mm_load_sd(&in[j].value), &in[j + 1].value));
    if (j < n) to[j] = in[j].value;
}

void ValuesOutBlock(const double* from, CalcValue* out, int n) {
    if (WideKernelsInUse()) return WideValuesOut(from, out, n);
    for (int j = 0; j < n; ++j) out[j].value = from[j];
}

bool UseWideKernels(bool on) {
    static const bool has = ProcessorHasWideLanes();
    // The processor's answer overrides the request, so asking for the wide kernels cannot enable
    // them where AVX2 is missing. The old state comes back from the same atomic step, for the
    // caller to restore later.
    return WideSwitch().exchange(on && has);
}

namespace {

BlockKernel AnyWideBinaryKernel(int code, LaneShape shape) {
    BlockKernel kernel = nullptr;
    auto choose = [&]<class Op>() {
        // An operation without a Wide specialisation leaves kernel null; the compile-time test
        // also keeps the kernel templates from being instantiated for it, which would not compile.
        if constexpr (Wide<Op>::kExists) {
            switch (shape) {
                case LaneShape::kBoth: kernel = Both<Op>; break;
                case LaneShape::kSeriesLeft: kernel = SeriesLeft<Op>; break;
                case LaneShape::kSeriesRight: kernel = SeriesRight<Op>; break;
            }
        }
    };
    WithOperation(code, choose);
    return kernel;
}

}  // namespace

BlockKernel WideBinaryKernel(int code, LaneShape shape) {
    return WideKernelsInUse() ? AnyWideBinaryKernel(code, shape) : nullptr;
}

bool IsWideBinaryKernel(BlockKernel kernel, int code, LaneShape shape) {
    // The null test comes first because a code without a wide kernel answers null as well, and two
    // nulls would otherwise count as a match.
    return kernel != nullptr && kernel == AnyWideBinaryKernel(code, shape);
}

BlockKernel WideDivisionKernel(LaneShape shape) {
    if (!WideKernelsInUse()) return nullptr;
    switch (shape) {
        case LaneShape::kBoth: return DivideBoth;
        case LaneShape::kSeriesLeft: return DivideByNumber;
        case LaneShape::kSeriesRight: return DivideNumberBy;
    }
    return nullptr;
}

}  // namespace fused
