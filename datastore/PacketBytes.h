// Reading and writing fixed-width values at byte offsets of packets, records and answers.
// Every read from a request is checked against the bytes actually received.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Whether size bytes at offset lie inside length bytes.
inline bool FitsIn(int length, size_t offset, size_t size)
{
    return length >= 0 && offset <= static_cast<size_t>(length) && size <= static_cast<size_t>(length) - offset;
}

// Whether count records of size bytes from offset lie inside length bytes (no overflow on
// 32-bit size_t).
inline bool RecordsFit(int length, size_t offset, int64_t count, size_t size)
{
    return count >= 0 && FitsIn(length, offset, 0) &&
           static_cast<uint64_t>(count) * size <= static_cast<uint64_t>(length) - offset;
}

template <typename T>
T ValueAt(const void* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, sizeof(value));
    return value;
}

template <typename T>
void PutValue(void* bytes, size_t offset, T value)
{
    std::memcpy(static_cast<uint8_t*>(bytes) + offset, &value, sizeof(value));
}
