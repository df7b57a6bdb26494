#include "formula/engine/FormulaDefinitions.h"
#include <new>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/CallArguments.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaChars.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/NameLookup.h"
#include "platform/classlib/Exception.h"

namespace {

constexpr char kUnnamedLineName[] = "NONE";

// The statement being compiled starts after the nearest semicolon, comma or line break. None
// of these bytes can be the trail byte of a double-byte character.
int StatementStart(const CExpression* formula) {
    const CString& source = formula->m_source;
    int p = formula->m_scanPosition;
    if (p > source.GetLength()) p = source.GetLength();
    while (p > 0) {
        char c = source[p - 1];
        if (c == ';' || c == ',' || c == '\n' || c == '\r') break;
        --p;
    }
    return p;
}

// A copied tree shares no reference record with its original. A definition's copy is what gets
// evaluated, so each of its formula references gets an instance of its own, made like the
// original's from the referenced formula and the copied arguments.
void GiveReferencesInstances(CExpression* owner, const ExprNode* original, ExprNode* copy) {
    if (original == nullptr || copy == nullptr) return;
    const auto* reference = static_cast<const FormulaReference*>(original->payload);
    if (original->operation == kOpReference && (original->flags & kNodeOwnsReference) && reference != nullptr &&
        reference->m_pEntry != nullptr && copy->payload == nullptr) {
        FormulaReference* record = MakeFormulaReference(owner, reference->m_pEntry, reference->m_lineName, copy->left);
        if (record != nullptr) {
            {
                CompileErrorScope scope;
                record->m_pEntry->GetCompiledExpression();
            }
            copy->payload = record;
            copy->flags |= kNodeOwnsReference;
        }
    }
    GiveReferencesInstances(owner, original->left, copy->left);
    GiveReferencesInstances(owner, original->right, copy->right);
}

ExprNode* CopyOrReport(CExpression* owner, const ExprNode* tree) {
    try {
        ExprNode* copy = CopyExprTree(tree);
        GiveReferencesInstances(owner, tree, copy);
        return copy;
    } catch (const std::bad_alloc&) {
    } catch (CException* e) {
        e->Delete();
    }
    ReportCompileError(kErrorCopyFailed, -1, -1);
    return nullptr;
}

CExpValue* WrapInstance(CExpression* owner, ExprNode* tree, uint32_t flags) {
    auto* instance = new CExpression();
    instance->MakeInlineInstance(owner, tree);
    auto* value = new CExpValue();
    value->SetFormula(instance);
    value->m_flags |= flags;
    return value;
}

void Define(CExpression* formula, ExprNode* node, uint32_t flags) {
    if (formula == nullptr || node == nullptr) return;
    const ExprNode* head = node->left;
    if (head == nullptr || !(head->flags & kNodeOwnsName) || head->name == nullptr || *head->name == '\0') return;
    CString name = NormalizeNameText(head->name);
    int kind = kNameNotFound;
    if (LookupName(formula, name, kLookupAnyKind, &kind) != nullptr) {
        ReportCompileError(kErrorNameTaken, StatementStart(formula), formula->m_scanPosition, name);
        return;
    }
    ExprNode* copy = CopyOrReport(formula, node->right);
    if (copy == nullptr) return;
    formula->AddVariable(name, WrapInstance(formula, copy, flags));
}

bool ContainsAssignment(const ExprNode* tree, int depth) {
    if (tree == nullptr) return false;
    for (uint8_t code : kAssignmentOpCodes)
        if (tree->operation == code) return true;
    // Trees are height-limited by the parser; the bound guards a tree made elsewhere.
    if (depth > 100000) return false;
    return ContainsAssignment(tree->left, depth + 1) || ContainsAssignment(tree->right, depth + 1);
}

}  // namespace

double EvaluateDefinition(CExpression* formula, ExprNode* node) {
    if (node != nullptr && (node->flags & kNodeDefineNow)) {
        if (node->operation == kOpDefineVariable) DefineVariable(formula, node);
        else if (node->operation == kOpDefineOutputLine) DefineOutputLine(formula, node);
    }
    return kInvalidValue;
}

void DefineVariable(CExpression* formula, ExprNode* node) { Define(formula, node, 0); }

void DefineOutputLine(CExpression* formula, ExprNode* node) { Define(formula, node, kValueOutputLine); }

bool TreeContainsAssignment(const ExprNode* tree) { return ContainsAssignment(tree, 0); }

void RegisterUnnamedLine(CExpression* formula, const ExprNode* tree) {
    if (formula == nullptr || tree == nullptr || TreeContainsAssignment(tree)) return;
    ExprNode* copy = CopyOrReport(formula, tree);
    if (copy == nullptr) return;
    CString name = MakeUniqueName("", kUnnamedLineName, formula->GetVariableMap());
    formula->AddVariable(name, WrapInstance(formula, copy, kValueOutputLine | kValueUnnamedLine));
}
