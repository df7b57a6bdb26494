#include "formula/engine/FormulaArgs.h"
#include <algorithm>
#include "platform/classlib/PtrArray.h"

FormulaArgs::~FormulaArgs() {
    delete m_pList;
    m_pList = nullptr;
}

int FormulaArgs::GetCount() const { return m_pList == nullptr ? 0 : static_cast<int>(m_pList->GetSize()); }

ExprNode* FormulaArgs::GetAt(int index) const {
    if (m_pList == nullptr || index < 0 || index >= GetCount()) return nullptr;
    return static_cast<ExprNode*>(m_pList->GetAt(index));
}

void FormulaArgs::Append(ExprNode* node) {
    if (node == nullptr) return;
    if (m_pList == nullptr) m_pList = new CPtrArray;
    m_pList->Add(node);
}

void FormulaArgs::InsertAt(int index, ExprNode* node) {
    if (node == nullptr) return;
    if (m_pList == nullptr) m_pList = new CPtrArray;
    // Within the list, so that no empty slot is ever handed out as an argument.
    m_pList->InsertAt(std::clamp(index, 0, GetCount()), node);
}
