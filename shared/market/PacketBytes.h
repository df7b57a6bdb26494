// Reading and writing fixed-width values at byte offsets of packets, records and files: the
// one reader of such fields. Fields are little-endian, as this machine is, so a field is a
// plain copy. The checked forms read only inside the bytes actually received.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "packet and file fields are little-endian");

// Whether size bytes at offset lie inside length bytes.
constexpr bool LiesInside(size_t length, size_t offset, size_t size)
{
    return offset <= length && size <= length - offset;
}

// Whether size bytes at offset lie inside length bytes (a negative length holds nothing).
inline bool FitsIn(int length, size_t offset, size_t size)
{
    return length >= 0 && LiesInside(static_cast<size_t>(length), offset, size);
}

// Whether count records of size bytes from offset lie inside length bytes (no overflow on
// 32-bit size_t).
inline bool RecordsFit(int length, size_t offset, int64_t count, size_t size)
{
    return count >= 0 && FitsIn(length, offset, 0) &&
           static_cast<uint64_t>(count) * size <= static_cast<uint64_t>(length) - offset;
}

// The value at offset; the caller knows it lies inside.
template <typename T>
inline T ValueAt(const void* bytes, size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, sizeof(value));
    return value;
}

template <typename T>
inline void PutValue(void* bytes, size_t offset, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(static_cast<uint8_t*>(bytes) + offset, &value, sizeof(value));
}

// The value at offset when it lies inside length bytes, else zero: a field that did not
// come reads as no value.
template <typename T>
inline T ValueInside(const void* bytes, size_t length, size_t offset)
{
    T value{};
    if (bytes != nullptr && LiesInside(length, offset, sizeof(T)))
        std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, sizeof(T));
    return value;
}

// Reads the value at offset into out when it lies inside length bytes; false, out kept,
// otherwise.
template <typename T>
inline bool ReadValueInside(const void* bytes, size_t length, size_t offset, T& out)
{
    if (bytes == nullptr || !LiesInside(length, offset, sizeof(T)))
        return false;
    std::memcpy(&out, static_cast<const uint8_t*>(bytes) + offset, sizeof(T));
    return true;
}

// The common widths at a field's first byte.
inline uint16_t ReadU16(const void* p) { return ValueAt<uint16_t>(p, 0); }
inline int16_t ReadI16(const void* p) { return ValueAt<int16_t>(p, 0); }
inline uint32_t ReadU32(const void* p) { return ValueAt<uint32_t>(p, 0); }
inline int32_t ReadI32(const void* p) { return ValueAt<int32_t>(p, 0); }
inline void WriteU16(void* p, uint16_t v) { PutValue(p, 0, v); }
inline void WriteU32(void* p, uint32_t v) { PutValue(p, 0, v); }
