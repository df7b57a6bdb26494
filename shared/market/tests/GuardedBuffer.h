// A buffer whose last byte sits right before an inaccessible page, so a read past the
// end stops the test at once.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>

class GuardedBuffer {
public:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kCapacity = 4 * kPage;

    GuardedBuffer()
    {
        base_ = static_cast<uint8_t*>(::VirtualAlloc(nullptr, kCapacity + kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(base_ + kCapacity, kPage, PAGE_NOACCESS, &old);
    }
    ~GuardedBuffer() { ::VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // Copies the bytes so that they end at the guard page; returns their start.
    uint8_t* Place(const void* bytes, size_t size)
    {
        uint8_t* start = base_ + kCapacity - size;
        if (size != 0)
            std::memcpy(start, bytes, size);
        return start;
    }

private:
    uint8_t* base_;
};
