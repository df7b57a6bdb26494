/*
 * Inserts node pointers into an array that starts inside the object and doubles on the heap when
 * full, from 6 to 12 to 24.
 */
#include "formula/engine/FormulaArgs.h"
#include <algorithm>
#include <climits>
#include <new>

void FormulaArgs::Grow() {
    if (m_capacity > INT_MAX / 2) throw std::bad_alloc();
    const int capacity = m_capacity * 2;
    std::unique_ptr<ExprNode*[]> heap(new ExprNode*[static_cast<size_t>(capacity)]);
    std::copy(m_items, m_items + m_count, heap.get());
    // The copy comes first: this move frees the former heap array, which m_items may still point
    // into.
    m_heap = std::move(heap);
    m_items = m_heap.get();
    m_capacity = capacity;
}

void FormulaArgs::Append(ExprNode* node) { InsertAt(m_count, node); }

void FormulaArgs::InsertAt(int index, ExprNode* node) {
    if (node == nullptr) return;
    if (m_count == m_capacity) Grow();
    // Within the list, so that no empty slot is ever handed out as an argument.
    const int at = std::clamp(index, 0, m_count);
    // Copying backward keeps the overlapping shift by one from overwriting pointers not yet moved.
    std::copy_backward(m_items + at, m_items + m_count, m_items + m_count + 1);
    m_items[at] = node;
    ++m_count;
}
