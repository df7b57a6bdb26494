// The argument list of a built-in call: pointers into the call node's argument subtree, which
// owns the nodes. Calls take few arguments: those are held in the list itself, and only a
// longer list takes an array from the heap.
#pragma once
#include <cstdint>
#include <memory>

struct ExprNode;

class FormulaArgs {
public:
    FormulaArgs() = default;
    FormulaArgs(const FormulaArgs&) = delete;
    FormulaArgs& operator=(const FormulaArgs&) = delete;
    ~FormulaArgs() = default;

    int GetCount() const { return m_count; }
    // Null for an index outside the list.
    ExprNode* GetAt(int index) const { return index >= 0 && index < m_count ? m_items[index] : nullptr; }
    // A null node is ignored.
    void Append(ExprNode* node);
    void InsertAt(int index, ExprNode* node);

private:
    static constexpr int kInlineCount = 6;

    void Grow();

    ExprNode** m_items = m_inline;
    int m_count = 0;
    int m_capacity = kInlineCount;
    std::unique_ptr<ExprNode*[]> m_heap;
    ExprNode* m_inline[kInlineCount] = {};
};
