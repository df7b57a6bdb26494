#include "commlib/PacketCompression.h"

#include "commlib/PacketForms.h"

#include <new>
#include <zlib.h>

bool DeflatePacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& out)
{
    if (!packet || length < 50 || length > kInflateLimit)
        return false;
    std::vector<uint8_t> buf(kCompressedHeadSize + length + 1, 0);
    uLongf c = static_cast<uLongf>(length);
    if (compress(buf.data() + kCompressedHeadSize, &c, packet, static_cast<uLong>(length)) != Z_OK)
        return false;
    size_t total = kCompressedHeadSize + c + 1;
    if (total >= length)
        return false;
    buf.resize(total);
    buf[total - 1] = 0;
    WriteU16(&buf[0], kCompressedType);
    WriteU16(&buf[2], 0);
    WriteU32(&buf[4], static_cast<uint32_t>(c));
    WriteU32(&buf[8], static_cast<uint32_t>(length));
    out.swap(buf);
    return true;
}

InflateResult InflatePacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& out)
{
    if (!packet || length <= kCompressedHeadSize || ReadU16(packet) != kCompressedType)
        return InflateResult::NotCompressed;
    int32_t c = static_cast<int32_t>(ReadU32(packet + 4));
    int32_t u = static_cast<int32_t>(ReadU32(packet + 8));
    if (c <= 0 || u <= 0 || static_cast<size_t>(c) > length - kCompressedHeadSize ||
        static_cast<uint32_t>(u) >= kInflateLimit)
        return InflateResult::Bad;
    // zlib cannot expand by more than about 1032 to 1, so a larger claim is not honoured.
    if (static_cast<uint64_t>(u) > static_cast<uint64_t>(c) * 1032 + 64)
        return InflateResult::Bad;
    std::vector<uint8_t> buf;
    try {
        buf.resize(static_cast<size_t>(u));
    } catch (const std::bad_alloc&) {
        return InflateResult::Bad;
    }
    uLongf got = static_cast<uLongf>(u);
    if (uncompress(buf.data(), &got, packet + kCompressedHeadSize, static_cast<uLong>(c)) != Z_OK ||
        got != static_cast<uLongf>(u))
        return InflateResult::Bad;
    out.swap(buf);
    return InflateResult::Inflated;
}
