#include "formula/engine/FormulaEvaluation.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaDefinitions.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/FusedOperators.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameLookup.h"
#include "formula/engine/SeriesOperators.h"
#include "formula/engine/SharedCalls.h"
#include "formula/engine/ZqDataSource.h"

namespace {

// What every operation works with: the node, the result series and the formula.
struct Step {
    ExprNode* node;
    FormulaSeries* result;
    CExpression* formula;
};

// What an operator works with besides: its two operands once evaluated (a number each and a
// scratch series shaped like the result).
struct Operands : Step {
    double left;
    double right;
    FormulaSeries leftSeries;
    FormulaSeries rightSeries;

    Operands(ExprNode* n, FormulaSeries* r, CExpression* f)
        : Step{n, r, f}, left(kInvalidValue), right(kInvalidValue), leftSeries(FormulaSeries::CopyShape(r)),
          rightSeries(FormulaSeries::CopyShape(r)) {}

    void EvaluateLeft() { left = formula->Evaluate(node->left, &leftSeries); }
    void EvaluateRight() { right = formula->Evaluate(node->right, &rightSeries); }
};

typedef double (*Operation)(Operands& op);
// An operation without operands of its own to evaluate (a call evaluates its arguments itself).
typedef double (*Direct)(const Step& op);

bool HasArray(const FormulaSeries& s) { return s.elements != nullptr && s.count > 0; }
int32_t Larger(int32_t a, int32_t b) { return a > b ? a : b; }

double Constant(const Step& op) { return op.node->number; }
double Statements(const Step&) { return 0.0; }

// The last bars the operation's result must hold under a last-bars plan; every bar otherwise.
int32_t PlannedTail(const Step& op) { return PlannedTailOf(op.node, *op.result); }

double Binary(Operands& op) {
    op.EvaluateLeft();
    op.EvaluateRight();
    return EvaluateBinaryOperator(op.node->operation, op.left, op.leftSeries, op.right, op.rightSeries, *op.result,
                                  PlannedTail(op));
}

// Abs and the mathematical functions take the left child; not takes its one operand, which the
// parser puts on the right.
double Unary(Operands& op) {
    if (op.node->operation == kOpNot && op.node->right != nullptr) {
        op.EvaluateRight();
        return EvaluateUnaryOperator(kOpNot, op.right, op.rightSeries, *op.result, PlannedTail(op));
    }
    op.EvaluateLeft();
    return EvaluateUnaryOperator(op.node->operation, op.left, op.leftSeries, *op.result, PlannedTail(op));
}

double Divide(Operands& op) {
    op.EvaluateLeft();
    op.EvaluateRight();
    return EvaluateDivision(op.left, op.leftSeries, op.right, op.rightSeries, *op.result, PlannedTail(op));
}

// Square root and natural logarithm.
double SquareRoot(Operands& op) {
    op.EvaluateLeft();
    return EvaluateRootOrLog(true, op.left, op.leftSeries, *op.result);
}
double Logarithm(Operands& op) {
    op.EvaluateLeft();
    return EvaluateRootOrLog(false, op.left, op.leftSeries, *op.result);
}

// An operator reading another operator's result: the whole subtree in one pass over the bars.
template <Operation nodeByNode>
double ElementWise(Operands& op) {
    double number = kInvalidValue;
    if (EvaluateFusedOperators(op.formula, op.node, op.result, &number)) return number;
    return nodeByNode(op);
}

double Definition(const Step& op);
double CommaChain(Operands& op);
double BuiltinCall(const Step& op);
double Reference(const Step& op);
double DataSourceSwitch(const Step& op);

// Every node of a line passes here: the operations without operands are reached without the
// scratch series an operator needs.
struct OperationTable {
    Operation entries[256] = {};
    Direct direct[256] = {};
    OperationTable() {
        for (int code : {kOpMultiply, kOpAdd, kOpSubtract, kOpLess, kOpEqual, kOpGreater, kOpGreaterEqual,
                         kOpLessEqual, kOpNotEqual, kOpPower, kOpOr, kOpAnd})
            entries[code] = &ElementWise<&Binary>;
        for (int code : {kOpNot, kOpAbs, kOpSin, kOpCos, kOpExp, kOpTg, kOpCtg, kOpAsin, kOpAcos, kOpAtg, kOpTan, kOpAtan})
            entries[code] = &ElementWise<&Unary>;
        entries[kOpDivide] = &ElementWise<&Divide>;
        direct[kOpConstant] = &Constant;
        entries[kOpSqrt] = &ElementWise<&SquareRoot>;
        entries[kOpLn] = &ElementWise<&Logarithm>;
        direct[kOpStatements] = &Statements;
        entries[kOpComma] = &CommaChain;
        direct[kOpDefineVariable] = &Definition;
        direct[kOpDefineOutputLine] = &Definition;
        direct[kOpCall] = &BuiltinCall;
        direct[kOpReference] = &Reference;
        direct[kOpDataSourceSwitch] = &DataSourceSwitch;
    }
};

// Filled on the first evaluation; never changed afterwards.
const OperationTable& Operations() {
    static const OperationTable table;
    return table;
}

// The record of a call node, or null.
FunctionCallRecord* CallRecordOf(const ExprNode* node) {
    if (node == nullptr || !(node->flags & kNodeOwnsCallRecord)) return nullptr;
    return static_cast<FunctionCallRecord*>(node->payload);
}

// Calls the function of a call record; a failed status or an exception gives the invalid value.
double CallFunction(const Step& op, FunctionCallRecord* record) {
    if (record == nullptr || record->m_pFunction == nullptr) return ReportEvaluationError(kEvalNoFunction, op.result);
    double number = kInvalidValue;
    // A marked routine takes its need first thing; the plan asks any other node for every bar.
    if (LastBarsPlan* plan = LastBarsPlan::Active()) plan->SetCallTail(PlannedTail(op));
    try {
        int status = record->m_pFunction->Call(op.formula, record->m_pArgs, op.result, &number);
        return status < 0 ? number : kInvalidValue;
    } catch (...) {
        return kInvalidValue;
    }
}

// A call with an identical twin in the line runs once; the twins borrow its result.
double BuiltinCall(const Step& op) {
    FunctionCallRecord* record = CallRecordOf(op.node);
    SharedCallScope* shared = SharedCallScope::Active();
    const int group = shared != nullptr && !op.result->TestFlags(kSeriesSingleBar) ? shared->GroupOf(op.node) : -1;
    if (group < 0) return CallFunction(op, record);
    CZqDataSource* source = ResolveDataSource(op.result, op.formula);
    double number = kInvalidValue;
    if (shared->Reuse(group, op.formula, source, op.result, &number)) return number;
    number = CallFunction(op, record);
    shared->Keep(group, op.formula, source, op.result, number);
    return number;
}

double DataSourceSwitch(const Step& op) {
    if (op.node->right == nullptr) return kInvalidValue;
    auto* holder = (op.node->flags & kNodeOwnsDataSource) ? static_cast<DataSourceHolder*>(op.node->payload) : nullptr;
    if (holder != nullptr && holder->m_pSource != nullptr) {
        holder->m_pSource->SetReferenceSource(GetDefaultDataSource());
        holder->m_pSource->LoadAlignedBars("");
    }
    FunctionCallRecord* record = CallRecordOf(op.node->right);
    if (record == nullptr || record->m_pFunction == nullptr) return ReportEvaluationError(kEvalNoFunction, op.result);
    CZqDataSource* none = nullptr;
    DataSourceCellScope scope(op.formula, holder != nullptr ? &holder->m_pSource : &none);
    return CallFunction(op, record);
}

// The last entry of the formula's own variable table when it is a formula value (an output line
// being defined with its styles), else null.
CExpValue* LineBeingDefined(CExpression* formula) {
    CExpressionMap* variables = formula->GetVariableMap();
    if (variables == nullptr || variables->GetOrderCount() == 0) return nullptr;
    auto* entry = static_cast<CValue*>(variables->GetOrderAt(variables->GetOrderCount() - 1));
    if (entry == nullptr || !entry->TestFlags(kValueFormulaRef) || entry->TestFlags(kValueCondition)) return nullptr;
    return static_cast<CExpValue*>(entry);
}

// Style items of an output line, from the last one written to the first: each goes to the front
// of the line's list, so the list keeps the written order.
void AttachStyleItems(CExpression* formula, ExprNode* comma, CExpValue* entry, FormulaSeries* series) {
    CExpression* owner = entry->GetFormula();
    for (ExprNode* node = comma; node != nullptr && node->operation == kOpComma; node = node->left) {
        ExprNode* copy = CopyExprTree(node->right);
        if (copy == nullptr) {
            ReportEvaluationError(kEvalCopyFailed, series);
            return;
        }
        auto* item = new CExpression();
        item->MakeInlineInstance(owner != nullptr ? owner : formula, copy);
        auto* value = new CExpValue();
        value->SetFormula(item);
        entry->AddStyleItem(value);
    }
}

double CommaChain(Operands& op) {
    if (CExpValue* entry = LineBeingDefined(op.formula)) {
        CExpression* line = entry->GetFormula();
        if (entry->TestFlags(kValueUnnamedLine)) {
            if (line != nullptr) AttachStyleItems(op.formula, line->GetTree(), entry, op.result);
        } else {
            CString name = op.formula->GetVariableMap()->GetKeyOf(entry);
            if (FindNamedNode(op.node, name) != nullptr) AttachStyleItems(op.formula, op.node, entry, op.result);
        }
        return kInvalidValue;
    }
    op.EvaluateLeft();
    op.EvaluateRight();
    if (!HasArray(op.leftSeries) && !HasArray(op.rightSeries)) return !IsInvalidValue(op.left) ? op.left : op.right;
    const FormulaSeries& chosen = HasArray(op.leftSeries) ? op.leftSeries : op.rightSeries;
    if (op.result->SizeForWriting(Larger(HasArray(op.leftSeries) ? op.leftSeries.count : 0,
                                         HasArray(op.rightSeries) ? op.rightSeries.count : 0))) {
        const int32_t m = std::min(op.result->count, chosen.count);
        for (int32_t i = 0; i < m; ++i) op.result->elements[i].value = chosen.elements[i].value;
        WriteInvalid(op.result->elements, m, op.result->count);
    }
    if (chosen.TestFlags(kSeriesDrawing)) op.result->AddFlags(kSeriesDrawing);
    return kSeriesMarker;
}

// Without the define flag a definition is only the invalid value.
double Definition(const Step& op) { return EvaluateDefinition(op.formula, op.node); }

// The variable a reference asks for: the named line, or the last variable.
CValue* TargetLine(CExpression* copy, const FormulaReference& reference) {
    if (!reference.m_lineName.IsEmpty()) return copy->LookupVariable(reference.m_lineName);
    CExpressionMap* variables = copy->GetVariableMap();
    return static_cast<CValue*>(variables->GetOrderAt(variables->GetOrderCount() - 1));
}

double Reference(const Step& op) {
    auto* reference = (op.node->flags & kNodeOwnsReference) ? static_cast<FormulaReference*>(op.node->payload) : nullptr;
    CExpression* copy = reference != nullptr && reference->m_pEntry != nullptr ? reference->m_pEntry->GetExpression() : nullptr;
    CExpressionMap* variables = copy != nullptr ? copy->GetVariableMap() : nullptr;
    if (variables == nullptr || variables->GetOrderCount() == 0) return ReportEvaluationError(kEvalNoReference, op.result);
    CValue* target = TargetLine(copy, *reference);
    // Later lines of the copy read earlier ones by name, so every line lives until the walk ends;
    // then no variable may keep pointing at a released line.
    std::vector<std::unique_ptr<IndicatorLine>> lines;
    std::vector<CExpValue*> walked;
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        auto* variable = static_cast<CValue*>(variables->GetOrderAt(i));
        if (variable == nullptr) continue;
        lines.push_back(std::make_unique<IndicatorLine>());
        const bool isTarget = variable == target;
        variable->Calculate(lines.back().get(), 0, 0, isTarget ? op.result : nullptr);
        if (variable->TestFlags(kValueFormulaRef) && !variable->TestFlags(kValueCondition))
            walked.push_back(static_cast<CExpValue*>(variable));
        if (isTarget) break;
    }
    for (CExpValue* variable : walked) variable->GetLastCalculation()->Clear();
    return 0.0;
}

double EvaluateNode(CExpression* formula, ExprNode* node, FormulaSeries* result) {
    if (node->operation < 255) {
        const OperationTable& table = Operations();
        if (const Direct direct = table.direct[node->operation]) return direct(Step{node, result, formula});
        if (const Operation operation = table.entries[node->operation]) {
            Operands op(node, result, formula);
            return operation(op);
        }
    }
    return EvaluateName(formula, node, result);
}

}  // namespace

double ReportEvaluationError(int32_t code, const FormulaSeries* series) {
    if (series == nullptr || series->TestFlags(kSeriesReportErrors)) ReportCompileError(code, -1, -1);
    return kInvalidValue;
}

double EvaluateName(CExpression* formula, ExprNode* node, FormulaSeries* series) {
    if (node == nullptr || !(node->flags & kNodeOwnsName) || node->name == nullptr)
        return ReportEvaluationError(kEvalNoName, series);
    int kind = kNameNotFound;
    CValue* entry = ResolveBoundName(formula, node, &kind);
    if (entry == nullptr) return ReportEvaluationError(kEvalUndefinedName, series);
    if (kind != kNameVariable) return entry->GetNumber(series);
    if (!entry->TestFlags(kValueFormulaRef) || entry->TestFlags(kValueCondition)) return kInvalidValue;
    LastCalculation* last = static_cast<CExpValue*>(entry)->GetLastCalculation();
    if (last == nullptr || !last->HasElements()) return kInvalidValue;
    const int32_t count = last->endBar;
    if (series == nullptr) return kInvalidValue;
    if (series->TestFlags(kSeriesSingleBar) && series->barIndex >= 0 && series->barIndex < count)
        return last->elements[series->barIndex].value;
    series->LendArray(last->elements, count);
    return kSeriesMarker;
}

DataSourceCellScope::DataSourceCellScope(CExpression* formula, CZqDataSource** cell)
    : m_pFormula(formula), m_ppSaved(formula != nullptr ? formula->m_ppDataSourceCell : nullptr) {
    if (m_pFormula != nullptr) m_pFormula->m_ppDataSourceCell = cell;
}

DataSourceCellScope::~DataSourceCellScope() {
    if (m_pFormula != nullptr) m_pFormula->m_ppDataSourceCell = m_ppSaved;
}

double CExpression::Evaluate(ExprNode* node, FormulaSeries* series) {
    if (node == nullptr || node->operation == 0) return ReportEvaluationError(kEvalNoNode, series);
    if (series != nullptr) return EvaluateNode(this, node, series);
    // Without a result series the operations still need one to fill; errors are then recorded.
    FormulaSeries own(kSeriesReportErrors);
    return EvaluateNode(this, node, &own);
}
