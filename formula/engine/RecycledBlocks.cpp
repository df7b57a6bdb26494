#include "formula/engine/RecycledBlocks.h"
#include <windows.h>
#include <new>

void RecycledBlocks::Lock() noexcept {
    for (int spins = 0; m_busy.exchange(true, std::memory_order_acquire); ++spins) {
        // The holder may have lost its processor: after a while, give it the time to finish.
        if (spins < 64) YieldProcessor();
        else SwitchToThread();
    }
}

void* RecycledBlocks::Take() {
    Lock();
    Link* block = m_free;
    if (block != nullptr) {
        m_free = block->next;
        --m_count;
    }
    Unlock();
    return block != nullptr ? static_cast<void*>(block) : ::operator new(m_size);
}

void RecycledBlocks::Give(void* block) noexcept {
    if (block == nullptr) return;
    Lock();
    const bool kept = m_count < kKept;
    if (kept) {
        auto* link = static_cast<Link*>(block);
        link->next = m_free;
        m_free = link;
        ++m_count;
    }
    Unlock();
    if (!kept) ::operator delete(block);
}
