// A screening's run of a whole formula: every line computes only the last bars its readers read.
// The plan goes from the last line back: the need of each name of an earlier line (the bars read
// through it, every lookback on the way included) widens that line's need, and each line is then
// calculated, in order, for its own need.
#include <algorithm>
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameLookup.h"
#include "formula/engine/SharedCalls.h"
#include "formula/engine/ThreadSlot.h"

namespace {

// Deeper trees are calculated over every bar rather than walked without bound.
constexpr int kMaxDepth = 64;
// A need of 0: no line reads it.
constexpr int32_t kNotRead = 0;

typedef std::vector<std::unique_ptr<IndicatorLine>> Lines;

// The formula line at entry i of the table, or null (a condition, a number, a line without a tree).
CExpValue* FormulaLineAt(CExpressionMap* variables, int i) {
    auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
    if (entry == nullptr || !entry->TestFlags(kValueFormulaRef) || entry->TestFlags(kValueCondition)) return nullptr;
    auto* line = static_cast<CExpValue*>(entry);
    const CExpression* formula = line->GetFormula();
    return formula != nullptr && formula->GetTree() != nullptr ? line : nullptr;
}

int IndexOf(CExpressionMap* variables, const CValue* entry, int before) {
    for (int i = 0; i < before; ++i)
        if (variables->GetOrderAt(i) == entry) return i;
    return -1;
}

bool IsName(const ExprNode* node) {
    return node->operation == kOpName && (node->flags & kNodeOwnsName) && !(node->flags & kNodeStringLiteral) &&
           node->name != nullptr;
}

// One line's reads of the earlier lines.
struct LineReads {
    CExpression* formula;  // the line's own, which resolves its names
    CExpressionMap* variables;
    int line;
    int32_t* needs;

    // Widens the need of the line the node reads by name, if any; false when the name reads this
    // line or a later one (or a variable of no line of the table): that formula is not planned.
    bool Widen(const ExprNode* node, int32_t need) const {
        if (!IsName(node)) return true;
        int kind = kNameNotFound;
        const CValue* entry = ResolveBoundName(formula, node, &kind);
        if (entry == nullptr || kind != kNameVariable) return true;
        const int read = IndexOf(variables, entry, line);
        if (read < 0) return false;
        needs[read] = std::max(needs[read], need);
        return true;
    }
    // Every name in the tree needs every bar.
    bool WidenAll(const ExprNode* node, int depth) const {
        if (node == nullptr) return true;
        if (depth > kMaxDepth || !Widen(node, kEveryBar)) return false;
        return WidenAll(node->left, depth + 1) && WidenAll(node->right, depth + 1);
    }
    // The names as the line's plan for need bars reads them; every bar of each when it has none.
    bool WidenPlanned(int32_t* need) const {
        ExprNode* tree = formula->GetTree();
        if (*need != kEveryBar) {
            SharedCallScope shared(tree);
            LastBarsPlan plan(tree, *need, &shared, formula);
            if (plan.IsUsable()) {
                for (int i = 0; i < plan.EntryCount(); ++i)
                    if (!Widen(plan.EntryAt(i).node, plan.EntryAt(i).tail)) return false;
                return true;
            }
            *need = kEveryBar;
        }
        return WidenAll(tree, 0);
    }
};

// The need of every line (needs holds one per entry of the table), from the last one back; false
// when the formula cannot be planned.
bool PlanLines(CExpressionMap* variables, int32_t bars, bool showOutputs, int32_t* needs) {
    const int count = variables->GetOrderCount();
    std::fill(needs, needs + count, kNotRead);
    needs[count - 1] = bars;
    for (int i = count - 1; i >= 0; --i) {
        auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
        int32_t& need = needs[i];
        if (showOutputs && i < count - 1 && entry != nullptr && entry->TestFlags(kValueOutputLine)) need = kEveryBar;
        CExpValue* line = need != kNotRead ? FormulaLineAt(variables, i) : nullptr;
        if (line == nullptr) continue;
        const LineReads reads{line->GetFormula(), variables, i, needs};
        int32_t planned = need;
        if (!reads.WidenPlanned(&planned)) return false;
        needs[i] = planned;
    }
    return true;
}

// The needs this thread planned last, for one formula: they change only with its table, its trees,
// the names' meaning, the marked routines and the bars asked for. Plain data, so that it needs
// neither a constructor nor a destructor.
constexpr int kKeptLines = 32;
struct KeptNeeds {
    const CExpressionMap* variables;
    uint32_t epoch;
    uint32_t marks;
    int32_t bars;
    bool showOutputs;
    bool plannable;
    int count;
    const ExprNode* trees[kKeptLines];
    int32_t needs[kKeptLines];
};
ThreadSlot<KeptNeeds>& NeedsSlot() {
    static ThreadSlot<KeptNeeds> slot;
    return slot;
}

// The tree of each line (null where there is none), to tell a kept plan from another formula's.
bool TreesOf(CExpressionMap* variables, const ExprNode** trees) {
    const int count = variables->GetOrderCount();
    if (count > kKeptLines) return false;
    for (int i = 0; i < count; ++i) {
        const CExpValue* line = FormulaLineAt(variables, i);
        trees[i] = line != nullptr ? line->GetFormula()->GetTree() : nullptr;
    }
    return true;
}

// PlanLines, or the needs kept from the last time it ran on the same formula.
bool KeptOrPlanLines(CExpressionMap* variables, int32_t bars, bool showOutputs, int32_t* needs) {
    const ExprNode* trees[kKeptLines];
    if (!TreesOf(variables, trees)) return PlanLines(variables, bars, showOutputs, needs);
    const int count = variables->GetOrderCount();
    KeptNeeds& kept = NeedsSlot().Get();
    const uint32_t epoch = CurrentNameEpoch(), marks = RangeRoutineMarks();
    if (kept.variables == variables && kept.epoch == epoch && kept.marks == marks && kept.bars == bars &&
        kept.showOutputs == showOutputs && kept.count == count && std::equal(trees, trees + count, kept.trees)) {
        std::copy(kept.needs, kept.needs + count, needs);
        return kept.plannable;
    }
    kept.plannable = PlanLines(variables, bars, showOutputs, needs);
    kept.variables = variables;
    kept.epoch = epoch;
    kept.marks = marks;
    kept.bars = bars;
    kept.showOutputs = showOutputs;
    kept.count = count;
    std::copy(trees, trees + count, kept.trees);
    if (kept.plannable) std::copy(needs, needs + count, kept.needs);
    return kept.plannable;
}

// The lines before the last, each for its need; false when a plan gave way.
bool CalculateEarlierLines(CExpressionMap* variables, const int32_t* needs, std::unique_ptr<IndicatorLine>* lines) {
    for (int i = 0; i + 1 < variables->GetOrderCount(); ++i) {
        const int32_t need = needs[i];
        auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
        if (need == kNotRead || entry == nullptr) continue;
        lines[static_cast<size_t>(i)] = std::make_unique<IndicatorLine>();
        IndicatorLine* line = lines[static_cast<size_t>(i)].get();
        CExpValue* planned = need != kEveryBar ? FormulaLineAt(variables, i) : nullptr;
        if (planned == nullptr) entry->Calculate(line, 0, 0, nullptr);
        else if (planned->CalculateTail(line, need) == -1) return false;
    }
    return true;
}

// As the main program runs a formula: every line before the last over every bar.
void CalculateEveryLine(CExpressionMap* variables, std::unique_ptr<IndicatorLine>* lines) {
    for (int i = 0; i + 1 < variables->GetOrderCount(); ++i) {
        auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
        lines[static_cast<size_t>(i)].reset();
        if (entry == nullptr) continue;
        lines[static_cast<size_t>(i)] = std::make_unique<IndicatorLine>();
        entry->Calculate(lines[static_cast<size_t>(i)].get(), 0, 0, nullptr);
    }
}

// No variable may keep pointing at a line this run releases or hands over.
void ForgetLines(CExpressionMap* variables) {
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
        if (entry != nullptr && entry->TestFlags(kValueFormulaRef) && !entry->TestFlags(kValueCondition))
            static_cast<CExpValue*>(entry)->GetLastCalculation()->Clear();
    }
}

}  // namespace

int CExpression::CalculateLastBars(int32_t bars, double* values, int32_t* lineCount, Lines* shown) {
    if (lineCount != nullptr) *lineCount = 0;
    CExpressionMap* variables = GetVariableMap();
    if (variables == nullptr || variables->GetOrderCount() == 0 || bars <= 0 || values == nullptr ||
        lineCount == nullptr)
        return 0;
    const int count = variables->GetOrderCount();
    CExpValue* last = FormulaLineAt(variables, count - 1);
    if (last == nullptr) return 0;
    // Arrays go back to the pool between lines and securities.
    ElementPoolScope pool;
    // A caller that takes the lines gets them in a list; otherwise a usual formula's stay on the
    // stack, as a screening runs it for one security after another.
    const size_t earlier = static_cast<size_t>(count - 1);
    std::unique_ptr<IndicatorLine> fewLines[kKeptLines];
    Lines moreLines(shown != nullptr || earlier > kKeptLines ? earlier : 0);
    std::unique_ptr<IndicatorLine>* lines = moreLines.empty() ? fewLines : moreLines.data();
    // A usual formula's needs stay on the stack.
    int32_t few[kKeptLines];
    std::vector<int32_t> more(count > kKeptLines ? static_cast<size_t>(count) : 0);
    int32_t* needs = count > kKeptLines ? more.data() : few;
    int result = -1;
    if (KeptOrPlanLines(variables, bars, shown != nullptr, needs) && CalculateEarlierLines(variables, needs, lines))
        result = CalculateFormulaLastBars(last->GetFormula(), bars, values, lineCount, true);
    if (result == -1) {
        CalculateEveryLine(variables, lines);
        result = CalculateFormulaLastBars(last->GetFormula(), bars, values, lineCount);
    }
    ForgetLines(variables);
    if (shown != nullptr) {
        *shown = std::move(moreLines);
        return result;
    }
    for (size_t i = 0; i < earlier; ++i)
        if (lines[i] != nullptr) lines[i]->ReleaseOwnElements();
    return result;
}
