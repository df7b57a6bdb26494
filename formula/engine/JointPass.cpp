#include "formula/engine/JointPass.h"
#include <algorithm>
#include <emmintrin.h>
#include "formula/engine/ChainLane.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/OperatorLine.h"
#include "formula/engine/RecursiveChain.h"

namespace {

// Bars of a group: the line's operators between two groups must fit in the processor's window of
// instructions that wait on the divisions.
constexpr int32_t kGroup = 8;
// Bars of the third line at a time: over fewer, the cost of a run outweighs the overlap.
constexpr int32_t kThirdStretch = 8 * kGroup;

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
    a.WriteTo(nullptr, 0);
    b.WriteTo(nullptr, 0);
    // Up to the later start, the averages' bars go to their results as on their own.
    const int32_t from = std::min(std::max(a.next_, b.next_), n);
    a.RunAlone(from);
    b.RunAlone(from);
    RecursiveChain& f = follower;
    OperatorLine* const third = FollowingLine::ThirdOf(&follower);
    ChainLane l{a.x_, a.out_, nullptr, 0, a.y_, a.p_, a.q_, a.d_};
    ChainLane r{b.x_, b.out_, nullptr, 0, b.y_, b.p_, b.q_, b.d_};
    ChainLane z{f.x_, f.out_, nullptr, 0, f.y_, f.p_, f.q_, f.d_};
    bool waiting = true;
    const bool headKeepsValue = f.headKeepsValue_;
    auto follow = [&](int32_t k) {
        const double v = out[k].value;
        double w;
        if (waiting && !IsInvalidValue(v)) {
            // As a follower's head: its first valid bar starts the running value.
            waiting = false;
            z.y = v;
            w = headKeepsValue ? v : kInvalidValue;
        } else {
            w = z.Next(v);
        }
        z.out[k].value = w;
    };
    double* const blockA = blocks[slotA];
    double* const blockB = blocks[slotB];
    const double* const line = blocks[root];
    for (int32_t s = 0; s < n; s += kGroup) {
        const int m = static_cast<int>(std::min<int32_t>(kGroup, n - s));
        // The follower takes the group before, whose bars of the line are written.
        const int32_t before = s - kGroup;
        // The line's averages, a pair of bars at a time: each block gets a pair in one store,
        // which the kernels' load of the pair then takes (a load of what two stores wrote would
        // wait for both to leave the core, and with them for this loop).
        auto average = [&](ChainLane& c, const RecursiveChain& chain, int32_t i) {
            return i < from ? chain.out_[i].value : c.Next(c.x[i].value);
        };
        for (int j = 0; j < m; j += 2) {
            const int32_t i = s + j;
            const double a0 = average(l, a, i), b0 = average(r, b, i);
            if (before >= 0) follow(before + j);
            double a1 = kInvalidValue, b1 = kInvalidValue;
            if (j + 1 < m) {
                a1 = average(l, a, i + 1);
                b1 = average(r, b, i + 1);
                if (before >= 0) follow(before + j + 1);
            }
            _mm_store_pd(blockA + j, _mm_set_pd(a1, a0));
            _mm_store_pd(blockB + j, _mm_set_pd(b1, b0));
        }
        if (before >= 0)
            for (int j = m; j < kGroup; ++j) follow(before + j);
        // Kernels go two bars at a time: an odd group has one more bar without a value.
        const int even = m + (m & 1);
        fused::RunKernels(steps, stepCount, blocks, even);
        for (int j = 0; j < m; ++j) out[s + j].value = line[j];
        if (third != nullptr && before >= 0 && s % kThirdStretch == 0) third->RunTo(s);
    }
    for (int32_t k = n > 0 ? (n - 1) / kGroup * kGroup : 0; k < n; ++k) follow(k);
    a.y_ = l.y;
    b.y_ = r.y;
    a.next_ = std::max(a.next_, n);
    b.next_ = std::max(b.next_, n);
    f.y_ = z.y;
    f.waiting_ = waiting;
    f.next_ = n;
}
