// A byte buffer with a fill count: allocating a size keeps one zero byte more, so text kept
// in it is always terminated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteBuffer
{
public:
    // Zero-filled room for `size` bytes (and one more); the fill count becomes 0.
    void Allocate(size_t size);
    // Replaces the content by these bytes.
    void Assign(const void* data, size_t length);
    // Adds bytes after the filled ones, growing the buffer as needed.
    void Append(const void* data, size_t length);
    void Free();

    uint8_t* Data() { return bytes_.data(); }
    const uint8_t* Data() const { return bytes_.data(); }
    size_t Size() const { return bytes_.empty() ? 0 : bytes_.size() - 1; }
    size_t Filled() const { return filled_; }
    void SetFilled(size_t filled);
    bool IsAllocated() const { return !bytes_.empty(); }
    // Copies min(size, filled) bytes; returns the count.
    size_t CopyTo(void* out, size_t size) const;

private:
    std::vector<uint8_t> bytes_;
    size_t filled_ = 0;
};
