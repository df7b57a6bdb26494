// The byte image of the files written through the archive: little-endian values and archive
// strings (a length prefix of one byte below 255, else 0xFF and 16 bits below 65534, else
// 0xFF, 0xFFFF and 32 bits, then the characters without terminator). The reader never reads
// past the bytes it was given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/PacketBytes.h"

class ArchiveImageWriter {
public:
    template <typename T>
    void Put(T value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof(T));
        PutValue(m_bytes.data(), at, value);
    }
    void PutBytes(const void* data, size_t size);
    void PutString(const CString& text);
    std::vector<uint8_t> m_bytes;
};

class ArchiveImageReader {
public:
    ArchiveImageReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    template <typename T>
    bool Get(T& out)
    {
        if (!ReadValueInside(m_bytes, m_length, m_at, out))
            return false;
        m_at += sizeof(T);
        return true;
    }
    bool GetBytes(void* out, size_t size);
    // False when the prefix or the characters are cut.
    bool GetString(CString& text);
    // The string's first six bytes (zero-padded); false when the string is cut.
    bool GetCode(char (&code)[6]);
    size_t Remaining() const { return m_length - m_at; }
    size_t Position() const { return m_at; }

private:
    bool GetLength(uint32_t& length);

    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_at = 0;
};
