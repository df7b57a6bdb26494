/*
 * Moves the text from the inline buffer to the heap when it outgrows it; m_data points at
 * whichever buffer is in use.
 */
#include "platform/classlib/SmallString.h"
#include <climits>
#include <cstring>
#include <new>
#include "platform/classlib/String.h"

void CSmallString::Reserve(int nCapacity) {
    if (nCapacity <= m_capacity) return;
    // The limit keeps the doubling below within an int.
    if (nCapacity > INT_MAX / 2) throw std::bad_alloc();
    // At least doubles: from 63, a need of 64 gives 126 and a need of 200 gives 200.
    const int grown = m_capacity * 2 > nCapacity ? m_capacity * 2 : nCapacity;
    std::unique_ptr<char[]> heap(new char[static_cast<size_t>(grown) + 1]);
    // Copied with its terminator before m_heap lets go of the old block, which m_data may still
    // point into.
    std::memcpy(heap.get(), m_data, static_cast<size_t>(m_length) + 1);
    m_heap = std::move(heap);
    m_data = m_heap.get();
    m_capacity = grown;
}

void CSmallString::Append(LPCSTR pch, int nLength) {
    if (pch == nullptr || nLength <= 0) return;
    if (nLength > INT_MAX / 2 - m_length) throw std::bad_alloc();
    Reserve(m_length + nLength);
    std::memmove(m_data + m_length, pch, static_cast<size_t>(nLength));
    m_length += nLength;
    m_data[m_length] = '\0';
}

void CSmallString::Empty() {
    // The capacity and any heap block are kept for the next text.
    m_length = 0;
    m_data[0] = '\0';
}

CSmallString& CSmallString::MakeUpper() {
    CString::MakeUpperText(m_data, m_length);
    return *this;
}
