/*
 * Holds the nodes by value and their holders as raw pointers. Taking a holder nulls the node's
 * pointer, so that Clear does not delete it too.
 */
#include "formulaui/manager/FormulaNodeList.h"
#include "formula/engine/Value.h"

// The returned reference is valid only until the next Add, which may move the nodes.
FormulaTreeNode& FormulaNodeList::Add(FormulaTreeNode node) {
    m_nodes.push_back(std::move(node));
    return m_nodes.back();
}

CValue* FormulaNodeList::TakeHolder(size_t i) {
    CValue* holder = m_nodes[i].holder;
    m_nodes[i].holder = nullptr;
    return holder;
}

void FormulaNodeList::Clear() {
    for (FormulaTreeNode& node : m_nodes) {
        delete node.holder;
        node.holder = nullptr;
    }
    m_nodes.clear();
}
