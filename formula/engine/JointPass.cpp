#include "formula/engine/JointPass.h"
#include <algorithm>
#include <emmintrin.h>
#include "formula/engine/ChainLane.h"
#include "formula/engine/ElementLanes.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/OperatorLine.h"
#include "formula/engine/RecursiveChain.h"

namespace {

// Bars of a group: the line's operators between two groups must fit in the processor's window of
// instructions that wait on the divisions.
constexpr int32_t kGroup = 8;
static_assert(kGroup % 2 == 0, "the steady groups go two bars at a time");
// Bars of the third line at a time: over fewer, the cost of a run outweighs the overlap.
constexpr int32_t kThirdStretch = 8 * kGroup;

// The line's two averages in the lanes of one register (the first in the low lane): each lane
// computes what ChainLane::Next does with the same operations, one instruction serving both.
struct AveragePair {
    __m128d y, p, q, d;

    static AveragePair Of(const ChainLane& a, const ChainLane& b) {
        return {_mm_set_pd(b.y, a.y), _mm_set_pd(b.p, a.p), _mm_set_pd(b.q, a.q), _mm_set_pd(b.d, a.d)};
    }
    ChainLane LaneOf(int j) const {
        using element_lanes::Lane;
        return {nullptr, nullptr, nullptr, 0, Lane(y, j), Lane(p, j), Lane(q, j), Lane(d, j)};
    }
    void Into(ChainLane& a, ChainLane& b) const {
        a.y = element_lanes::Lane(y, 0);
        b.y = element_lanes::Lane(y, 1);
    }
    // Both averages' bar for the inputs v.
    inline __m128d Next(__m128d v);
};

struct Stepped {
    __m128d y, result;
};

// A bar with an invalid input: each average on its own. By value, so that the pair's running
// values stay in registers in the loop.
__attribute__((noinline)) Stepped EachOnItsOwn(AveragePair pair, __m128d v) {
    ChainLane a = pair.LaneOf(0), b = pair.LaneOf(1);
    const double ra = a.Next(element_lanes::Lane(v, 0)), rb = b.Next(element_lanes::Lane(v, 1));
    return {_mm_set_pd(b.y, a.y), _mm_set_pd(rb, ra)};
}

__m128d AveragePair::Next(__m128d v) {
    if (_mm_movemask_pd(element_lanes::IsValid(v)) != 3) [[unlikely]] {
        const Stepped s = EachOnItsOwn(*this, v);
        y = s.y;
        return s.result;
    }
    y = _mm_div_pd(_mm_add_pd(_mm_mul_pd(p, y), _mm_mul_pd(q, v)), d);
    return element_lanes::FiniteOrInvalid(y);
}

// The follower over the line's result: the bars its own start and run would give it, and the
// third line's when it is a BarRule over the line and the follower (thirdBars not null).
struct FollowerLane {
    ChainLane z;
    const CalcValue* line;
    bool waiting;
    bool headKeepsValue;
    CalcValue* thirdBars;
    BarRule third;
    const CalcValue* thirdLeft;  // the third line's operands (BarRule::Left, Right)
    const CalcValue* thirdRight;

    // The follower's bar k; the line's bar k goes to *line.
    double Follow(int32_t k, double* lineBar) {
        const double v = line[k].value;
        *lineBar = v;
        double w;
        if (IsInvalidValue(v)) [[unlikely]] {
            w = kInvalidValue;
        } else if (waiting) [[unlikely]] {
            // As a follower's head: its first valid bar starts the running value.
            waiting = false;
            z.y = v;
            w = headKeepsValue ? v : kInvalidValue;
        } else {
            w = z.NextOfValid(v);
        }
        z.out[k].value = w;
        return w;
    }
    void Take(int32_t k) {
        double v;
        const double w = Follow(k, &v);
        if (thirdBars != nullptr) thirdBars[k].value = third.Of(v, w);
    }
    // Bars k and k + 1, the third line's in lanes (kThirdSubtracts: its rule's subtract).
    template <bool kThirdSubtracts>
    void TakePair(int32_t k) {
        double v;
        Follow(k, &v);
        Follow(k + 1, &v);
        if (thirdBars != nullptr) third.PairOf<kThirdSubtracts>(thirdLeft, thirdRight, thirdBars, k);
    }
};

// The line's bars by its kernels, over blocks of the averages' bars.
class KernelLine {
public:
    KernelLine(const fused::KernelStep* steps, int stepCount, double (*blocks)[fused::kBlock], int slotA, int slotB,
               int root, CalcValue* out)
        : steps_(steps), stepCount_(stepCount), blocks_(blocks), blockA_(blocks[slotA]), blockB_(blocks[slotB]),
          line_(blocks[root]), out_(out) {}

    // Bars i and i + 1 (second: whether it is one), the j-th and the next of their group, of both
    // averages: y0 the first's and the second's bar i, y1 their bar i + 1. Each block gets its pair
    // in one store, which the kernels' load of the pair then takes (a load of what two stores
    // wrote would wait for both to leave the core).
    void Pair(int32_t, int j, __m128d y0, __m128d y1, bool) {
        _mm_store_pd(blockA_ + j, _mm_unpacklo_pd(y0, y1));
        _mm_store_pd(blockB_ + j, _mm_unpackhi_pd(y0, y1));
    }
    // The m bars of the group from bar s, once its pairs are in.
    void Group(int32_t s, int m) {
        // Kernels go two bars at a time: an odd group has one more bar without a value.
        fused::RunKernels(steps_, stepCount_, blocks_, m + (m & 1));
        for (int j = 0; j < m; ++j) out_[s + j].value = line_[j];
    }

private:
    const fused::KernelStep* steps_;
    int stepCount_;
    double (*blocks_)[fused::kBlock];
    double* blockA_;
    double* blockB_;
    const double* line_;
    CalcValue* out_;
};

// A line that is one operator over the two averages (first Op second), in registers.
template <class Op>
class OneOperatorLine {
public:
    explicit OneOperatorLine(CalcValue* out) : out_(out) {}

    void Pair(int32_t i, int, __m128d y0, __m128d y1, bool second) {
        const __m128d v = element_lanes::BothLanes<Op>(_mm_unpacklo_pd(y0, y1), _mm_unpackhi_pd(y0, y1));
        _mm_storel_pd(&out_[i].value, v);
        if (second) _mm_storeh_pd(&out_[i + 1].value, v);
    }
    void Group(int32_t, int) {}

private:
    CalcValue* out_;
};

}  // namespace

bool JointPass::Takes(const RecursiveChain* follower, int chainCount, int gatherCount, RecursiveChain* const* chainOf,
                      int32_t from) {
    return follower != nullptr && follower->Pending() && follower->next_ == 0 && follower->waiting_ && from == 0 &&
           chainCount == 2 && gatherCount == 2 && chainOf[0] != nullptr && chainOf[1] != nullptr &&
           chainOf[0] != chainOf[1];
}

void JointPass::Run(RecursiveChain& a, int slotA, RecursiveChain& b, int slotB, const fused::KernelStep* steps,
                    int stepCount, double (*blocks)[fused::kBlock], int root, CalcValue* out, int32_t n,
                    RecursiveChain& follower) {
    // The plan's operands come left first: a is the operator's left one.
    if (stepCount == 1 && steps[0].l == slotA && steps[0].r == slotB) {
        if (fused::CombinesBoth<element_rules::SubtractOp>(steps[0])) {
            OneOperatorLine<element_rules::SubtractOp> line(out);
            return RunWith(line, a, b, out, n, follower);
        }
        if (fused::CombinesBoth<element_rules::AddOp>(steps[0])) {
            OneOperatorLine<element_rules::AddOp> line(out);
            return RunWith(line, a, b, out, n, follower);
        }
    }
    KernelLine line(steps, stepCount, blocks, slotA, slotB, root, out);
    RunWith(line, a, b, out, n, follower);
}

template <class Line>
void JointPass::RunWith(Line line, RecursiveChain& a, RecursiveChain& b, CalcValue* out, int32_t n,
                        RecursiveChain& follower) {
    OperatorLine* const third = FollowingLine::ThirdOf(&follower);
    const BarRule* const rule = third != nullptr ? third->Rule() : nullptr;
    if (rule != nullptr && !rule->subtract) return Pass<Line, false>(line, a, b, out, n, follower, third);
    Pass<Line, true>(line, a, b, out, n, follower, third);
}

template <class Line, bool kThirdSubtracts>
void JointPass::Pass(Line line, RecursiveChain& a, RecursiveChain& b, CalcValue* out, int32_t n,
                     RecursiveChain& follower, OperatorLine* third) {
    a.WriteTo(nullptr, 0);
    b.WriteTo(nullptr, 0);
    // Up to the later start, the averages' bars go to their results as on their own.
    const int32_t from = std::min(std::max(a.next_, b.next_), n);
    a.RunAlone(from);
    b.RunAlone(from);
    RecursiveChain& f = follower;
    ChainLane l{a.x_, a.out_, nullptr, 0, a.y_, a.p_, a.q_, a.d_};
    ChainLane r{b.x_, b.out_, nullptr, 0, b.y_, b.p_, b.q_, b.d_};
    const BarRule* const rule = third != nullptr ? third->Rule() : nullptr;
    const BarRule thirdRule = rule != nullptr ? *rule : BarRule();
    FollowerLane z{{f.x_, f.out_, nullptr, 0, f.y_, f.p_, f.q_, f.d_}, out, true, f.headKeepsValue_,
                   rule != nullptr ? third->Bars() : nullptr, thirdRule, thirdRule.Left(out, f.out_),
                   thirdRule.Right(out, f.out_)};
    const CalcValue* const xa = l.x;
    const CalcValue* const xb = r.x;
    AveragePair pair = AveragePair::Of(l, r);
    for (int32_t s = 0; s < n; s += kGroup) {
        const int m = static_cast<int>(std::min<int32_t>(kGroup, n - s));
        // The follower takes the group before, whose bars of the line are written.
        const int32_t before = s - kGroup;
        if (s >= from && before >= 0 && m == kGroup) {
            for (int j = 0; j < kGroup; j += 2) {
                const int32_t i = s + j;
                const __m128d y0 = pair.Next(_mm_loadh_pd(_mm_load_sd(&xa[i].value), &xb[i].value));
                const __m128d y1 = pair.Next(_mm_loadh_pd(_mm_load_sd(&xa[i + 1].value), &xb[i + 1].value));
                z.TakePair<kThirdSubtracts>(before + j);
                line.Pair(i, j, y0, y1, true);
            }
        } else {
            // A group with bars before the averages' start, the first, or the last short one.
            pair.Into(l, r);
            auto average = [&](ChainLane& c, const RecursiveChain& chain, int32_t i) {
                return i < from ? chain.out_[i].value : c.Next(c.x[i].value);
            };
            for (int j = 0; j < m; j += 2) {
                const int32_t i = s + j;
                const double a0 = average(l, a, i), b0 = average(r, b, i);
                if (before >= 0) z.Take(before + j);
                double a1 = kInvalidValue, b1 = kInvalidValue;
                if (j + 1 < m) {
                    a1 = average(l, a, i + 1);
                    b1 = average(r, b, i + 1);
                    if (before >= 0) z.Take(before + j + 1);
                }
                line.Pair(i, j, _mm_set_pd(b0, a0), _mm_set_pd(b1, a1), j + 1 < m);
            }
            if (before >= 0)
                for (int j = m; j < kGroup; ++j) z.Take(before + j);
            pair = AveragePair::Of(l, r);
        }
        line.Group(s, m);
        if (third != nullptr && rule == nullptr && before >= 0 && s % kThirdStretch == 0) third->RunTo(s);
    }
    for (int32_t k = n > 0 ? (n - 1) / kGroup * kGroup : 0; k < n; ++k) z.Take(k);
    if (rule != nullptr) third->Took(n);
    pair.Into(l, r);
    a.y_ = l.y;
    b.y_ = r.y;
    a.next_ = std::max(a.next_, n);
    b.next_ = std::max(b.next_, n);
    f.y_ = z.z.y;
    f.waiting_ = z.waiting;
    f.next_ = n;
}
