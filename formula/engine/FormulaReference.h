// The payload of a formula-reference node: the value entry of the referenced formula's private
// copy, the line asked for and the call's argument list.
#pragma once
#include "platform/classlib/String.h"

class CExpression;
class CValue;
class FormulaArgs;
struct ExprNode;

class FormulaReference {
public:
    FormulaReference() = default;
    FormulaReference(const FormulaReference&) = delete;
    FormulaReference& operator=(const FormulaReference&) = delete;
    // Deletes the entry (with its formula copy) and the argument list; the argument nodes belong
    // to the reference node's subtree.
    virtual ~FormulaReference();

    CValue* m_pEntry = nullptr;
    CString m_lineName;
    FormulaArgs* m_pArgs = nullptr;  // null when the reference has no call arguments
};

// A reference record around a private, not yet compiled instance of the formula behind
// `shared`: a copy bound to the arguments of the call tree (when the formula has parameters),
// with `owner` as its owner. The argument nodes stay with the caller's tree.
FormulaReference* MakeFormulaReference(CExpression* owner, CValue* shared, const CString& lineName,
                                       ExprNode* arguments);
