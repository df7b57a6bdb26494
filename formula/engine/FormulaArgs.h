// The argument list of a built-in call: pointers into the call node's argument subtree, which
// owns the nodes. The array is created on the first insertion.
#pragma once
#include <cstdint>

class CPtrArray;
struct ExprNode;

class FormulaArgs {
public:
    FormulaArgs() = default;
    FormulaArgs(const FormulaArgs&) = delete;
    FormulaArgs& operator=(const FormulaArgs&) = delete;
    ~FormulaArgs();

    int GetCount() const;
    // Null without a list, or for an index outside it.
    ExprNode* GetAt(int index) const;
    // A null node is ignored.
    void Append(ExprNode* node);
    void InsertAt(int index, ExprNode* node);

private:
    CPtrArray* m_pList = nullptr;
};
