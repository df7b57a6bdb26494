// FormulaNodeList: the nodes a formula file gave, in tree order; owns the holders read until a
// caller takes them.
#pragma once
#include <cstddef>
#include <vector>
#include "formulaui/manager/FormulaTreeNode.h"

class FormulaNodeList {
public:
    FormulaNodeList() = default;
    ~FormulaNodeList() { Clear(); }
    FormulaNodeList(const FormulaNodeList&) = delete;
    FormulaNodeList& operator=(const FormulaNodeList&) = delete;

    size_t Size() const { return m_nodes.size(); }
    FormulaTreeNode& At(size_t i) { return m_nodes[i]; }
    const FormulaTreeNode& At(size_t i) const { return m_nodes[i]; }
    const std::vector<FormulaTreeNode>& Nodes() const { return m_nodes; }
    // Appends a node; the list owns its holder.
    FormulaTreeNode& Add(FormulaTreeNode node = FormulaTreeNode());
    // The node's holder, no longer owned by the list (null for a root or a group).
    CValue* TakeHolder(size_t i);
    // Deletes the holders still owned and forgets the nodes.
    void Clear();

private:
    std::vector<FormulaTreeNode> m_nodes;
};
