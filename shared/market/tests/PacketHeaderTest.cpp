#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "shared/market/RequestSequence.h"
#include "shared/market/Channels.h"
#include "shared/market/PacketHeader.h"

namespace {

std::vector<uint8_t> Packet(size_t length, uint16_t type, uint8_t channel, uint16_t keyMarket, uint16_t firstListMarket = 0)
{
    std::vector<uint8_t> bytes(length, 0);
    if (length >= 2)
        std::memcpy(bytes.data(), &type, 2);
    if (length >= 4)
        bytes[3] = channel;
    if (length >= 10)
        std::memcpy(bytes.data() + 8, &keyMarket, 2);
    if (length >= 22)
        std::memcpy(bytes.data() + 20, &firstListMarket, 2);
    return bytes;
}

TEST(PacketHeaderTest, LayoutMatchesTheWire)
{
    EXPECT_EQ(offsetof(PacketHeader, sequence), 2u);
    EXPECT_EQ(offsetof(PacketHeader, channel), 3u);
    EXPECT_EQ(offsetof(PacketHeader, tag), 4u);
    EXPECT_EQ(offsetof(PacketHeader, key), 8u);
    EXPECT_EQ(offsetof(PacketHeader, count), 16u);
    EXPECT_EQ(offsetof(PacketHeader, extra), 18u);
}

TEST(PacketHeaderTest, ShortPacketsHaveNoChannelEvenWithAMarket)
{
    for (uint32_t length = 16; length <= 27; ++length) {
        const auto bytes = Packet(length, 0x0201, 0, 0x1101);
        EXPECT_EQ(GetPacketChannel(bytes.data(), length), -1) << length;
    }
    const auto bytes = Packet(28, 0x0201, 0, 0x1101);
    EXPECT_EQ(GetPacketChannel(bytes.data(), 15), -1);
    EXPECT_EQ(GetPacketChannel(bytes.data(), 28), 1);
    EXPECT_EQ(GetPacketChannel(nullptr, 28), -1);
}

TEST(PacketHeaderTest, ChannelOfPackets)
{
    struct Case {
        const char* what;
        uint32_t length;
        uint16_t type;
        uint8_t channelByte;
        uint16_t keyMarket;
        uint16_t listMarket;
        int channel;
    };
    const Case cases[] = {
        {"explicit channel 6 wins over market", 28, 0x0201, 24, 0x1101, 0, 6},
        {"explicit channel on a 16-byte packet", 16, 0x0201, 12, 0, 0, 3},
        {"explicit channel keeps flags out", 28, 0x0201, 24 | 3, 0x1101, 0, 6},
        {"flags alone are no channel", 28, 0x0201, 2, 0x2101, 0, 5},
        {"composite has none of its own", 40, 0x8FFE, 0, 0x1101, 0x1101, -1},
        {"composite with a channel byte", 40, 0x8FFE, 8, 0, 0, 2},
        {"zero key: first list key", 28, 0x0201, 0, 0, 0x4101, 2},
        {"forex market", 28, 0x0201, 0, 0x8100, 0, 4},
        {"group 6 on quotes", 28, 0x0201, 0, 0x6100, 0, 1},
        {"group 7 on quotes", 28, 0x0201, 0, 0x7100, 0, 1},
        {"outer markets", 28, 0x0201, 0, 0x5100, 0, 6},
        {"unknown group", 28, 0x0201, 0, 0x3100, 0, -1},
        {"nothing at all", 28, 0x0201, 0, 0, 0, -1},
        {"channel number past six", 28, 0x0201, 7 << 2, 0x1101, 0, -1},
        {"negative channel byte", 28, 0x0201, 0xFC, 0x1101, 0, -1},
    };
    for (const Case& c : cases) {
        const auto bytes = Packet(c.length, c.type, c.channelByte, c.keyMarket, c.listMarket);
        EXPECT_EQ(GetPacketChannel(bytes.data(), c.length), c.channel) << c.what;
    }
}

TEST(PacketHeaderTest, SetPacketChannelKeepsTheFlagField)
{
    struct Case {
        int serverKind;
        int channel;
    };
    const Case kinds[] = {{258, 1}, {264, 2}, {267, 3}, {265, 4}, {263, 5}, {266, 6}, {0, 0}, {259, 0}};
    for (uint8_t flags = 0; flags < 4; ++flags) {
        for (const Case& k : kinds) {
            auto bytes = Packet(28, 0x0201, static_cast<uint8_t>(0x14 | flags), 0x1101);
            SetPacketChannel(bytes.data(), 28, k.serverKind);
            EXPECT_EQ(bytes[3], (k.channel << 2) | flags) << k.serverKind << " flags " << int(flags);
            PacketHeader head;
            std::memcpy(&head, bytes.data(), sizeof(head));
            EXPECT_EQ(head.GetFlags(), flags);
            head.SetChannelNumber(6);
            EXPECT_EQ(head.channel, 24 | flags);
            EXPECT_EQ(head.GetChannelNumber(), 6);
        }
    }
    auto shortPacket = Packet(20, 0x0201, 0x11, 0x1101);
    const auto before = shortPacket;
    SetPacketChannel(shortPacket.data(), 20, 266);
    EXPECT_EQ(shortPacket, before);
}

TEST(PacketHeaderTest, ChannelSixIsByte24)
{
    auto bytes = Packet(28, 0x0201, 0, 0x1101);
    SetPacketChannel(bytes.data(), 28, kServerOuter);
    EXPECT_EQ(bytes[3], 24);
    EXPECT_EQ(GetPacketChannel(bytes.data(), 28), 6);
}

TEST(ChannelsTest, ServerKindsAndPrefixes)
{
    EXPECT_EQ(ServerKindToChannel(258), 1);
    EXPECT_EQ(ServerKindToChannel(263), 5);
    EXPECT_EQ(ServerKindToChannel(267), 3);
    EXPECT_EQ(ChannelToServerKind(2), 264);
    EXPECT_EQ(ChannelToServerKind(7), 0);
    EXPECT_STREQ(GetChannelSitePrefix(6), "外盘");
    EXPECT_STREQ(GetChannelSitePrefix(3), "资讯");
    EXPECT_STREQ(GetChannelSitePrefix(0), "");
}

TEST(ChannelsTest, SameMarketComparesGroupsOfNegativeWords)
{
    EXPECT_TRUE(IsSameMarket(0x8100, 0x8F00));
    EXPECT_FALSE(IsSameMarket(0x8100, 0x1100));
    EXPECT_EQ(GetMarketChannel(nullptr), -1);
}

TEST(ChannelsTest, KindBitsAndTables)
{
    struct Case {
        int16_t channel;
        int bit;
    };
    const Case bits[] = {{1, 0x01}, {5, 0x02}, {6, 0x04}, {2, 0x08}, {4, 0x10}, {3, 0}, {0, 0}, {7, 0}, {-1, 0}};
    for (const Case& c : bits)
        EXPECT_EQ(ChannelKindBit(c.channel, 0xFF), c.bit) << c.channel;
    EXPECT_EQ(ChannelKindBit(1, 0x02), 0);

    EXPECT_EQ(SetServedKinds(-1, 0), 0);
    EXPECT_EQ(SetServedKinds(1, 0x11), 0x11);
    EXPECT_EQ(SetServedKinds(3, 0xFF), 0xFF);
    EXPECT_EQ(SetServedKinds(7, 0xFF), 0);
    EXPECT_EQ(ChannelServesOwnKind(1), 1);
    EXPECT_EQ(ChannelServesOwnKind(3), 0);  // the information channel has no bit
    EXPECT_EQ(ChannelServesOwnKind(4), 0);
    EXPECT_EQ(ChannelServesOwnKind(-1), 0);
    EXPECT_EQ(ChannelServesOwnKind(7), 0);
    EXPECT_EQ(SetServedKinds(-1, 0x55), 0);
    EXPECT_EQ(GetServedKinds(1), 0);

    EXPECT_EQ(SetLinkIndicator(-1, 0), 0);
    EXPECT_EQ(SetLinkIndicator(2, 1), 1);
    EXPECT_EQ(SetLinkIndicator(6, 5), 5);
    EXPECT_EQ(SetLinkIndicator(9, 1), 0);
    EXPECT_EQ(CountLinkedChannels(), 2);
    SetLinkIndicator(-1, 0);
    EXPECT_EQ(CountLinkedChannels(), 0);
}

TEST(RequestSequenceTest, AdvancesAndWraps)
{
    const uint8_t start = AdvanceRequestSequence(0);
    EXPECT_EQ(AdvanceRequestSequence(1), static_cast<uint8_t>(start + 1));
    EXPECT_EQ(AdvanceRequestSequence(0), static_cast<uint8_t>(start + 1));
    EXPECT_EQ(AdvanceRequestSequence(255), start);
}

}  // namespace
