// Packet descriptions of the communication status window: the name table, the breakdown of
// composite, compressed and test packets, and random packets read only within their bytes.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commlib/PacketCompression.h"
#include "commlib/PacketDescriber.h"

namespace {

// Writes the type into bytes 0 and 1 and the signed sequence number into byte 2, leaving the rest
// zero. The size must be at least 3.
std::vector<uint8_t> Packet(uint16_t type, int8_t seq, size_t size)
{
    std::vector<uint8_t> p(size, 0);
    std::memcpy(p.data(), &type, 2);
    p[2] = static_cast<uint8_t>(seq);
    return p;
}

// Copies the bytes, so the offset need not be aligned for T. The caller sees to it that the value
// fits inside the packet.
template <typename T>
void Put(std::vector<uint8_t>& p, size_t at, T value)
{
    std::memcpy(p.data() + at, &value, sizeof value);
}

// Lays out a composite request: the count at offset 16, a table of 16-bit lengths from offset 18,
// then the sub-requests in the same order. Two of 24 and 30 bytes start at 22 and 46 and make 76
// bytes in all. Each size must fit a signed 16-bit number.
std::vector<uint8_t> Composite(const std::vector<std::vector<uint8_t>>& subs)
{
    std::vector<uint8_t> p = Packet(0x8FFE, 5, 18 + 2 * subs.size());
    Put<int16_t>(p, 16, static_cast<int16_t>(subs.size()));
    for (size_t i = 0; i < subs.size(); ++i) {
        Put<int16_t>(p, 18 + 2 * i, static_cast<int16_t>(subs[i].size()));
        p.insert(p.end(), subs[i].begin(), subs[i].end());
    }
    return p;
}

DescribeContext Context(bool sent, bool alive = true)
{
    // Static, because the returned context keeps a pointer to the table.
    static PacketNameTable names;
    DescribeContext c;
    c.names = &names;
    c.sent = sent;
    c.clientAlive = alive;
    // A fixed tick, so that the times in the expected texts can be worked out exactly.
    c.now = 5000;
    return c;
}

TEST(PacketDescriber, NameTableHoldsTheLastOfDoubleInsertions)
{
    PacketNameTable names;
    EXPECT_EQ(names.Size(), 59u);
    EXPECT_STREQ(names.Find(0x0A01), "常用主推");
    EXPECT_STREQ(names.Find(0x0A08), "实时解盘主推");
    // The tab at the end belongs to the name.
    EXPECT_STREQ(names.Find(0x0104), "紧急公告(主推)\t");
    EXPECT_EQ(names.Find(0x0A04), nullptr);
    // The sequence number prints as signed and the type without leading zeros. A type missing from
    // the table still gets a line, with the name for unknown.
    std::vector<uint8_t> p = Packet(0x0301, -3, 20);
    EXPECT_EQ(DescribePacket(p.data(), p.size(), Context(true)), "(-3)(0x301) \"分时走势\"");
    p = Packet(0x7777, 1, 4);
    EXPECT_EQ(DescribePacket(p.data(), p.size(), Context(true)), "(1)(0x7777) \"未知\"");
}

TEST(PacketDescriber, CompositeListsItsSubRequestsAndACompressedOneInside)
{
    std::vector<uint8_t> big = Packet(0x0201, 7, 400);  // zeros compress well
    std::vector<uint8_t> packed;
    ASSERT_TRUE(DeflatePacket(big.data(), big.size(), packed));
    std::vector<uint8_t> p = Composite({Packet(0x0301, 1, 24), packed, Packet(0x0602, 2, 30)});
    const std::string text = DescribePacket(p.data(), p.size(), Context(true));
    // Taken from the packed bytes, so the expected text does not depend on which number
    // DeflatePacket writes there.
    const int8_t seq = static_cast<int8_t>(packed[2]);
    // The compressed sub-request prints its own line and then the packet found inside it. The
    // length shown is that of the packed bytes, not the 400 they inflate to.
    const std::string expected = "(5)\"组合请求包\" -- 子请求个数:3\r\n"
                                 "\t\t\t01.(1)(0x301) \"分时走势\"\t长度 24\r\n"
                                 "\t\t\t02.(" + std::to_string(seq) + ")\"压缩数据包\"\r\n\t\t\t(7)(0x201) \"行情报价表:1-6乾隆操作键\"\t长度 " +
                                 std::to_string(packed.size()) + "\r\n"
                                 "\t\t\t03.(2)(0x602) \"个股买卖盘\"\t长度 30\r\n";
    EXPECT_EQ(text, expected);
    // Without its client window a compressed packet is not opened.
    EXPECT_EQ(DescribePacket(packed.data(), packed.size(), Context(false, false)),
              "(" + std::to_string(seq) + ")\"压缩数据包\"");
}

TEST(PacketDescriber, CountsAndLengthsPastThePacketEndTheBreakdown)
{
    std::vector<uint8_t> p = Composite({Packet(0x0301, 1, 24), Packet(0x0602, 2, 30)});
    // Offset 20 is the second entry of the length table. The first sub-request is still listed, as
    // its own length is good.
    Put<int16_t>(p, 20, 31);  // the second sub-request claims one byte more than there is
    std::string text = DescribePacket(p.data(), p.size(), Context(true));
    EXPECT_NE(text.find("01."), std::string::npos);
    EXPECT_EQ(text.find("02."), std::string::npos);
    // A negative first length stops the breakdown before anything is listed.
    Put<int16_t>(p, 18, -1);
    EXPECT_EQ(DescribePacket(p.data(), p.size(), Context(true)).find("01."), std::string::npos);
    // The count is printed as the packet states it, although 30000 lengths would need 60000 bytes
    // and the packet has 76.
    Put<int16_t>(p, 16, 30000);
    EXPECT_EQ(DescribePacket(p.data(), p.size(), Context(true)), "(5)\"组合请求包\" -- 子请求个数:30000\r\n");
    // A compressed packet stating an uncompressed length above the framing limit.
    std::vector<uint8_t> c = Packet(0x8001, 4, 40);
    // 28 is what remains of the 40 bytes after the 12-byte header, so the stated compressed length
    // does not run past the packet.
    Put<int32_t>(c, 4, 28);
    Put<int32_t>(c, 8, 104857601);
    EXPECT_EQ(DescribePacket(c.data(), c.size(), Context(false)), "(4)\"压缩数据包\"");
}

TEST(PacketDescriber, TestPacketsTimingAndReceiveTick)
{
    // With now at 5000, the server took 2300 - 2000 = 300, and the transfer took the rest of the
    // round trip: 5000 - 1000 - 300 = 3700.
    std::vector<uint8_t> answer = Packet(0x0904, 0, 32);
    Put<uint32_t>(answer, 8, 1000);   // client send
    Put<uint32_t>(answer, 20, 2000);  // server start
    Put<uint32_t>(answer, 24, 2300);  // server finish
    EXPECT_EQ(DescribePacket(answer.data(), answer.size(), Context(false)),
              "测试包 S处理时间(300) N传输延时(3700) C发送时间(1000) C接收时间(5000) S开始处理(2000) S处理完成(2300)\r\n\t\t\t\t");
    // Describing a received answer also changes it: the receive tick is written into bytes 12 to
    // 15.
    uint32_t written = 0;
    std::memcpy(&written, answer.data() + 12, 4);
    EXPECT_EQ(written, 5000u);
    // One byte shorter than the answer above, and nothing may be written into it.
    std::vector<uint8_t> shortAnswer = Packet(0x0904, 0, 31);
    DescribePacket(shortAnswer.data(), shortAnswer.size(), Context(false));
    EXPECT_EQ(std::vector<uint8_t>(shortAnswer.begin() + 3, shortAnswer.end()), std::vector<uint8_t>(28, 0));
    // A sent test packet has 16 bytes of its own and then carries another packet, whose size
    // stands at offset 4. The figure in brackets is the time since sending, 5000 - 4000 = 1000.
    std::vector<uint8_t> sent = Packet(0x0904, 0, 16);
    std::vector<uint8_t> inner = Packet(0x0301, 3, 8);
    sent.insert(sent.end(), inner.begin(), inner.end());
    Put<int32_t>(sent, 4, 8);
    Put<uint32_t>(sent, 8, 4000);
    EXPECT_EQ(DescribePacket(sent.data(), sent.size(), Context(true)),
              "测试包 发送时间:4000(1000) 大小:8\r\n\t\t\t\t(3)(0x301) \"分时走势\"");
    std::vector<uint8_t> file = Packet(0x0505, 2, 240);
    // The file name starts at offset 228, and the sixth byte copied is its terminating zero.
    std::memcpy(file.data() + 228, "a.ini", 6);
    EXPECT_EQ(DescribePacket(file.data(), file.size(), Context(true)), "(2)\"配置文件请求包:a.ini\"");
    // The packet now ends exactly where the name would start, so the name comes out empty.
    file.resize(228);
    EXPECT_EQ(DescribePacket(file.data(), file.size(), Context(true)), "(2)\"配置文件请求包:\"");
}

TEST(PacketDescriber, LoginPacketsShowNoSecret)
{
    std::vector<uint8_t> login = Packet(0x0102, 0, 200);
    std::memcpy(login.data() + 40, "secret-pw", 9);
    const std::string text = DescribePacket(login.data(), login.size(), Context(true));
    // Comparing the whole text shows that nothing from the body gets into it, wherever the
    // password lies.
    EXPECT_EQ(text, "(0)(0x102) \"客户端登录\"");
}

// Seeded random and mutated packets placed against a no-access page: no read past the end.
TEST(PacketDescriber, RandomPacketsReadOnlyTheirBytes)
{
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    uint8_t* base = static_cast<uint8_t*>(::VirtualAlloc(nullptr, 4 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    DWORD old = 0;
    // The last of the four pages may not be touched. Packets are placed to end right before it, so
    // reading one byte too many faults at once.
    ASSERT_TRUE(::VirtualProtect(base + 3 * page, page, PAGE_NOACCESS, &old));
    std::mt19937 random(178);
    std::vector<uint8_t> packed;
    std::vector<uint8_t> big = Packet(0x0301, 1, 300);
    ASSERT_TRUE(DeflatePacket(big.data(), big.size(), packed));
    // Well-formed starting points, so that changed bytes still reach the deeper branches. The
    // first has a composite inside a composite, with a compressed packet at both levels.
    const std::vector<std::vector<uint8_t>> seeds = {
        Composite({Packet(0x0301, 1, 24), packed, Composite({packed, Packet(0x0904, 0, 40)})}),
        packed, Packet(0x0904, 0, 48), Packet(0x0505, 0, 260)};
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> p = seeds[random() % seeds.size()];
        for (int m = random() % 6; m > 0 && !p.empty(); --m)
            p[random() % p.size()] = static_cast<uint8_t>(random());
        // About a third of the rounds are cut to a random shorter length, which may be zero.
        if (random() % 3 == 0 && !p.empty())
            p.resize(random() % p.size());
        ASSERT_LE(p.size(), 3 * page);
        // For an empty packet this is the start of the forbidden page itself, so not even the type
        // may be read, yet some text must come back.
        uint8_t* at = base + 3 * page - p.size();
        if (!p.empty())
            std::memcpy(at, p.data(), p.size());
        const std::string text = DescribePacket(at, p.size(), Context(random() % 2 == 0));
        EXPECT_FALSE(text.empty());
    }
    ::VirtualFree(base, 0, MEM_RELEASE);
}

}  // namespace
