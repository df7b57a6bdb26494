// Bytes that end where a no-access page begins: a reader that runs past them faults at once.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstring>

// Places a block of the given size directly before a page that cannot be accessed, so that reading
// one byte too many faults.
class GuardedBytes {
public:
    explicit GuardedBytes(size_t size) : m_size(size)
    {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        m_page = info.dwPageSize;
        // Rounds up to whole pages and adds the guard page: 64 bytes with 4096-byte pages take
        // two, and the data starts at offset 4032.
        const size_t pages = (size + m_page - 1) / m_page + 1;
        m_base = static_cast<char*>(::VirtualAlloc(nullptr, pages * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(m_base + (pages - 1) * m_page, m_page, PAGE_NOACCESS, &old);
        m_data = m_base + (pages - 1) * m_page - size;
    }
    ~GuardedBytes() { ::VirtualFree(m_base, 0, MEM_RELEASE); }
    // A copy would release the same memory twice.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    unsigned char* data() { return reinterpret_cast<unsigned char*>(m_data); }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    size_t m_page = 4096;
    char* m_base = nullptr;
    char* m_data = nullptr;
};
