// Last-bars evaluation: a caller that reads only the last bars of a line (a screening tests a
// condition on the last bar) lets each node compute only the bars its consumers read. The plan
// works out, per node of the line's tree, how many last bars its result must hold exactly: the
// widest of what its consumers need, widened by each routine's lookback. Element-wise operators
// pass their need on unchanged; a call passes it on only when its routine says how (a routine
// marked with MarkRangeRoutine); anything else needs, and so computes, every bar.
//
// A node computes the bars [RangeStart(count, tail), count) of its result and leaves the others
// as they were: no consumer reads them, and the line's caller gets only the last bars. A routine
// that cannot tell its bars from the ones it was given (its data's first valid bar lies before
// them) abandons the plan; the line is then evaluated again over every bar.
#pragma once
#include <cstdint>
#include "formula/engine/FunExpresion.h"

class CExpression;
class FormulaArgs;
class FormulaSeries;
class SharedCallScope;
struct ExprNode;

// The need of a node that computes every bar.
constexpr int32_t kEveryBar = INT32_MAX;

// The first bar a result of count bars holds exactly when its last tail bars are computed.
inline int32_t RangeStart(int32_t count, int32_t tail) { return tail >= count ? 0 : count - tail; }

// tail + bars, kept below kEveryBar unless either is kEveryBar.
inline int32_t WidenTail(int32_t tail, int64_t bars) {
    const int64_t sum = static_cast<int64_t>(tail) + bars;
    return sum >= kEveryBar ? kEveryBar : static_cast<int32_t>(sum);
}

// How many last bars each of a call's arguments must hold for the call's last tail bars to be
// exact: tails[i] for the list's argument i (at most capacity of them). False when the routine
// needs every bar of its arguments here (a period given as a series, a recursive routine).
typedef bool (*ArgumentTailsFn)(const FormulaArgs* args, int32_t tail, int32_t* tails, int capacity);

// Marks a routine as computing only its last bars when asked; at start-up, before any evaluation.
void MarkRangeRoutine(FormulaRoutine routine, ArgumentTailsFn tails);
ArgumentTailsFn RangeRoutineTails(FormulaRoutine routine);
// Changes with every mark: a plan kept from before a mark is not taken again.
uint32_t RangeRoutineMarks();

class LastBarsPlan {
public:
    // Plans the tree for its last bars and becomes this thread's plan; the shared calls' groups
    // (twins share one result) are planned for the widest need of their members. With the formula
    // that evaluates the tree, a name of one of its variables is planned as computing its need
    // (the caller computes the variable's line for the widest need of its names); without one,
    // such a name is taken as holding every bar.
    LastBarsPlan(const ExprNode* tree, int32_t bars, const SharedCallScope* shared, CExpression* formula = nullptr);
    // Restores the plan it replaced.
    ~LastBarsPlan();
    LastBarsPlan(const LastBarsPlan&) = delete;
    LastBarsPlan& operator=(const LastBarsPlan&) = delete;

    // This thread's plan, or null outside a last-bars evaluation.
    static LastBarsPlan* Active();

    // False when the tree is too large or too deep to plan: the line is evaluated over every bar.
    bool IsUsable() const { return table_.usable; }
    // The last bars the node's result holds exactly; kEveryBar for a node that computes every bar.
    int32_t TailOf(const ExprNode* node) const;
    void Abandon() { abandoned_ = true; }
    int EntryCount() const { return table_.count; }
    bool Abandoned() const { return abandoned_; }

    // The evaluator hands a call its need right before calling its routine, which takes it first
    // thing (kEveryBar when no plan is active or the routine is not marked).
    void SetCallTail(int32_t tail) { callTail_ = tail; }
    static int32_t ConsumeCallTail();

    static constexpr int kMaxNodes = 96;
    // Open addressing over the planned nodes: every node of the tree asks for its need, often
    // several times, and a scan of the table for each was a good part of a short evaluation.
    static constexpr int kIndexSlots = 256;

    // Plain data, so that a thread can keep the table of the tree it planned last.
    struct Entry {
        const ExprNode* node;
        int32_t tail;
        bool ranged;  // computes only its last bars
    };
    struct Table {
        int count;
        bool usable;
        Entry entries[kMaxNodes];
        uint8_t index[kIndexSlots];  // 1 + the entry of a node, 0 for an empty slot
    };
    // The planned nodes: the need of each, ranged or not (a name's need is what its readers read).
    const Entry& EntryAt(int i) const { return table_.entries[i]; }

private:
    void Build(const ExprNode* tree, int32_t bars, const SharedCallScope* shared);
    void Visit(const ExprNode* node, int32_t tail, int depth);
    void VisitEveryBar(const ExprNode* node, int depth);
    Entry* Find(const ExprNode* node);
    Entry* Add(const ExprNode* node);
    bool UnifyGroups(const SharedCallScope* shared);
    void IndexEntries();
    const Entry* Lookup(const ExprNode* node) const;
    bool IsVariableName(const ExprNode* node) const;

    LastBarsPlan* saved_;
    Table table_;
    CExpression* formula_;
    int32_t callTail_ = kEveryBar;
    bool abandoned_ = false;
};

// The last bars the node's result must hold under the active plan; kEveryBar without a plan or
// for a result asked for its one bar (kSeriesSingleBar).
int32_t PlannedTailOf(const ExprNode* node, const FormulaSeries& result);
// The first bar that the node's result (of count bars) holds exactly under the active plan; 0
// without a plan.
int32_t ResultRangeStart(const ExprNode* node, int32_t count);
// Makes the active plan give way to an evaluation over every bar (nothing without a plan).
void AbandonLastBars();
