#include "shared/market/GlobalBuffer.h"

void* GlobalBuffer::Allocate(long long count)
{
    Free();
    if (count < 1 || static_cast<unsigned long long>(count) > static_cast<unsigned long long>(SIZE_MAX))
        return nullptr;
    m_handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(count));
    if (m_handle == nullptr)
        return nullptr;
    m_data = ::GlobalLock(m_handle);
    if (m_data == nullptr) {
        ::GlobalFree(m_handle);
        m_handle = nullptr;
        return nullptr;
    }
    m_size = static_cast<size_t>(count);
    return m_data;
}

void GlobalBuffer::Free()
{
    if (m_handle != nullptr) {
        ::GlobalUnlock(m_handle);
        ::GlobalFree(m_handle);
    }
    m_handle = nullptr;
    m_data = nullptr;
    m_size = 0;
}
