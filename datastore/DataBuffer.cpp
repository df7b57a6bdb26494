/*
 * Holds one block at a time, from the C++ heap or from locked global memory, and leaves null and 0
 * when an allocation fails.
 */
#include "datastore/DataBuffer.h"
#include <windows.h>
#include <new>

uint8_t* DataBuffer::Allocate(int32_t bytes)
{
    Free();
    if (bytes <= 0)
        return nullptr;
    if (bytes <= kOrdinaryLimit) {
        data_ = new (std::nothrow) uint8_t[bytes];
    } else if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes))) {
        data_ = static_cast<uint8_t*>(GlobalLock(memory));
        if (data_ == nullptr)
            GlobalFree(memory);
    }
    if (data_ != nullptr)
        size_ = bytes;
    return data_;
}

void DataBuffer::Free()
{
    if (data_ != nullptr) {
        // The size alone tells the allocator: 20000 bytes go to delete[], 20001 to GlobalFree.
        if (size_ <= kOrdinaryLimit) {
            delete[] data_;
        } else if (HGLOBAL memory = GlobalHandle(data_)) {
            GlobalUnlock(memory);
            GlobalFree(memory);
        }
    }
    data_ = nullptr;
    size_ = 0;
}
