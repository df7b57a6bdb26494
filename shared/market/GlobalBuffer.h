// One block of movable global memory, owned and kept locked from allocation to release.
#pragma once
#include <windows.h>
#include <cstddef>

class GlobalBuffer {
public:
    GlobalBuffer() = default;
    ~GlobalBuffer() { Free(); }
    GlobalBuffer(const GlobalBuffer&) = delete;
    GlobalBuffer& operator=(const GlobalBuffer&) = delete;

    // Releases any block held; a zero-filled locked block of count bytes, null for a count
    // below 1 or a failed allocation.
    void* Allocate(long long count);
    void Free();
    void* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    HGLOBAL m_handle = nullptr;
    void* m_data = nullptr;
    size_t m_size = 0;
};
