#include "formula/engine/SharedCalls.h"
#include <algorithm>
#include <cstring>
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/ThreadSlot.h"
#include "formula/engine/TreeKeptWays.h"

namespace {

std::vector<FormulaRoutine>& PureRoutines() {
    static std::vector<FormulaRoutine> routines;
    return routines;
}

// Deep trees are left alone rather than walked without bound.
constexpr int kMaxDepth = 64;

FormulaRoutine RoutineOf(const ExprNode* node) {
    if (node->operation != kOpCall || !(node->flags & kNodeOwnsCallRecord) || node->payload == nullptr) return nullptr;
    const CFunExpresion* function = static_cast<const FunctionCallRecord*>(node->payload)->m_pFunction;
    return function != nullptr ? function->m_routine : nullptr;
}

bool IsShareableTree(const ExprNode* node, int depth);

// A call evaluates the nodes of its argument list one by one: the commas between them are no
// evaluation of their own (a comma evaluated as such may define a line's styles).
bool AreShareableArguments(const ExprNode* call, int depth) {
    const FormulaArgs* args = static_cast<const FunctionCallRecord*>(call->payload)->m_pArgs;
    for (int i = 0; i < args->GetCount(); ++i)
        if (!IsShareableTree(args->GetAt(i), depth + 1)) return false;
    return IsShareableTree(call->right, depth + 1);
}

// True when the tree holds only constants, names, operators and pure calls.
bool IsShareableTree(const ExprNode* node, int depth) {
    if (node == nullptr) return true;
    if (depth > kMaxDepth) return false;
    if (node->flags & (kNodeOwnsReference | kNodeOwnsDataSource)) return false;
    switch (node->operation) {
        case kOpReference: case kOpDataSourceSwitch: case kOpComma: case kOpDefineVariable:
        case kOpDefineOutputLine: case kOpStatements: return false;
        case kOpCall: return IsPureRoutine(RoutineOf(node)) && AreShareableArguments(node, depth);
        default: break;
    }
    return IsShareableTree(node->left, depth + 1) && IsShareableTree(node->right, depth + 1);
}

bool SameTree(const ExprNode* a, const ExprNode* b, int depth) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr || depth > kMaxDepth) return false;
    if (a->operation != b->operation || a->flags != b->flags) return false;
    if (a->operation == kOpCall) {
        if (RoutineOf(a) == nullptr || RoutineOf(a) != RoutineOf(b)) return false;
    } else if (a->flags & kNodeOwnsName) {
        if (a->name == nullptr || b->name == nullptr || std::strcmp(a->name, b->name) != 0) return false;
    } else if (a->operation == kOpConstant) {
        if (std::memcmp(&a->number, &b->number, sizeof a->number) != 0) return false;
    }
    return SameTree(a->left, b->left, depth + 1) && SameTree(a->right, b->right, depth + 1);
}

void CollectCalls(const ExprNode* node, std::vector<const ExprNode*>& calls, int depth) {
    if (node == nullptr || depth > kMaxDepth) return;
    // Calls without arguments (bar data) are cheap reads: only calls with arguments are grouped.
    if (node->operation == kOpCall && node->left != nullptr && IsShareableTree(node, 0)) calls.push_back(node);
    CollectCalls(node->left, calls, depth + 1);
    CollectCalls(node->right, calls, depth + 1);
}

// The groups found for a tree, kept per thread. A tree changes only by being freed or replaced,
// which starts a new name epoch; the routine marks are set at start-up. Plain data, so that the
// thread's table needs neither a constructor nor a destructor.
constexpr int kPlanMembers = 24;
struct GroupPlan {
    const ExprNode* tree;
    uint32_t epoch;
    int members;  // -1: more than kPlanMembers, not kept
    int groups;
    uint32_t used;  // the thread's use count when the groups were last taken
    const ExprNode* nodes[kPlanMembers];
    int groupOf[kPlanMembers];
};
// Two slots to each address hash: with one, two lines whose trees met in a slot found each
// other's groups afresh for every security of a screening.
constexpr size_t kPlanWays = 2;
constexpr size_t kPlanSets = 16;

// This thread's scope (null outside one) and the groups it found last.
struct SharedThread {
    SharedCallScope* active;
    GroupPlan plans[kPlanSets * kPlanWays];
    uint32_t uses;
};
ThreadSlot<SharedThread>& SharedSlot() {
    static ThreadSlot<SharedThread> slot;
    return slot;
}
SharedThread& ThisThread() { return SharedSlot().Get(); }

// The slot holding the tree's groups, else the one of its two used least lately, to keep them in.
GroupPlan& PlanSlotOf(const ExprNode* tree) {
    SharedThread& thread = ThisThread();
    GroupPlan* set = thread.plans + (reinterpret_cast<uintptr_t>(tree) >> 4) % kPlanSets * kPlanWays;
    return TreeKeptWay(set, kPlanWays, tree, thread.uses);
}

}  // namespace

void MarkPureRoutine(FormulaRoutine routine) {
    std::vector<FormulaRoutine>& routines = PureRoutines();
    if (routine == nullptr || std::find(routines.begin(), routines.end(), routine) != routines.end()) return;
    routines.push_back(routine);
}

bool IsPureRoutine(FormulaRoutine routine) {
    if (routine == nullptr) return false;
    const std::vector<FormulaRoutine>& routines = PureRoutines();
    return std::find(routines.begin(), routines.end(), routine) != routines.end();
}

SharedCallScope::SharedCallScope(ExprNode* tree) : saved_(ThisThread().active) {
    ThisThread().active = this;
    FindGroups(tree);
}

void SharedCallScope::FindGroups(ExprNode* tree) {
    GroupPlan& plan = PlanSlotOf(tree);
    const uint32_t epoch = CurrentNameEpoch();
    if (plan.tree == tree && plan.epoch == epoch && tree != nullptr && plan.members >= 0) {
        for (int i = 0; i < plan.members; ++i) members_.push_back({plan.nodes[i], plan.groupOf[i]});
        kept_.resize(static_cast<size_t>(plan.groups));
        return;
    }
    std::vector<const ExprNode*> calls;
    CollectCalls(tree, calls, 0);
    std::vector<int> groupOf(calls.size(), -1);
    int groups = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (groupOf[i] >= 0) continue;
        for (size_t j = i + 1; j < calls.size(); ++j) {
            if (groupOf[j] >= 0 || !SameTree(calls[i], calls[j], 0)) continue;
            if (groupOf[i] < 0) {
                groupOf[i] = groups++;
                members_.push_back({calls[i], groupOf[i]});
            }
            groupOf[j] = groupOf[i];
            members_.push_back({calls[j], groupOf[j]});
        }
    }
    kept_.resize(static_cast<size_t>(groups));
    plan.tree = tree;
    plan.epoch = epoch;
    plan.groups = groups;
    plan.members = members_.size() <= static_cast<size_t>(kPlanMembers) ? static_cast<int>(members_.size()) : -1;
    for (int i = 0; i < plan.members; ++i) {
        plan.nodes[i] = members_[static_cast<size_t>(i)].node;
        plan.groupOf[i] = members_[static_cast<size_t>(i)].group;
    }
}

SharedCallScope::~SharedCallScope() {
    for (size_t i = 0; i < kept_.size(); ++i)
        if (kept_[i].owned) GiveBackElementArray(kept_[i].elements, kept_[i].count);
    ThisThread().active = saved_;
}

SharedCallScope* SharedCallScope::Active() { return ThisThread().active; }

int SharedCallScope::GroupOf(const ExprNode* node) const {
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].node == node) return members_[i].group;
    return -1;
}

bool SharedCallScope::Reuse(int group, CExpression* formula, CZqDataSource* source, FormulaSeries* result,
                            double* number) {
    if (group < 0 || group >= static_cast<int>(kept_.size()) || result == nullptr) return false;
    const Kept& k = kept_[static_cast<size_t>(group)];
    if (!k.done || k.formula != formula || k.source != source || k.context != result->context) return false;
    if (k.elements != nullptr) result->LendArray(k.elements, k.count);
    result->AddFlags(k.flags);
    *number = k.number;
    return true;
}

void SharedCallScope::Keep(int group, CExpression* formula, CZqDataSource* source, FormulaSeries* result,
                           double number) {
    if (group < 0 || group >= static_cast<int>(kept_.size()) || result == nullptr) return;
    Kept& k = kept_[static_cast<size_t>(group)];
    if (k.done) return;  // kept for another formula or source: the first one stays
    k.done = true;
    k.formula = formula;
    k.source = source;
    k.context = result->context;
    k.number = number;
    k.flags = result->TestFlags(kSeriesDrawing | kSeriesVerticalLine);
    if (!result->HasElements()) return;
    k.count = result->count;
    k.owned = !result->TestFlags(kSeriesNotOwned);
    // An owned array moves to the scope and is lent back, so that the twins can borrow it too.
    k.elements = k.owned ? result->TakeArray() : result->elements;
    result->LendArray(k.elements, k.count);
}
