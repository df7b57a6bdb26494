/*
 * Builds and destroys the record behind a reference to another formula. Each record gets its own
 * CExpression, copied from the shared entry's formula and wrapped in a new CExpValue, so a call's
 * arguments are bound to that copy.
 */
#include "formula/engine/FormulaReference.h"
#include "formula/engine/CallArguments.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/Value.h"

FormulaReference::~FormulaReference() {
    delete m_pEntry;
    delete m_pArgs;
    m_pEntry = nullptr;
    m_pArgs = nullptr;
}

FormulaReference* MakeFormulaReference(CExpression* owner, CValue* shared, const CString& lineName,
                                       ExprNode* arguments) {
    CExpression* referenced = shared != nullptr ? shared->GetExpression() : nullptr;
    if (referenced == nullptr) return nullptr;
    auto* reference = new FormulaReference();
    // The shared entry only lends its formula to the copy below; the record must not own it.
    reference->m_pEntry = shared;
    reference->m_lineName = lineName;
    if (arguments != nullptr && referenced->GetParameterCount() > 0) {
        reference->m_pArgs = new FormulaArgs();
        CollectCallArguments(arguments, reference->m_pArgs);
    }
    auto* instance = new CExpression();
    instance->SetName(referenced->GetName());
    instance->CopyDefinition(owner, reference);
    // The list is needed only during CopyDefinition. Clearing the pointer keeps the destructor
    // from deleting it again.
    delete reference->m_pArgs;
    reference->m_pArgs = nullptr;
    auto* value = new CExpValue();
    value->SetFormula(instance);
    reference->m_pEntry = value;
    return reference;
}
