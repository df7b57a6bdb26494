// Packets placed so that they end right before an inaccessible page: a read past the bytes
// received traps at once.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <vector>

// The packet ends right before an inaccessible page.
class GuardedBytes {
public:
    static constexpr size_t kPage = 4096, kCapacity = 4 * kPage;
    GuardedBytes()
    {
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, kCapacity + kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + kCapacity, kPage, PAGE_NOACCESS, &old);
    }
    ~GuardedBytes() { VirtualFree(base_, 0, MEM_RELEASE); }
    // slack readable bytes of 0xCD follow the packet before the page: an over-read then
    // shows in what it produced instead of trapping (a system call only fails on the page).
    uint8_t* Place(const std::vector<uint8_t>& bytes, size_t slack = 0)
    {
        std::memset(base_, 0xCD, kCapacity);
        uint8_t* start = base_ + kCapacity - slack - bytes.size();
        if (!bytes.empty())
            std::memcpy(start, bytes.data(), bytes.size());
        return start;
    }

private:
    uint8_t* base_;
};
