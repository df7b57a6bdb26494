// Base64 text of a byte buffer (standard alphabet, "=" padding, CR LF after every 72 characters).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class Base64Codec
{
public:
    Base64Codec();
    virtual ~Base64Codec() = default;

    // Replaces `out` by the encoding of the `count` bytes; returns 1.
    virtual int Encode(const uint8_t* bytes, size_t count, std::string& out);

private:
    static constexpr size_t kLineLength = 72;
    static void AppendChar(std::string& out, char c, size_t& column);
};
