#include "formula/engine/LastBarsPlan.h"
#include <algorithm>
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameLookup.h"
#include "formula/engine/RoutineMarks.h"
#include "formula/engine/SeriesOperators.h"
#include "formula/engine/SharedCalls.h"
#include "formula/engine/ThreadSlot.h"
#include "formula/engine/TreeKeptWays.h"

namespace {

RoutineMarks<ArgumentTailsFn>& RangeRoutines() {
    static RoutineMarks<ArgumentTailsFn> routines;
    return routines;
}
// Changes with every mark, so that no table planned before it is taken again.
uint32_t g_marks = 0;

// Deep trees are evaluated over every bar rather than walked without bound.
constexpr int kMaxDepth = 64;
// Shared groups widen their members in rounds; a tree still changing after these is not planned.
constexpr int kMaxRounds = 8;

// The tables this thread planned last, one slot per tree (a formula's lines take a slot each).
// Plain data, so that they need neither a constructor nor a destructor.
struct KeptTable {
    const ExprNode* tree;
    CExpression* formula;
    uint32_t epoch;
    uint32_t marks;
    int32_t bars;
    uint32_t used;  // the thread's use count when the table was last taken
    LastBarsPlan::Table table;
};
// Two slots to each address hash: with one, two lines of a formula whose trees met in a slot
// planned each other's table away for every security of a screening.
constexpr size_t kKeptWays = 2;
constexpr int kKeptSets = 16;

// This thread's plan (null outside a last-bars evaluation) and the tables it planned last.
struct PlanThread {
    LastBarsPlan* active;
    KeptTable kept[kKeptSets * kKeptWays];
    uint32_t uses;
};
ThreadSlot<PlanThread>& PlanSlot() {
    static ThreadSlot<PlanThread> slot;
    return slot;
}
PlanThread& ThisThread() { return PlanSlot().Get(); }

// The slot that holds the tree's table, else the one of its two used least lately, to plan it into.
KeptTable& KeptSlotOf(PlanThread& thread, const ExprNode* tree) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(tree);
    return TreeKeptWay(thread.kept + (key >> 4 ^ key >> 10) % kKeptSets * kKeptWays, kKeptWays, tree, thread.uses);
}

const FunctionCallRecord* CallRecordOf(const ExprNode* node) {
    if (node->operation != kOpCall || !(node->flags & kNodeOwnsCallRecord)) return nullptr;
    return static_cast<const FunctionCallRecord*>(node->payload);
}

bool IsElementWise(int code) { return IsBinaryOperatorCode(code) || IsUnaryOperatorCode(code) || code == kOpDivide; }

}  // namespace

void MarkRangeRoutine(FormulaRoutine routine, ArgumentTailsFn tails) {
    if (routine == nullptr || tails == nullptr) return;
    ++g_marks;
    RangeRoutines().Mark(routine, tails);
}

uint32_t RangeRoutineMarks() { return g_marks; }

ArgumentTailsFn RangeRoutineTails(FormulaRoutine routine) { return RangeRoutines().Find(routine); }

LastBarsPlan::LastBarsPlan(const ExprNode* tree, int32_t bars, const SharedCallScope* shared, CExpression* formula)
    : saved_(ThisThread().active), formula_(formula) {
    PlanThread& thread = ThisThread();
    thread.active = this;
    const uint32_t epoch = CurrentNameEpoch();
    KeptTable& kept = KeptSlotOf(thread, tree);
    if (tree != nullptr && kept.tree == tree && kept.formula == formula && kept.epoch == epoch &&
        kept.marks == g_marks && kept.bars == bars) {
        table_.count = kept.table.count;
        table_.usable = kept.table.usable;
        std::copy(kept.table.entries, kept.table.entries + kept.table.count, table_.entries);
        std::copy(kept.table.index, kept.table.index + kIndexSlots, table_.index);
        return;
    }
    Build(tree, bars, shared);
    kept.tree = tree;
    kept.formula = formula;
    kept.epoch = epoch;
    kept.marks = g_marks;
    kept.bars = bars;
    kept.table.count = table_.count;
    kept.table.usable = table_.usable;
    std::copy(table_.entries, table_.entries + table_.count, kept.table.entries);
    std::copy(table_.index, table_.index + kIndexSlots, kept.table.index);
}

LastBarsPlan::~LastBarsPlan() { ThisThread().active = saved_; }

LastBarsPlan* LastBarsPlan::Active() { return ThisThread().active; }

void LastBarsPlan::Build(const ExprNode* tree, int32_t bars, const SharedCallScope* shared) {
    table_.count = 0;
    table_.usable = tree != nullptr && bars > 0;
    if (table_.usable) {
        Visit(tree, bars, 0);
        int round = 0;
        while (table_.usable && UnifyGroups(shared))
            if (++round >= kMaxRounds) table_.usable = false;
    }
    IndexEntries();
}

namespace {

uint32_t IndexSlotOf(const ExprNode* node) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(node);
    return static_cast<uint32_t>((key >> 4) ^ (key >> 12)) % LastBarsPlan::kIndexSlots;
}

}  // namespace

// The table holds at most kMaxNodes entries, well under the slots: every probe ends.
void LastBarsPlan::IndexEntries() {
    static_assert(kMaxNodes < kIndexSlots && kMaxNodes < 255, "an entry number fits a slot byte");
    std::fill(table_.index, table_.index + kIndexSlots, uint8_t{0});
    for (int i = 0; i < table_.count; ++i) {
        uint32_t slot = IndexSlotOf(table_.entries[i].node);
        while (table_.index[slot] != 0) slot = (slot + 1) % kIndexSlots;
        table_.index[slot] = static_cast<uint8_t>(i + 1);
    }
}

// The entry of the node (Visit adds a node once), or null.
const LastBarsPlan::Entry* LastBarsPlan::Lookup(const ExprNode* node) const {
    for (uint32_t slot = IndexSlotOf(node); table_.index[slot] != 0; slot = (slot + 1) % kIndexSlots) {
        const Entry& e = table_.entries[table_.index[slot] - 1];
        if (e.node == node) return &e;
    }
    return nullptr;
}

LastBarsPlan::Entry* LastBarsPlan::Find(const ExprNode* node) {
    for (int i = 0; i < table_.count; ++i)
        if (table_.entries[i].node == node) return &table_.entries[i];
    return nullptr;
}

LastBarsPlan::Entry* LastBarsPlan::Add(const ExprNode* node) {
    if (table_.count >= kMaxNodes) {
        table_.usable = false;
        return nullptr;
    }
    Entry& e = table_.entries[table_.count++];
    e = Entry{node, 0, false};
    return &e;
}

void LastBarsPlan::Visit(const ExprNode* node, int32_t tail, int depth) {
    if (node == nullptr || !table_.usable) return;
    if (depth > kMaxDepth) {
        table_.usable = false;
        return;
    }
    Entry* e = Find(node);
    if (e != nullptr && e->tail >= tail) return;
    if (e == nullptr && (e = Add(node)) == nullptr) return;
    e->tail = tail;
    e->ranged = false;
    if (tail != kEveryBar && IsVariableName(node)) {
        e->ranged = true;
        return;
    }
    if (tail != kEveryBar && IsElementWise(node->operation)) {
        e->ranged = true;
        Visit(node->left, tail, depth + 1);
        Visit(node->right, tail, depth + 1);
        return;
    }
    const FunctionCallRecord* record = tail != kEveryBar ? CallRecordOf(node) : nullptr;
    const ArgumentTailsFn tails = record != nullptr && record->m_pFunction != nullptr && record->m_pArgs != nullptr
                                      ? RangeRoutineTails(record->m_pFunction->m_routine)
                                      : nullptr;
    constexpr int kArguments = 3;
    int32_t argumentTails[kArguments] = {kEveryBar, kEveryBar, kEveryBar};
    if (tails != nullptr && tails(record->m_pArgs, tail, argumentTails, kArguments)) {
        // Entries may move while the arguments are added: the flag is set through a fresh look-up.
        Find(node)->ranged = true;
        const FormulaArgs* args = record->m_pArgs;
        for (int i = 0; i < args->GetCount(); ++i)
            Visit(args->GetAt(i), i < kArguments ? argumentTails[i] : kEveryBar, depth + 1);
        return;
    }
    VisitEveryBar(node->left, depth + 1);
    VisitEveryBar(node->right, depth + 1);
}

bool LastBarsPlan::IsVariableName(const ExprNode* node) const {
    if (formula_ == nullptr || node->operation != kOpName || (node->flags & kNodeStringLiteral) ||
        !(node->flags & kNodeOwnsName) || node->name == nullptr)
        return false;
    int kind = kNameNotFound;
    return ResolveBoundName(formula_, node, &kind) != nullptr && kind == kNameVariable;
}

void LastBarsPlan::VisitEveryBar(const ExprNode* node, int depth) { Visit(node, kEveryBar, depth); }

// Twins share the result of the first one evaluated: each is planned for the widest need among
// them. True when a member was widened.
bool LastBarsPlan::UnifyGroups(const SharedCallScope* shared) {
    if (shared == nullptr) return false;
    bool widened = false;
    for (int i = 0; i < table_.count && table_.usable; ++i) {
        const int group = shared->GroupOf(table_.entries[i].node);
        if (group < 0) continue;
        for (int j = 0; j < table_.count && table_.usable; ++j) {
            if (j == i || table_.entries[j].tail <= table_.entries[i].tail) continue;
            if (shared->GroupOf(table_.entries[j].node) != group) continue;
            Visit(table_.entries[i].node, table_.entries[j].tail, 0);
            widened = true;
        }
    }
    return widened;
}

int32_t LastBarsPlan::TailOf(const ExprNode* node) const {
    const Entry* e = Lookup(node);
    return e != nullptr && e->ranged ? e->tail : kEveryBar;
}

int32_t LastBarsPlan::ConsumeCallTail() {
    LastBarsPlan* plan = ThisThread().active;
    if (plan == nullptr) return kEveryBar;
    const int32_t tail = plan->callTail_;
    plan->callTail_ = kEveryBar;
    return tail;
}

int32_t PlannedTailOf(const ExprNode* node, const FormulaSeries& result) {
    const LastBarsPlan* plan = ThisThread().active;
    return plan != nullptr && !result.TestFlags(kSeriesSingleBar) ? plan->TailOf(node) : kEveryBar;
}

int32_t ResultRangeStart(const ExprNode* node, int32_t count) {
    const LastBarsPlan* plan = ThisThread().active;
    return plan != nullptr ? RangeStart(count, plan->TailOf(node)) : 0;
}

void AbandonLastBars() {
    if (LastBarsPlan* plan = ThisThread().active) plan->Abandon();
}
