#include "shared/market/OutDataBuffer.h"
#include <cstdlib>
#include <cstring>

OutDataBuffer::OutDataBuffer(bool ownsData) : size(0), data(nullptr), owns(ownsData ? 1 : 0), allocate(nullptr) {}

OutDataBuffer::~OutDataBuffer()
{
    if (owns) {
        std::free(data);
        data = nullptr;
        size = 0;
    }
}

void OutDataBuffer::Resize(int newSize)
{
    if (newSize <= 0) {
        if (owns) {
            std::free(data);
            data = nullptr;
            size = 0;
        }
        return;
    }
    if (newSize == size)
        return;
    if (owns) {
        std::free(data);
        data = nullptr;
        size = 0;
    }
    void* block = allocate ? allocate(newSize, 0) : std::calloc(static_cast<size_t>(newSize), 1);
    data = static_cast<uint8_t*>(block);
    size = block ? newSize : 0;
}

int OutDataBuffer::SetText(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length >= 0x7FFFFFFF)
        return 0;
    Resize(static_cast<int>(length) + 1);
    if (!data || size < static_cast<int>(length) + 1)
        return 0;
    if (length)
        std::memcpy(data, text, length);
    data[length] = 0;
    return 1;
}
