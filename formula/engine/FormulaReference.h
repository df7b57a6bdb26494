// The payload of a formula-reference node: the value entry of the referenced formula's private
// copy, the line asked for and the call's argument list.
#pragma once
#include "platform/classlib/String.h"

class CValue;
class FormulaArgs;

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
