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

namespace {

// Bars a call's chains run ahead at a time while their follower waits for its first valid input.
constexpr int32_t kFollowBlock = 32;

struct FollowThread {
    FollowingLine* active;
    uint64_t turn;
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

}  // namespace

bool FollowingLine::FollowerConstants(CExpValue* line, const CExpValue* leader, ChainConstants* constants) {
    CExpression* formula = nullptr;
    const FunctionCallRecord* record = AverageOfLine(line, leader, &formula);
    const ChainConstantsFn constantsOf = record != nullptr ? ChainRoutineConstants(record->m_pFunction->m_routine) : nullptr;
    if (constantsOf == nullptr) return false;
    FormulaSeries scratch;
    return constantsOf(formula, record->m_pArgs, &scratch, constants);
}

bool FollowingLine::StillFollows(CExpValue* line, const CExpValue* leader, const ChainConstants& constants) {
    CExpression* formula = nullptr;
    const FunctionCallRecord* record = AverageOfLine(line, leader, &formula);
    if (record == nullptr) return false;
    // A recompiled line drops what was kept for it: written numbers are still the same.
    if (LiteralArguments(record)) return true;
    ChainConstants now;
    return FollowerConstants(line, leader, &now) && now == constants;
}

RecursiveChain* FollowingLine::Begin(const FormulaSeries* result) {
    FollowingLine* f = ThisThread().active;
    if (f == nullptr || f->leader_ == nullptr || f->taken_ || result == nullptr || f->armed_ != result) return nullptr;
    f->taken_ = true;
    if (result->elements == nullptr || result->count <= 0 || LastBarsPlan::Active() != nullptr) return nullptr;
    CExpValue* next = NextLine(f->leader_);
    if (next == nullptr || !FollowerConstants(next, f->leader_, &f->constants_)) return nullptr;
    if (!f->result_.SizeForWriting(result->count)) return nullptr;
    f->next_ = next;
    const ChainConstants& c = f->constants_;
    f->chain_.Follow(result->elements, f->result_.elements, result->count, f->result_.current.value, c.p, c.q, c.d,
                     c.headKeepsValue, &f->result_.current.value);
    f->BeginThird(result);
    return &f->chain_;
}

void FollowingLine::BeginThird(const FormulaSeries* result) {
    CExpValue* third = NextLine(next_);
    if (third == nullptr || !operators_.emplace().Prepare(third, leader_, next_) ||
        !thirdResult_.SizeForWriting(result->count)) {
        operators_.reset();
        return;
    }
    third_ = third;
    operators_->Bind(result->elements, result_.elements, thirdResult_.elements, result->count);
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
