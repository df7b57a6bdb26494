#include "formula/engine/RecycledBlocks.h"
#include <new>

void* RecycledBlocks::Take() {
    AcquireSRWLockExclusive(&m_lock);
    Link* block = m_free;
    if (block != nullptr) {
        m_free = block->next;
        --m_count;
    }
    ReleaseSRWLockExclusive(&m_lock);
    return block != nullptr ? static_cast<void*>(block) : ::operator new(m_size);
}

void RecycledBlocks::Give(void* block) noexcept {
    if (block == nullptr) return;
    AcquireSRWLockExclusive(&m_lock);
    const bool kept = m_count < kKept;
    if (kept) {
        auto* link = static_cast<Link*>(block);
        link->next = m_free;
        m_free = link;
        ++m_count;
    }
    ReleaseSRWLockExclusive(&m_lock);
    if (!kept) ::operator delete(block);
}
