/*
 * Appends values to a growing byte buffer on the writing side and walks a bounded image forward on
 * the reading side. Both sides share the length prefix, which the writer picks by size and
 * GetLength decodes. A read checks its bytes against the image before it copies them and moves the
 * position.
 */
#include "shared/market/ArchiveImage.h"
#include <cstring>

void ArchiveImageWriter::PutBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void ArchiveImageWriter::PutString(const CString& text)
{
    const size_t length = static_cast<size_t>(text.GetLength());
    if (length < 0xFF) {
        Put<uint8_t>(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        // 0xFF announces the 16-bit form, so 254 is the longest one-byte length; 300 characters
        // give FF 2C 01.
        Put<uint8_t>(0xFF);
        Put<uint16_t>(static_cast<uint16_t>(length));
    } else {
        Put<uint8_t>(0xFF);
        Put<uint16_t>(0xFFFF);
        Put<uint32_t>(static_cast<uint32_t>(length));
    }
    PutBytes(text.GetString(), length);
}

bool ArchiveImageReader::GetBytes(void* out, size_t size)
{
    if (!LiesInside(m_length, m_at, size))
        return false;
    std::memcpy(out, m_bytes + m_at, size);
    m_at += size;
    return true;
}

bool ArchiveImageReader::GetLength(uint32_t& length)
{
    uint8_t small = 0;
    if (!Get(small))
        return false;
    length = small;
    if (small != 0xFF)
        return true;
    uint16_t middle = 0;
    if (!Get(middle))
        return false;
    length = middle;
    // 0xFFFF is an escape too: the 32-bit length that follows replaces it.
    return middle != 0xFFFF || Get(length);
}

bool ArchiveImageReader::GetString(CString& text)
{
    uint32_t length = 0;
    // The upper bound keeps the length positive when it is cast to the int that CString takes.
    if (!GetLength(length) || length > 0x7FFFFFFF || !LiesInside(m_length, m_at, length))
        return false;
    text = CString(reinterpret_cast<const char*>(m_bytes + m_at), static_cast<int>(length));
    m_at += length;
    return true;
}

bool ArchiveImageReader::GetCode(char (&code)[6])
{
    uint32_t length = 0;
    if (!GetLength(length) || !LiesInside(m_length, m_at, length))
        return false;
    std::memset(code, 0, sizeof code);
    // A code of six or more characters fills the array and leaves no terminator.
    std::memcpy(code, m_bytes + m_at, length < sizeof code ? length : sizeof code);
    // The position moves by the full length, so characters beyond the sixth are skipped.
    m_at += length;
    return true;
}
