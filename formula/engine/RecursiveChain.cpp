/*
 * Runs recursive series bar by bar. Each chain keeps its position in next_ and its carried value
 * in y_, so it can stop at a bar and go on from there later. Chains that are ready are stepped in
 * pairs, and a follower, which may read what a chain is still writing, can join one or two of them
 * in the same loop. A follower must not get ahead of its input, so chains are stepped before it.
 * Finish closes a chain once its bars are done.
 */
#include "formula/engine/RecursiveChain.h"
#include <algorithm>
#include "formula/engine/ChainLane.h"
#include "formula/engine/Expression.h"
#include "formula/engine/RoutineMarks.h"

namespace {

// Bars a chain and its caught-up follower run between the reader's turns (progress).
constexpr int32_t kJointStretch = 512;

using Lane = ChainLane;

// A static inside the function is built on first use, so routines marked while other files'
// globals are being set up already find the table.
RoutineMarks<ChainStartFn>& ChainRoutines() {
    static RoutineMarks<ChainStartFn> routines;
    return routines;
}

RoutineMarks<ChainConstantsFn>& ChainConstantRoutines() {
    static RoutineMarks<ChainConstantsFn> routines;
    return routines;
}

}  // namespace

// Drops the previous input first. The elements evaluated here stay in input_, where Start picks
// them up, so this call comes before Start.
double RecursiveChain::EvaluateInput(CExpression* formula, ExprNode* node, const FormulaSeries* result) {
    input_.Release();
    input_.dataSource = result != nullptr ? result->dataSource : nullptr;
    input_.context = result != nullptr ? result->context : nullptr;
    if (formula == nullptr || node == nullptr) return kInvalidValue;
    return formula->Evaluate(node, &input_);
}

// Bars [next, end) are to be computed in an output of count elements, and y is the value carried
// into bar next.
void RecursiveChain::Start(CalcValue* out, int32_t next, int32_t end, int32_t count, double y, double p, double q,
                           double d, double* running) {
    x_ = input_.elements;
    out_ = out;
    next_ = next;
    end_ = end;
    count_ = count;
    y_ = y;
    p_ = p;
    q_ = q;
    d_ = d;
    running_ = running;
}

// Start points x_ at input_, so x replaces it afterwards. The array x may still be filling up, but
// it has to live until the follower is finished.
void RecursiveChain::Follow(const CalcValue* x, CalcValue* out, int32_t count, double y, double p, double q,
                            double d, bool headKeepsValue, double* running) {
    Start(out, 0, count, count, y, p, q, d, running);
    x_ = x;
    block_ = nullptr;
    waiting_ = true;
    headKeepsValue_ = headKeepsValue;
}

// With inputs invalid, invalid, 5, 8, bars 0 and 1 become invalid and bar 2 sets y_ to 5; next_
// ends at 3, where the recursion takes over. Bar 2 itself shows 5 or invalid, by headKeepsValue_.
// Once started, a further call does nothing.
void RecursiveChain::StartHead(int32_t to) {
    for (; waiting_ && next_ < to; ++next_) {
        const double v = x_[next_].value;
        if (IsInvalidValue(v)) {
            out_[next_].value = kInvalidValue;
            continue;
        }
        y_ = v;
        out_[next_].value = headKeepsValue_ ? v : kInvalidValue;
        waiting_ = false;
    }
}

void RecursiveChain::WriteTo(double* block, int32_t firstBar) {
    block_ = block;
    blockBase_ = firstBar;
}

// The lane works on copies, so y_ is out of date until it is written back after the loop. A to at
// or before next_ changes nothing; the joint runs rely on this when they bring chains level.
template <bool kBlock>
void RecursiveChain::RunAlone(int32_t to) {
    Lane c{x_, out_, block_, blockBase_, y_, p_, q_, d_};
    for (int32_t i = next_; i < to; ++i) c.Step<kBlock>(i);
    if (to > next_) next_ = to;
    y_ = c.y;
}

void RecursiveChain::RunAlone(int32_t to) {
    if (block_ != nullptr) RunAlone<true>(to);
    else RunAlone<false>(to);
}

// The carried value goes to running_ before the pointers are dropped, so a later evaluation can be
// given it; a value that is not finite is handed over as invalid.
void RecursiveChain::Finish() {
    WriteInvalid(out_, end_ > next_ ? end_ : next_, count_);
    if (running_ != nullptr) *running_ = FiniteOrInvalid(y_);
    out_ = nullptr;
    block_ = nullptr;
    input_.Release();
}

// The chain that is behind catches up alone, both share the common bars, then each runs its own
// rest. With a at 3 ending at 100, b at 10 ending at 80 and to 90, a runs 3 to 9, both run 10 to
// 79, and a runs 80 to 89.
template <bool kBlock>
void RecursiveChain::RunPair(RecursiveChain& a, RecursiveChain& b, int32_t to) {
    const int32_t from = std::max(a.next_, b.next_), stop = std::min({a.end_, b.end_, to});
    if (from < stop) {
        a.RunAlone<kBlock>(from);
        b.RunAlone<kBlock>(from);
        Lane l{a.x_, a.out_, a.block_, a.blockBase_, a.y_, a.p_, a.q_, a.d_};
        Lane r{b.x_, b.out_, b.block_, b.blockBase_, b.y_, b.p_, b.q_, b.d_};
        for (int32_t i = from; i < stop; ++i) {
            l.Step<kBlock>(i);
            r.Step<kBlock>(i);
        }
        a.y_ = l.y;
        b.y_ = r.y;
        a.next_ = b.next_ = stop;
    }
    a.RunAlone<kBlock>(std::min(a.end_, to));
    b.RunAlone<kBlock>(std::min(b.end_, to));
}

void RecursiveChain::Advance(RecursiveChain* const* chains, int n, int32_t to) {
    RecursiveChain* held = nullptr;
    for (int k = 0; k < n; ++k) {
        RecursiveChain* c = chains[k];
        if (c == nullptr || !c->Pending()) continue;
        if (held == nullptr) {
            held = c;
            continue;
        }
        const bool blocks = held->block_ != nullptr;
        // One kBlock serves both lanes of a pair, so a chain with a block cannot pair with one
        // without. The held chain runs alone and the new one waits for a partner.
        if (blocks != (c->block_ != nullptr)) {
            held->RunAlone(std::min(held->end_, to));
            held = c;
            continue;
        }
        if (blocks) RunPair<true>(*held, *c, to);
        else RunPair<false>(*held, *c, to);
        held = nullptr;
    }
    if (held != nullptr) held->RunAlone(std::min(held->end_, to));
}

template <bool kBlock>
void RecursiveChain::RunWithFollower(RecursiveChain& a, RecursiveChain* b, RecursiveChain& f, int32_t to,
                                     int32_t followTo) {
    const int32_t from = b != nullptr ? std::max(a.next_, b->next_) : a.next_;
    const int32_t stop = std::min({a.end_, b != nullptr ? b->end_ : a.end_, to});
    const int32_t followStop = std::min(f.end_, followTo);
    // The joint loop lasts as long as both sides have bars; zero or less skips it and leaves
    // everything to the single runs below.
    const int32_t steps = std::min(stop - from, followStop - f.next_);
    if (steps > 0) {
        a.RunAlone<kBlock>(from);
        if (b != nullptr) b->RunAlone<kBlock>(from);
        Lane l{a.x_, a.out_, a.block_, a.blockBase_, a.y_, a.p_, a.q_, a.d_};
        Lane z{f.x_, f.out_, nullptr, 0, f.y_, f.p_, f.q_, f.d_};
        // Usually zero or negative: with the chains at 1000 and the follower at 900 it is -100,
        // and bar 900 is followed while bar 1000 is computed. At zero the follower reads a bar
        // just after the chain's step for it, so z must stay last in the loop.
        const int32_t shift = f.next_ - from;
        if (b != nullptr) {
            Lane r{b->x_, b->out_, b->block_, b->blockBase_, b->y_, b->p_, b->q_, b->d_};
            for (int32_t i = from; i < from + steps; ++i) {
                l.Step<kBlock>(i);
                r.Step<kBlock>(i);
                z.Step<false>(i + shift);
            }
            b->y_ = r.y;
            b->next_ = from + steps;
        } else {
            for (int32_t i = from; i < from + steps; ++i) {
                l.Step<kBlock>(i);
                z.Step<false>(i + shift);
            }
        }
        a.y_ = l.y;
        a.next_ = from + steps;
        f.y_ = z.y;
        f.next_ += steps;
    }
    // The chains complete their bars before the follower does, since its remaining inputs may be
    // among them.
    a.RunAlone<kBlock>(std::min(a.end_, to));
    if (b != nullptr) b->RunAlone<kBlock>(std::min(b->end_, to));
    f.RunAlone<false>(followStop);
}

void AdvanceRecursiveChains(RecursiveChain* const* chains, int n, int32_t to) { RecursiveChain::Advance(chains, n, to); }

void AdvanceWithFollower(RecursiveChain* const* chains, int n, int32_t to, RecursiveChain* follower,
                         int32_t followTo) {
    if (follower == nullptr || !follower->Pending()) {
        RecursiveChain::Advance(chains, n, to);
        return;
    }
    // A follower still waiting looks through its input here, before the chains move, so bars below
    // followTo must already be written for it.
    follower->StartHead(std::min(follower->end_, followTo));
    // The follower joins the first pending chain and the next one that writes where it does.
    RecursiveChain* a = nullptr;
    RecursiveChain* b = nullptr;
    // Two chains go with the follower and eight fit here; an eleventh of the same kind runs alone
    // at once, with the same values.
    RecursiveChain* rest[8] = {};
    int others = 0;
    for (int k = 0; k < n; ++k) {
        RecursiveChain* c = chains[k];
        if (c == nullptr || !c->Pending()) continue;
        if (a == nullptr) a = c;
        else if (b == nullptr && (a->block_ != nullptr) == (c->block_ != nullptr)) b = c;
        else if (others < 8) rest[others++] = c;
        else c->RunAlone(std::min(c->end_, to));
    }
    RecursiveChain::Advance(rest, others, to);
    // Without a started follower or a chain to join, the pair goes first and the follower after
    // it. Advance skips the null entries.
    if (follower->waiting_ || a == nullptr) {
        RecursiveChain* const pair[] = {a, b};
        RecursiveChain::Advance(pair, 2, to);
        if (!follower->waiting_) follower->RunAlone<false>(std::min(follower->end_, followTo));
        return;
    }
    if (a->block_ != nullptr) RecursiveChain::RunWithFollower<true>(*a, b, *follower, to, followTo);
    else RecursiveChain::RunWithFollower<false>(*a, b, *follower, to, followTo);
}

// The first chain is the lead: its next_ tells how far the follower may read, so neither it nor
// the follower may be null. The stretch must be positive, or the waiting loop would not move on.
void RunChainsWithTheirFollower(RecursiveChain* const* chains, int n, RecursiveChain* follower, int32_t stretch,
                                void (*progress)(const RecursiveChain* follower)) {
    RecursiveChain* lead = chains[0];
    // Until the follower's first valid input the chains run ahead alone, a stretch at a time.
    while (lead->Pending() && lead->next_ < lead->end_) {
        follower->StartHead(lead->next_);
        if (!follower->waiting_) break;
        RecursiveChain::Advance(chains, n, lead->next_ + stretch);
    }
    if (follower->Pending() && !follower->waiting_ && lead->Pending()) {
        // Caught up, the follower takes each bar right after the chain wrote it.
        follower->RunAlone<false>(std::min(follower->end_, lead->next_));
        // Both sides get the same limit: from bar 1000 they go to 1512 together, and progress is
        // called after each such stretch.
        while (lead->next_ < lead->end_) {
            const int32_t to = lead->next_ + kJointStretch;
            AdvanceWithFollower(chains, n, to, follower, to);
            if (progress != nullptr) progress(follower);
        }
    }
    // The chains are finished first because the follower runs to the end of its output and also
    // reads the invalid tail that Finish writes.
    RunRecursiveChains(chains, n);
    FinishFollower(follower);
}

// Call it once the follower's input is complete. If no valid input turns up, the whole output is
// invalid and y_ is still the value given to Follow.
void FinishFollower(RecursiveChain* follower) {
    if (follower == nullptr || !follower->Pending()) return;
    follower->StartHead(follower->end_);
    if (!follower->waiting_) follower->RunAlone<false>(follower->end_);
    follower->Finish();
}

// INT32_MAX sets no limit of its own: each chain stops at its end_.
void RunRecursiveChains(RecursiveChain* const* chains, int n) {
    RecursiveChain::Advance(chains, n, INT32_MAX);
    for (int k = 0; k < n; ++k)
        if (chains[k] != nullptr && chains[k]->Pending()) chains[k]->Finish();
}

void MarkChainRoutine(FormulaRoutine routine, ChainStartFn start) { ChainRoutines().Mark(routine, start); }

ChainStartFn ChainRoutineStart(FormulaRoutine routine) { return ChainRoutines().Find(routine); }

// Kept in a table apart from the start functions, so marking one does not mark the other.
void MarkChainConstants(FormulaRoutine routine, ChainConstantsFn constants) {
    ChainConstantRoutines().Mark(routine, constants);
}

ChainConstantsFn ChainRoutineConstants(FormulaRoutine routine) { return ChainConstantRoutines().Find(routine); }
