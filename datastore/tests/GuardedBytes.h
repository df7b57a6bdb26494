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
    uint8_t* Place(const std::vector<uint8_t>& bytes)
    {
        uint8_t* start = base_ + kCapacity - bytes.size();
        if (!bytes.empty())
            std::memcpy(start, bytes.data(), bytes.size());
        return start;
    }

private:
    uint8_t* base_;
};
