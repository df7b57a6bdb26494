#include "formula/engine/FollowingLine.h"
#include <windows.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/KeptLine.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameLookup.h"
#include "formula/engine/ThreadSlot.h"

// What the thread found of the lines after a leader, kept while the formulas' trees and name
// tables stay as they were (a tree is freed, and a table changed, only with a new name epoch): a
// window recalculating its lines or a screening asks the same of every security.
struct FollowPlan {
    const CExpValue* leader = nullptr;
    const ExprNode* leaderTree = nullptr;
    uint32_t epoch = 0;
    // The next line when it is an average of the leader alone (its data, the leader's name, and
    // written numbers or parameters), else null.
    CExpValue* next = nullptr;
    const ExprNode* nextTree = nullptr;
    // Its other arguments are written numbers: its constants hold as long as its tree.
    bool literal = false;
    bool constantsOk = false;
    ChainConstants constants;
    // The line after it when it is operators over the two, else null.
    CExpValue* third = nullptr;
    const ExprNode* thirdTree = nullptr;
    OperatorLine::Steps steps;
};

namespace {

// Bars a call's chains run ahead at a time while their follower waits for its first valid input.
constexpr int32_t kFollowBlock = 32;

constexpr int kFollowPlans = 8;

struct FollowThread {
    FollowingLine* active;
    uint64_t turn;
    FollowPlan plans[kFollowPlans];
};

FollowThread& ThisThread() {
    static ThreadSlot<FollowThread> slot;
    return slot.Get();
}

// The line after line in its formula's order, or null.
CExpValue* NextLine(CExpValue* line) {
    CExpression* formula = line->GetFormula();
    CExpression* owner = formula != nullptr ? formula->m_pOwner : nullptr;
    CExpressionMap* lines = owner != nullptr ? owner->GetVariableMap() : nullptr;
    const int count = lines != nullptr ? lines->GetOrderCount() : 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (lines->GetOrderAt(i) != line) continue;
        auto* next = static_cast<CValue*>(lines->GetOrderAt(i + 1));
        if (next == nullptr || !next->IsKindOf(RUNTIME_CLASS(CExpValue))) return nullptr;
        return static_cast<CExpValue*>(next);
    }
    return nullptr;
}

const ExprNode* TreeOf(const CExpValue* line) {
    CExpression* formula = line != nullptr && !line->IsCondition() ? line->GetFormula() : nullptr;
    return formula != nullptr ? formula->GetTree() : nullptr;
}

const FunctionCallRecord* CallRecordOf(const ExprNode* node) {
    if (node == nullptr || node->operation != kOpCall || !(node->flags & kNodeOwnsCallRecord)) return nullptr;
    return static_cast<const FunctionCallRecord*>(node->payload);
}

}  // namespace

FollowingLine::FollowingLine(CExpValue* leader) : leader_(leader), outer_(ThisThread().active) {
    ThisThread().active = this;
}

FollowingLine::~FollowingLine() { ThisThread().active = outer_; }

uint64_t FollowingLine::NextTurn() { return ++ThisThread().turn; }
uint64_t FollowingLine::CurrentTurn() { return ThisThread().turn; }

namespace {

// The call of line's tree when it is a marked chain routine's whose data is a name that stands
// for leader (leader is compared, not read), else null.
const FunctionCallRecord* AverageOfLine(CExpValue* line, const CExpValue* leader, CExpression** formulaOut) {
    CExpression* formula = line != nullptr && !line->IsCondition() ? line->GetFormula() : nullptr;
    const FunctionCallRecord* record = CallRecordOf(formula != nullptr ? formula->GetTree() : nullptr);
    if (record == nullptr || record->m_pFunction == nullptr || record->m_pArgs == nullptr) return nullptr;
    const ExprNode* data = record->m_pArgs->GetAt(0);
    if (data == nullptr || data->operation != kOpName || !(data->flags & kNodeOwnsName)) return nullptr;
    int kind = kNameNotFound;
    if (ResolveBoundName(formula, data, &kind) != leader || kind != kNameVariable) return nullptr;
    // The other arguments must read no line: while the leader's pass runs, no line is what it
    // will be when this one is calculated.
    for (int i = 1; i < record->m_pArgs->GetCount(); ++i) {
        const ExprNode* node = record->m_pArgs->GetAt(i);
        if (node != nullptr && node->operation == kOpConstant) continue;
        if (node == nullptr || node->operation != kOpName || !(node->flags & kNodeOwnsName)) return nullptr;
        if (ResolveBoundName(formula, node, &kind) == nullptr || kind != kNameParameter) return nullptr;
    }
    *formulaOut = formula;
    return record;
}

// True when every argument after the data is a number written in the formula.
bool LiteralArguments(const FunctionCallRecord* record) {
    for (int i = 1; i < record->m_pArgs->GetCount(); ++i) {
        const ExprNode* node = record->m_pArgs->GetAt(i);
        if (node == nullptr || node->operation != kOpConstant) return false;
    }
    return true;
}

FollowPlan& PlanSlotOf(const CExpValue* leader) {
    return ThisThread().plans[(reinterpret_cast<uintptr_t>(leader) >> 4) % kFollowPlans];
}

// The leader's kept plan while it still holds, else null.
const FollowPlan* KeptPlanOf(const CExpValue* leader) {
    const FollowPlan& plan = PlanSlotOf(leader);
    if (leader == nullptr || plan.leader != leader || plan.epoch != CurrentNameEpoch()) return nullptr;
    if (plan.leaderTree == nullptr || plan.leaderTree != TreeOf(leader)) return nullptr;
    if (plan.next != nullptr && plan.nextTree != TreeOf(plan.next)) return nullptr;
    if (plan.third != nullptr && plan.thirdTree != TreeOf(plan.third)) return nullptr;
    return &plan;
}

}  // namespace

const FollowPlan& FollowingLine::PlanOf(CExpValue* leader) {
    if (const FollowPlan* kept = KeptPlanOf(leader)) return *kept;
    FollowPlan& plan = PlanSlotOf(leader);
    plan = FollowPlan();
    plan.leader = leader;
    plan.leaderTree = TreeOf(leader);
    plan.epoch = CurrentNameEpoch();
    CExpValue* next = plan.leaderTree != nullptr ? NextLine(leader) : nullptr;
    CExpression* formula = nullptr;
    const FunctionCallRecord* record = next != nullptr ? AverageOfLine(next, leader, &formula) : nullptr;
    if (record == nullptr || ChainRoutineConstants(record->m_pFunction->m_routine) == nullptr) return plan;
    plan.next = next;
    plan.nextTree = TreeOf(next);
    plan.literal = LiteralArguments(record);
    if (plan.literal) plan.constantsOk = FollowerConstants(next, leader, &plan.constants);
    CExpValue* third = NextLine(next);
    if (third != nullptr && OperatorLine::Plan(third, leader, next, &plan.steps)) {
        plan.third = third;
        plan.thirdTree = TreeOf(third);
    }
    return plan;
}

bool FollowingLine::FollowerConstants(CExpValue* line, const CExpValue* leader, ChainConstants* constants) {
    CExpression* formula = nullptr;
    const FunctionCallRecord* record = AverageOfLine(line, leader, &formula);
    const ChainConstantsFn constantsOf = record != nullptr ? ChainRoutineConstants(record->m_pFunction->m_routine) : nullptr;
    if (constantsOf == nullptr) return false;
    FormulaSeries scratch;
    return constantsOf(formula, record->m_pArgs, &scratch, constants);
}

bool FollowingLine::StillFollows(CExpValue* line, const CExpValue* leader, const ChainConstants& constants) {
    // A recompiled line drops what was kept for it: written numbers are still the same.
    const FollowPlan* plan = KeptPlanOf(leader);
    if (plan != nullptr && plan->next == line && plan->literal) return true;
    CExpression* formula = nullptr;
    const FunctionCallRecord* record = AverageOfLine(line, leader, &formula);
    if (record == nullptr) return false;
    if (LiteralArguments(record)) return true;
    ChainConstants now;
    return FollowerConstants(line, leader, &now) && now == constants;
}

RecursiveChain* FollowingLine::Begin(const FormulaSeries* result) {
    FollowingLine* f = ThisThread().active;
    if (f == nullptr || f->leader_ == nullptr || f->taken_ || result == nullptr || f->armed_ != result) return nullptr;
    f->taken_ = true;
    if (result->elements == nullptr || result->count <= 0 || LastBarsPlan::Active() != nullptr) return nullptr;
    const FollowPlan* plan = &PlanOf(f->leader_);
    CExpValue* next = plan->next;
    if (next == nullptr) return nullptr;
    if (plan->literal) {
        if (!plan->constantsOk) return nullptr;
        f->constants_ = plan->constants;
    } else {
        if (!FollowerConstants(next, f->leader_, &f->constants_)) return nullptr;
        // Evaluating the arguments may have evaluated anything: the plan is looked up again.
        plan = KeptPlanOf(f->leader_);
    }
    if (!f->result_.SizeForWriting(result->count)) return nullptr;
    f->next_ = next;
    const ChainConstants& c = f->constants_;
    f->chain_.Follow(result->elements, f->result_.elements, result->count, f->result_.current.value, c.p, c.q, c.d,
                     c.headKeepsValue, &f->result_.current.value);
    f->BeginThird(result, plan);
    return &f->chain_;
}

void FollowingLine::BeginThird(const FormulaSeries* result, const FollowPlan* plan) {
    if (plan == nullptr || plan->third == nullptr || plan->next != next_ ||
        !thirdResult_.SizeForWriting(result->count)) {
        operators_.reset();
        return;
    }
    third_ = plan->third;
    operators_.emplace(plan->steps);
    operators_->Bind(result->elements, result_.elements, thirdResult_.elements, result->count);
}

bool FollowingLine::StillOperates(CExpValue* line, const CExpValue* a, const CExpValue* b) {
    const FollowPlan* plan = KeptPlanOf(a);
    if (plan != nullptr && plan->next == b && b != nullptr && plan->third == line) return true;
    return OperatorLine::StillReads(line, a, b);
}

void FollowingLine::Progress(const RecursiveChain* follower) {
    FollowingLine* f = ThisThread().active;
    if (f != nullptr && follower == &f->chain_ && f->operators_) f->operators_->RunTo(follower->Next());
}

OperatorLine* FollowingLine::ThirdOf(const RecursiveChain* follower) {
    FollowingLine* f = ThisThread().active;
    return f != nullptr && follower == &f->chain_ && f->operators_ ? &*f->operators_ : nullptr;
}

void FollowingLine::End(RecursiveChain* follower) {
    if (follower == nullptr) return;
    FinishFollower(follower);
    MarkRan(follower);
}

void FollowingLine::MarkRan(const RecursiveChain* follower) {
    FollowingLine* f = ThisThread().active;
    if (f == nullptr || follower != &f->chain_) return;
    if (f->operators_) f->operators_->RunTo(f->result_.count);
    f->ran_ = true;
}

void FollowingLine::RunChains(const FormulaSeries* result, RecursiveChain* const* chains, int n) {
    RecursiveChain* follower = n > 0 && chains[0] != nullptr ? Begin(result) : nullptr;
    if (follower == nullptr) {
        RunRecursiveChains(chains, n);
        return;
    }
    RunChainsWithTheirFollower(chains, n, follower, kFollowBlock, &Progress);
    MarkRan(follower);
}

void FollowingLine::HandOver() {
    if (!ran_ || next_ == nullptr || leader_ == nullptr) return;
    ran_ = false;
    const LastCalculation* last = leader_->GetLastCalculation();
    if (!last->HasElements() || last->firstBar != 0 || last->endBar != result_.count) return;
    const KeptLine::Read leader{leader_, last->elements, last->endBar};
    KeptLine& kept = next_->KeepLine();
    kept.Hold(result_);
    kept.reads[0] = leader;
    kept.reads[1] = {};
    kept.average = true;
    kept.constants = constants_;
    kept.turn = CurrentTurn();
    kept.thread = GetCurrentThreadId();
    if (third_ == nullptr || !operators_ || kept.series.elements == nullptr) return;
    // Read after the next line has taken its result, into the same elements.
    KeptLine& operators = third_->KeepLine();
    operators.Hold(thirdResult_);
    operators.reads[0] = leader;
    operators.reads[1] = {next_, kept.series.elements, kept.series.count, kept.turn + 1};
    operators.average = false;
    operators.turn = kept.turn + 1;
    operators.thread = kept.thread;
}
