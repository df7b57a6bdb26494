#include "commlib/ByteBuffer.h"

#include <algorithm>
#include <cstring>

void ByteBuffer::Allocate(size_t size)
{
    bytes_.assign(size + 1, 0);
    filled_ = 0;
}

void ByteBuffer::Assign(const void* data, size_t length)
{
    Allocate(length);
    if (length)
        memcpy(bytes_.data(), data, length);
    filled_ = length;
}

void ByteBuffer::Append(const void* data, size_t length)
{
    if (!length)
        return;
    if (bytes_.size() < filled_ + length + 1)
        bytes_.resize(filled_ + length + 1, 0);
    memcpy(bytes_.data() + filled_, data, length);
    filled_ += length;
    bytes_[filled_] = 0;
}

void ByteBuffer::Free()
{
    bytes_.clear();
    bytes_.shrink_to_fit();
    filled_ = 0;
}

void ByteBuffer::SetFilled(size_t filled)
{
    filled_ = std::min(filled, Size());
}

size_t ByteBuffer::CopyTo(void* out, size_t size) const
{
    size_t n = std::min(size, filled_);
    if (n)
        memcpy(out, bytes_.data(), n);
    return n;
}
