#include "commlib/Base64Codec.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

Base64Codec::Base64Codec() = default;

void Base64Codec::AppendChar(std::string& out, char c, size_t& column)
{
    out += c;
    if (++column == kLineLength) {
        out += "\r\n";
        column = 0;
    }
}

int Base64Codec::Encode(const uint8_t* bytes, size_t count, std::string& out)
{
    out.clear();
    if (!bytes)
        count = 0;
    out.reserve(count / 3 * 4 + count / 54 * 2 + 6);
    size_t column = 0;
    size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            AppendChar(out, kAlphabet[(v >> shift) & 0x3F], column);
    }
    size_t rest = count - i;
    if (rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        AppendChar(out, kAlphabet[(v >> 18) & 0x3F], column);
        AppendChar(out, kAlphabet[(v >> 12) & 0x3F], column);
        AppendChar(out, rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=', column);
        AppendChar(out, '=', column);
    }
    return 1;
}
