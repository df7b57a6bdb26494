#include "shared/market/LetterPairs.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kProfileValueChars = 4096;

uint8_t DecodePair(char c0, char c1)
{
    int v = static_cast<signed char>(c0) + 16 * static_cast<signed char>(c1) - 81;
    return static_cast<uint8_t>(v & 0xFF);
}

} // namespace

CString EncodeLetterPairs(const uint8_t* bytes, int length)
{
    CString out;
    if (!bytes || length <= 0)
        return out;
    std::vector<char> text(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        int b = static_cast<int8_t>(bytes[i]);
        text[2 * i] = static_cast<char>('A' + b % 16);
        text[2 * i + 1] = static_cast<char>('A' + b / 16);
    }
    return CString(text.data(), static_cast<int>(text.size()));
}

CString EncodeLetterPairsUnsigned(const uint8_t* bytes, int length)
{
    CString out;
    if (!bytes || length <= 0)
        return out;
    std::vector<char> text(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        text[2 * i] = static_cast<char>('A' + (bytes[i] & 15));
        text[2 * i + 1] = static_cast<char>('A' + (bytes[i] >> 4));
    }
    return CString(text.data(), static_cast<int>(text.size()));
}

int DecodeLetterPairs(const char* text, int textLength, uint8_t* buffer, int bufferLength)
{
    if (!text || !buffer || bufferLength <= 0)
        return 0;
    int n = 0;
    for (int i = 0; i + 1 < textLength && n < bufferLength && text[i] != 0; i += 2)
        buffer[n++] = DecodePair(text[i], text[i + 1]);
    if (n < bufferLength)
        buffer[n] = 0;
    return n;
}

int DecodeLetterText(const char* text, uint8_t* buffer, int bufferLength)
{
    if (!text)
        return 0;
    return DecodeLetterPairs(text, static_cast<int>(std::strlen(text)), buffer, bufferLength);
}

int ReadLetterEncodedProfileString(const char* section, const char* key, uint8_t* buffer, int bufferLength,
                                   const char* file)
{
    if (!buffer || bufferLength <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<size_t>(bufferLength));
    std::vector<char> text(kProfileValueChars);
    int chars = static_cast<int>(GetPrivateProfileStringA(section, key, "", text.data(), kProfileValueChars, file));
    if (chars <= 0)
        return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(chars / 2) + 1);
    int n = DecodeLetterPairs(text.data(), chars, bytes.data(), static_cast<int>(bytes.size()));
    std::memcpy(buffer, bytes.data(), static_cast<size_t>(n < bufferLength ? n : bufferLength));
    return chars;
}

BOOL WriteLetterEncodedProfileString(const char* section, const char* key, const uint8_t* bytes, int length,
                                     const char* file)
{
    CString text = EncodeLetterPairs(bytes, length);
    return WritePrivateProfileStringA(section, key, text, file);
}
