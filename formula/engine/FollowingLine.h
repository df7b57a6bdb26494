// A formula's next line computed in the pass of the line it reads, when it is a recursive average
// (EMA, SMA at constant periods) of that line alone: DEA:EMA(DIF,9) after
// DIF:EMA(CLOSE,12)-EMA(CLOSE,26), or D:SMA(K,3,1) after K:SMA(RSV,3,1). Lines are calculated one
// after another, and one average waits for its own divisions bar after bar; run in the loop of
// the leader's own averages, a block of bars behind them, the follower's divisions overlap
// theirs. Only a pass that runs averages takes a follower: elsewhere there is nothing to overlap.
// The line after the follower, when it is operators over the two (MACD:(DIF-DEA)*2), is computed
// in the same pass a stretch behind (OperatorLine).
//
// The follower's result waits with its line (KeptLine) and is taken by the line's own
// calculation when that is the next calculation on the thread, into a fresh line, and what the
// line reads is unchanged: the leader's elements and its constant arguments (the third line's:
// both lines' elements, the one between having taken its own kept result). Else it is dropped
// and the line is calculated as ever. Nobody is expected to write into a line's elements between
// two line calculations but a calculation.
#pragma once
#include <cstdint>
#include <optional>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/OperatorLine.h"
#include "formula/engine/RecursiveChain.h"

class CExpValue;
struct FollowPlan;
struct IndicatorLine;

class FollowingLine {
public:
    // For the full calculation of leader into a fresh line (null: no follower); the previous
    // request of the thread (an outer line's) is put back at the end.
    explicit FollowingLine(CExpValue* leader);
    ~FollowingLine();
    FollowingLine(const FollowingLine&) = delete;
    FollowingLine& operator=(const FollowingLine&) = delete;

    // The leader's tree is evaluated into result: a pass that writes result may take the follower.
    void Arm(const FormulaSeries* result) { armed_ = result; }
    // After the leader's calculation: a completed follower's result goes to the next line.
    void HandOver();

    // For a pass that has sized result (every bar from the first) and runs averages of its own:
    // the follower's chain over result's elements when the thread's request is for result and
    // the next line qualifies, else null. Once per request.
    static RecursiveChain* Begin(const FormulaSeries* result);
    // After each stretch of the pass: the line after the follower over the bars both have.
    static void Progress(const RecursiveChain* follower);
    // The line after follower computed in its pass, or null.
    static OperatorLine* ThirdOf(const RecursiveChain* follower);
    // Once the pass has written every bar of result: the follower's last bars.
    static void End(RecursiveChain* follower);
    // The chains of a call into result (a line's root), chains[0] writing result, with the follower
    // in their loop.
    static void RunChains(const FormulaSeries* result, RecursiveChain* const* chains, int n);

    // Every calculation of a line takes the thread's next turn.
    static uint64_t NextTurn();
    static uint64_t CurrentTurn();

    // The constants of line's average when it is one of leader alone (its data a name that stands
    // for leader), else false. leader is compared, not read.
    static bool FollowerConstants(CExpValue* line, const CExpValue* leader, ChainConstants* constants);
    // Whether line is still such an average of leader with those constants.
    static bool StillFollows(CExpValue* line, const CExpValue* leader, const ChainConstants& constants);
    // Whether line is still operators over a and b (OperatorLine::StillReads).
    static bool StillOperates(CExpValue* line, const CExpValue* a, const CExpValue* b);

private:
    // The follower of the thread's request has computed every bar.
    static void MarkRan(const RecursiveChain* follower);
    // What the thread found of the lines after leader, found again only once it no longer holds.
    static const FollowPlan& PlanOf(CExpValue* leader);
    // The line after the next one, when the plan (if any) has it as operators over the two.
    void BeginThird(const FormulaSeries* result, const FollowPlan* plan);

    CExpValue* leader_;
    CExpValue* next_ = nullptr;
    FollowingLine* outer_;
    const FormulaSeries* armed_ = nullptr;
    bool taken_ = false;
    bool ran_ = false;
    ChainConstants constants_;
    FormulaSeries result_;
    RecursiveChain chain_;
    // The line after the follower, computed with it.
    CExpValue* third_ = nullptr;
    std::optional<OperatorLine> operators_;
    FormulaSeries thirdResult_;
};
