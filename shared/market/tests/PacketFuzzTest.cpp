#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "GuardedBuffer.h"
#include "shared/market/MaskedFields.h"
#include "shared/market/PacketHeader.h"

namespace {

// Random and mutated packets of every short length, each ending at an inaccessible page:
// the readers never touch a byte past what they were given.
TEST(PacketFuzzTest, ReadersStayInsideShortPackets)
{
    std::mt19937 random(0x5EED);
    GuardedBuffer guard;
    const std::vector<uint8_t> seed = {0x01, 0x02, 0x07, 0x18, 1, 2, 3, 4, 0x01, 0x11, '6', '0', '0', '0', '0', '0',
                                       2,    0,    0,    0,    0x00, 0x41, '0', '0', '0', '0', '0', '1', 0xFE, 0x8F};
    int32_t fields[kMaskedFieldCount];
    int32_t extras[kMaskedExtraCount];
    for (int round = 0; round < 20000; ++round) {
        const size_t length = random() % 64;
        std::vector<uint8_t> bytes(length);
        if (round % 2 == 0) {
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        } else {
            for (size_t i = 0; i < length; ++i)
                bytes[i] = seed[i % seed.size()];
            for (int flips = static_cast<int>(random() % 4); flips >= 0 && length > 0; --flips)
                bytes[random() % length] = static_cast<uint8_t>(random());
        }
        uint8_t* packet = guard.Place(bytes.data(), bytes.size());
        const int channel = GetPacketChannel(packet, static_cast<uint32_t>(length));
        ASSERT_TRUE(channel == -1 || (channel >= 1 && channel <= 6)) << channel;
        const uint8_t flagsBefore = length > 3 ? packet[3] & 3 : 0;
        SetPacketChannel(packet, static_cast<uint32_t>(length), 258 + static_cast<int>(random() % 12));
        if (length > 3) {
            ASSERT_EQ(packet[3] & 3, flagsBefore);
        }
        const uint32_t fieldMask = static_cast<uint32_t>(random());
        const uint32_t extraMask = static_cast<uint32_t>(random());
        const uint8_t* end = UnpackMaskedFields(packet, length, fieldMask, extraMask, fields, extras);
        ASSERT_TRUE(end == nullptr || (end >= packet && end <= packet + length));
    }
}

}  // namespace
