// The interval statistics' tick request bytes and the answers it takes: owners, types,
// record counts bounded by the bytes received.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "tickdesk/tools/AreaTickExchange.h"

namespace {

// Four different bytes, so a wrong byte order or a shifted field shows up in the comparison.
constexpr uint32_t kOwner = 0x12345678;

// Builds an answer whose header may lie: count is what the packet claims, records is how many it
// really carries, and size is the distance between them. Bytes beyond the TickRecord in a wide
// record stay zero.
std::vector<uint8_t> Answer(uint16_t type, uint32_t owner, int32_t count, int records, size_t size, int32_t word20 = 0)
{
    // The request's own type has its count at byte 16 and records from 20. Any other type gets the
    // longer header, with word 20, the count at 24 and records from 28.
    const size_t offset = type == kAreaTicksRequest ? 20 : 28;
    std::vector<uint8_t> packet(offset + records * size);
    std::memcpy(&packet[0], &type, 2);
    std::memcpy(&packet[4], &owner, 4);
    if (type == kAreaTicksRequest) {
        std::memcpy(&packet[16], &count, 4);
    } else {
        std::memcpy(&packet[20], &word20, 4);
        std::memcpy(&packet[24], &count, 4);
    }
    for (int i = 0; i < records; ++i) {
        TickRecord tick{};
        tick.minute = static_cast<int16_t>(i);
        tick.price = 1000 + i;
        std::memcpy(&packet[offset + i * size], &tick, sizeof tick);
    }
    return packet;
}

TEST(AreaTickExchange, RequestBytes)
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    const AreaTickRequest request = MakeAreaTickRequest(key, kOwner, 7);
    // Numbers are little-endian, the argument 7 sits at byte 2, and the stock key appears twice,
    // at bytes 8 and 20. The struct is compared as raw memory, so a reordered or padded member
    // breaks this test.
    const uint8_t expected[36] = {0x01, 0x06, 7, 0, 0x78, 0x56, 0x34, 0x12, 0x01, 0x11, '6', '0', '0', '0', '0', '0',
                                  0xF0, 0xFF, 0, 0, 0x01, 0x11, '6', '0', '0', '0', '0', '0', 0xFF, 0xFF, 0, 0,
                                  0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&request, expected, 36), 0);
}

TEST(AreaTickExchange, AnswersByOwnerTypeAndCount)
{
    // The store starts with one record, so an untouched store (size 1) differs from an emptied one
    // (size 0).
    const std::vector<TickRecord> old(1);
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        int result;
        int stored;   // -1: the store is left as it was
    };
    // Result and store are separate outcomes. A wide answer with word 20 set returns 0 yet empties
    // the store, while an unrelated type returns 1 and leaves it alone. A claimed count of 1000000
    // is held to the 3 records present.
    const Case cases[] = {
        {"other owner", Answer(kAreaTicksRequest, kOwner + 1, 2, 2, 24), 0, -1},
        {"no records", Answer(kAreaTicksRequest, kOwner, 0, 0, 24), 0, -1},
        {"ticks", Answer(kAreaTicksRequest, kOwner, 2, 2, 24), 1, 2},
        {"count beyond the bytes", Answer(kAreaTicksRequest, kOwner, 1000000, 3, 24), 1, 3},
        {"wide records", Answer(kAreaTicksAnswerC, kOwner, 2, 2, 96), 1, 2},
        {"wide, word 20 set", Answer(kAreaTicksAnswerB, kOwner, 2, 2, 96, 5), 0, 0},
        {"other type", Answer(0x0502, kOwner, 2, 2, 24), 1, -1},
        {"short packet", std::vector<uint8_t>(6), 0, -1},
    };
    for (const Case& c : cases) {
        std::vector<TickRecord> store = old;
        EXPECT_EQ(AcceptAreaTickAnswer(c.packet.data(), c.packet.size(), kOwner, &store), c.result) << c.name;
        EXPECT_EQ(store.size(), c.stored < 0 ? old.size() : static_cast<size_t>(c.stored)) << c.name;
        // The second record proves the step between records: a wide one starts 96 bytes after the
        // first, not 24.
        if (c.stored > 1) {
            EXPECT_EQ(store[1].minute, 1) << c.name;
            EXPECT_EQ(store[1].price, 1001) << c.name;
        }
    }
}

TEST(AreaTickExchange, MutatedAnswersStayInsideThePacket)
{
    // A fixed seed repeats the same packets on every run, so a failing round can be reproduced.
    std::mt19937 random(0x0601);
    const uint16_t types[] = {kAreaTicksRequest, kAreaTicksAnswerB, kAreaTicksAnswerC};
    for (int round = 0; round < 3000; ++round) {
        const uint16_t type = types[round % 3];
        const size_t size = type == kAreaTicksRequest ? 24 : 96;
        std::vector<uint8_t> packet = Answer(type, kOwner, 0, random() % 40, size);
        // About eleven packets in twelve keep their length; the others are cut or stretched to a
        // random one below 65536. The next line restores at least 8 bytes, enough for type and
        // owner.
        packet.resize(random() % 65536 < 60000 ? packet.size() : random() % 65536);
        packet.resize(std::max<size_t>(packet.size(), 8));
        // The full 32-bit range is used, so negative and huge counts both occur.
        const int32_t count = static_cast<int32_t>(random());
        const size_t at = type == kAreaTicksRequest ? 16 : 24;
        if (packet.size() >= at + 4)
            std::memcpy(&packet[at], &count, 4);
        // One packet in four gets a byte altered, but only from byte 8 on, so the owner and type
        // still match and the record code is reached.
        if (random() % 4 == 0 && packet.size() > 8)
            packet[8 + random() % (packet.size() - 8)] ^= static_cast<uint8_t>(random());
        // An exact-size copy, so any read past it is a read past the packet.
        std::vector<uint8_t> exact(packet);
        std::vector<TickRecord> store;
        AcceptAreaTickAnswer(exact.data(), exact.size(), kOwner, &store);
        const size_t offset = type == kAreaTicksRequest ? 20 : 28;
        // Counts whole records only. The size test comes first because the subtraction is unsigned
        // and would wrap round for a packet shorter than its header.
        const size_t room = exact.size() > offset ? (exact.size() - offset) / size : 0;
        ASSERT_LE(store.size(), room);
        for (size_t i = 0; i < store.size(); ++i)
            ASSERT_EQ(std::memcmp(&store[i], &exact[offset + i * size], sizeof(TickRecord)), 0);
    }
}

} // namespace
