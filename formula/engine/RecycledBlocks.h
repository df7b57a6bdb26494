// Blocks of one size that compiled trees make and free by the dozen (their nodes and call
// records): a freed block waits in a list for the next one instead of going back to the heap,
// which takes the larger part of a compile otherwise. At most kKept blocks wait; any more go back
// to the heap. Any thread may take and give; the list is never destroyed, so that trees freed
// at exit still find it.
#pragma once
#include <atomic>
#include <cstddef>

class RecycledBlocks {
public:
    explicit constexpr RecycledBlocks(size_t size) : m_size(size < sizeof(Link) ? sizeof(Link) : size) {}
    RecycledBlocks(const RecycledBlocks&) = delete;
    RecycledBlocks& operator=(const RecycledBlocks&) = delete;

    // A block of the size; throws std::bad_alloc as operator new does.
    void* Take();
    // A block taken from this list; null is ignored.
    void Give(void* block) noexcept;

private:
    struct Link {
        Link* next;
    };
    static constexpr int kKept = 4096;

    // The list is held for a few instructions only: a spin lock, far cheaper here than the
    // system's locks.
    void Lock() noexcept;
    void Unlock() noexcept { m_busy.store(false, std::memory_order_release); }

    const size_t m_size;
    std::atomic<bool> m_busy{false};
    Link* m_free = nullptr;
    int m_count = 0;
};
