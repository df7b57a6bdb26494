// Bytes placed so that their last one lies right before a page that cannot be read: a read past
// the end stops the test at once.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <vector>

class GuardedPages {
public:
    static constexpr size_t kCapacity = 64 * 1024 + 4096;
    GuardedPages() {
        m_base = static_cast<uint8_t*>(::VirtualAlloc(nullptr, kCapacity + 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(m_base + kCapacity, 4096, PAGE_NOACCESS, &old);
    }
    ~GuardedPages() { ::VirtualFree(m_base, 0, MEM_RELEASE); }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;
    // At most kCapacity bytes.
    const uint8_t* Place(const std::vector<uint8_t>& bytes) {
        uint8_t* start = m_base + kCapacity - bytes.size();
        if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
        return start;
    }

private:
    uint8_t* m_base;
};
