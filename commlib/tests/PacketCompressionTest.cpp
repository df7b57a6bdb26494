/*
 * Pins down how packets are framed and compressed on their way out and inflated on their way in. A
 * framed packet is "2010", a 32-bit length and the body. A compressed body has a 12-byte header
 * with type, compressed length and original length, then the zlib data and one zero byte. The
 * cases cover the size limit for compression, data sent unchanged, damaged headers and data, and
 * thousands of randomly altered packets.
 */
#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"
#include "commlib/StreamFramer.h"
#include "shared/market/tests/GuardedBuffer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Repeats the eight characters "request ", which deflate shrinks well. The index stays below 8, so
// the literal's final zero is not used.
std::vector<uint8_t> Compressible(size_t n)
{
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>("request "[i % 8]);
    return p;
}

// Noise that deflate cannot shrink, the same for a given seed.
std::vector<uint8_t> Random(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(n);
    for (uint8_t& b : p)
        b = static_cast<uint8_t>(rng());
    return p;
}

TEST(PacketCompression, A149ByteRequestLeavesAs8001AndInflatesBackWithZlib)
{
    std::vector<uint8_t> request = Compressible(149);
    std::vector<uint8_t> wire = FrameOutgoingPacket(request.data(), request.size(), true);
    // 8 bytes of frame header plus 13 fixed bytes of the compressed form. Stopping here keeps the
    // reads below inside the buffer.
    ASSERT_GT(wire.size(), 8u + 13u);
    EXPECT_EQ(0, memcmp(wire.data(), "2010", 4));
    uint32_t len = ReadU32(&wire[4]);
    ASSERT_EQ(wire.size() - 8, len);
    const uint8_t* p = &wire[8];
    EXPECT_EQ(0x8001, ReadU16(p));
    EXPECT_EQ(0, ReadU16(p + 2));
    uint32_t c = ReadU32(p + 4);
    EXPECT_EQ(149u, ReadU32(p + 8));
    EXPECT_EQ(c + 13, len);
    EXPECT_EQ(0, p[12 + c]);
    EXPECT_LT(len, 149u);

    std::vector<uint8_t> back(149);
    // Holds the room in the buffer going in and the number of bytes made coming out.
    uLongf got = back.size();
    ASSERT_EQ(Z_OK, uncompress(back.data(), &got, p + 12, c));
    EXPECT_EQ(149u, got);
    EXPECT_EQ(request, back);
}

TEST(PacketCompression, A148ByteRequestLeavesUncompressed)
{
    std::vector<uint8_t> request = Compressible(148);
    std::vector<uint8_t> wire = FrameOutgoingPacket(request.data(), request.size(), true);
    // One byte below the size that is compressed: 8 header bytes and the 148 untouched.
    ASSERT_EQ(156u, wire.size());
    EXPECT_EQ(148u, ReadU32(&wire[4]));
    EXPECT_EQ(request, std::vector<uint8_t>(wire.begin() + 8, wire.end()));
}

TEST(PacketCompression, IncompressibleOrForbiddenDataLeavesAsItIs)
{
    // Long enough to be compressed, but deflating would not make it smaller.
    std::vector<uint8_t> noise = Random(149, 1);
    std::vector<uint8_t> wire = FrameOutgoingPacket(noise.data(), noise.size(), true);
    EXPECT_EQ(noise, std::vector<uint8_t>(wire.begin() + 8, wire.end()));

    std::vector<uint8_t> big = Compressible(4000);
    // The last argument forbids compression, however well the data would shrink.
    wire = FrameOutgoingPacket(big.data(), big.size(), false);
    EXPECT_EQ(big, std::vector<uint8_t>(wire.begin() + 8, wire.end()));

    std::vector<uint8_t> out;
    std::vector<uint8_t> small = Compressible(49);
    EXPECT_FALSE(DeflatePacket(small.data(), small.size(), out));
}

TEST(PacketCompression, InflatesAndRejectsBadPackets)
{
    std::vector<uint8_t> original = Compressible(5000);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(DeflatePacket(original.data(), original.size(), packed));
    std::vector<uint8_t> out;
    ASSERT_EQ(InflateResult::Inflated, InflatePacket(packed.data(), packed.size(), out));
    EXPECT_EQ(original, out);

    std::vector<uint8_t> plain = Compressible(40);
    // A packet of another type is reported as not compressed, which is different from bad.
    EXPECT_EQ(InflateResult::NotCompressed, InflatePacket(plain.data(), plain.size(), out));

    // Offset 4 holds the compressed length and offset 8 the original length. Deflate reaches
    // roughly 1000 to 1 at most, so 50000000 bytes cannot come from this small packet, while 4999
    // is just one less than the true 5000.
    struct Case { const char* what; size_t offset; uint32_t value; };
    const Case cases[] = {
        {"compressed length past the packet", 4, 100000},
        {"zero compressed length", 4, 0},
        {"negative original length", 8, 0xFFFFFFFFu},
        {"original length at the frame limit", 8, 104857600},
        {"original length beyond what zlib can make", 8, 50000000},
        {"wrong original length", 8, 4999},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = packed;
        WriteU32(&bad[c.offset], c.value);
        // Marker bytes, to show that a rejected packet leaves the output as it was.
        out = {1, 2, 3};
        EXPECT_EQ(InflateResult::Bad, InflatePacket(bad.data(), bad.size(), out)) << c.what;
        EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), out) << c.what;
    }
    std::vector<uint8_t> corrupt = packed;
    // Both bytes lie past the 12-byte header, so the lengths still agree and the damage must show
    // while inflating.
    corrupt[14] ^= 0x55;
    corrupt[20] ^= 0x55;
    EXPECT_EQ(InflateResult::Bad, InflatePacket(corrupt.data(), corrupt.size(), out));
}

TEST(PacketCompressionFuzz, InflaterStaysInsideItsInput)
{
    GuardedBuffer guard;
    std::mt19937 rng(8001);
    std::vector<uint8_t> seed;
    std::vector<uint8_t> original = Compressible(3000);
    ASSERT_TRUE(DeflatePacket(original.data(), original.size(), seed));
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> in = seed;
        int edits = 1 + rng() % 6;
        for (int e = 0; e < edits; ++e)
            in[rng() % in.size()] = static_cast<uint8_t>(rng());
        // Replaces the whole compressed length. This comes before the cut below, while bytes 4 to
        // 7 still exist.
        if (round % 7 == 0)
            WriteU32(&in[4], static_cast<uint32_t>(rng()));
        // Every fourth round is cut short, possibly to nothing.
        if (round % 4 == 0)
            in.resize(rng() % in.size());
        std::vector<uint8_t> out;
        InflateResult r = InflatePacket(guard.Place(in.data(), in.size()), in.size(), out);
        // The header is read back only after success, since a cut packet may not reach offset 8.
        if (r == InflateResult::Inflated)
            EXPECT_EQ(ReadU32(&in[8]), out.size());
        else
            EXPECT_TRUE(out.empty());
    }
}

} // namespace
