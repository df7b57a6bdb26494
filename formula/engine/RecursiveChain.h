// The steady part of a recursive average (EMA, SMA): from a started running value y, every
// valid bar i of [next, end) gets y = (p * y + q * x[i]) / d, its result the finite y or the
// invalid value; an invalid bar gets the invalid value and leaves y alone. Each bar waits for the
// division of the bar before it, so one chain runs at the division's latency; independent chains
// run together, bar by bar in one loop, so that their divisions overlap (RunRecursiveChains).
//
// A routine splits in two: its start (entry checks, arguments, sizing, the bars up to and
// including the one that starts y) fills a chain, and the run finishes it. The routine itself
// runs its chain alone; an element-wise subtree over several such calls (FusedOperators) starts
// them all, then runs them together.
#pragma once
#include <cstdint>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"

class CExpression;
class FormulaArgs;
struct ExprNode;

class RecursiveChain {
public:
    RecursiveChain() = default;
    RecursiveChain(const RecursiveChain&) = delete;
    RecursiveChain& operator=(const RecursiveChain&) = delete;

    // Evaluates the data argument into the chain's own input series (shaped like the result), so
    // that the data stays alive until the chain has run; answers the node's number.
    double EvaluateInput(CExpression* formula, ExprNode* node, const FormulaSeries* result);
    const FormulaSeries& Input() const { return input_; }

    // Bars [next, end) of out remain; then [end, count) get the invalid value and *running the
    // finite y (or the invalid value).
    void Start(CalcValue* out, int32_t next, int32_t end, int32_t count, double y, double p, double q, double d,
               double* running);
    bool Pending() const { return out_ != nullptr; }
    // The first bar still to compute, and the bar after the last one.
    int32_t Next() const { return next_; }
    int32_t End() const { return end_; }
    // From now on the bars go to block[bar - firstBar] instead of the result (a reader that takes
    // them block by block needs no array of them); null goes back to the result.
    void WriteTo(double* block, int32_t firstBar);
    // A chain over another pass's result x, whose bars come in while the pass runs: every bar of
    // [0, count) of out is computed as the routine's start and run would, from running value y:
    // the bars before x's first valid one get the invalid value, that one starts y and gets y
    // (headKeepsValue, SMA) or the invalid value (EMA). See AdvanceWithFollower.
    void Follow(const CalcValue* x, CalcValue* out, int32_t count, double y, double p, double q, double d,
                bool headKeepsValue, double* running);

private:
    friend class JointPass;
    friend void AdvanceRecursiveChains(RecursiveChain* const* chains, int n, int32_t to);
    friend void RunRecursiveChains(RecursiveChain* const* chains, int n);
    friend void AdvanceWithFollower(RecursiveChain* const* chains, int n, int32_t to, RecursiveChain* follower,
                                    int32_t followTo);
    friend void FinishFollower(RecursiveChain* follower);
    friend void RunChainsWithTheirFollower(RecursiveChain* const* chains, int n, RecursiveChain* follower,
                                           int32_t stretch, void (*progress)(const RecursiveChain* follower));
    static void Advance(RecursiveChain* const* chains, int n, int32_t to);
    template <bool kBlock>
    static void RunPair(RecursiveChain& a, RecursiveChain& b, int32_t to);
    // Up to two leaders (b may be null) to `to` and the follower to followTo in one loop.
    template <bool kBlock>
    static void RunWithFollower(RecursiveChain& a, RecursiveChain* b, RecursiveChain& f, int32_t to,
                                int32_t followTo);
    // A follower's bars up to its first valid input below `to`, which starts its running value.
    void StartHead(int32_t to);
    // Bars [next_, to) alone.
    template <bool kBlock>
    void RunAlone(int32_t to);
    void RunAlone(int32_t to);
    // The bars after end and the running value; the input is let go.
    void Finish();

    FormulaSeries input_;
    const CalcValue* x_ = nullptr;
    CalcValue* out_ = nullptr;
    int32_t next_ = 0;
    int32_t end_ = 0;
    int32_t count_ = 0;
    double y_ = 0.0;
    double p_ = 0.0;
    double q_ = 0.0;
    double d_ = 1.0;
    double* running_ = nullptr;
    double* block_ = nullptr;
    int32_t blockBase_ = 0;
    bool waiting_ = false;  // a follower before its first valid input
    bool headKeepsValue_ = false;
};

// Runs the pending chains over their bars below to, pairs of them in one loop over the bars they
// share (a consumer of the bars [0, to) may then read them).
void AdvanceRecursiveChains(RecursiveChain* const* chains, int n, int32_t to);
// Runs every pending chain to its end, as AdvanceRecursiveChains does, and finishes each.
void RunRecursiveChains(RecursiveChain* const* chains, int n);
// As AdvanceRecursiveChains, and the follower (a chain over the result the pass writes) over its
// bars below followTo, which the pass has written, in the same loop as up to two of the chains:
// its divisions overlap theirs. A null or finished follower is left alone.
void AdvanceWithFollower(RecursiveChain* const* chains, int n, int32_t to, RecursiveChain* follower,
                         int32_t followTo);
// Once the pass has written every bar: the follower's remaining bars, and its end.
void FinishFollower(RecursiveChain* follower);
// Runs the chains to their ends and finishes them with the follower of the first one's result
// (the follower reads what chains[0] writes), which takes each bar right after the chain once it
// has caught up: they share one loop from there, a stretch at a time, each followed by progress.
// The follower is finished too.
void RunChainsWithTheirFollower(RecursiveChain* const* chains, int n, RecursiveChain* follower, int32_t stretch,
                                void (*progress)(const RecursiveChain* follower));

// A routine's start: the routine's own work up to its steady bars. True when the chain is
// pending (bars remain); else the routine is done. *number is what the routine answers.
typedef bool (*ChainStartFn)(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status,
                             double* number, RecursiveChain* chain);

// Marks a routine as a chain with its start; at start-up, before any evaluation.
void MarkChainRoutine(FormulaRoutine routine, ChainStartFn start);
// The start of a marked routine, else null.
ChainStartFn ChainRoutineStart(FormulaRoutine routine);

// The constants a chain routine's start sets: y = (p * y + q * x) / d, and whether the first
// valid bar gets its own value (SMA) or the invalid value (EMA).
struct ChainConstants {
    double p = 0.0;
    double q = 0.0;
    double d = 1.0;
    bool headKeepsValue = false;
    bool operator==(const ChainConstants&) const = default;
};
// A call's entry checks and constant arguments as its start takes them, without its data: true
// (with the constants) when the call runs a chain over whatever series its data gives.
typedef bool (*ChainConstantsFn)(CExpression* formula, FormulaArgs* args, FormulaSeries* series,
                                 ChainConstants* constants);
void MarkChainConstants(FormulaRoutine routine, ChainConstantsFn constants);
ChainConstantsFn ChainRoutineConstants(FormulaRoutine routine);
