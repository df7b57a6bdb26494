#include "commlib/PacketForms.h"
#include "commlib/PacketLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class PacketLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        file_ = std::string(dir) + "comm2_packetlog_" + std::to_string(GetCurrentProcessId()) + ".dat";
        DeleteFileA(file_.c_str());
    }
    void TearDown() override { DeleteFileA(file_.c_str()); }

    std::string Contents()
    {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string file_;
};

TEST(PacketLogHead, FormatsDirectionDateTimeAndLength)
{
    SYSTEMTIME t = {};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 2;
    EXPECT_EQ("R: 20260307-90502 : 100 :", FormatPacketLogHead(false, t, 100));
    EXPECT_EQ("S: 20260307-90502 : 4 :", FormatPacketLogHead(true, t, 4));
}

TEST_F(PacketLogTest, OptionOneLogsThirteenBytesOptionTwoTheWholePacket)
{
    std::vector<uint8_t> packet(100);
    for (size_t i = 0; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>(i + 1);
    {
        PacketLog log;
        log.Write(file_, 1, false, packet.data(), 100);
        log.Write(file_, 2, false, packet.data(), 100);
        log.Write(file_, 5, false, packet.data(), 100);
        log.Write(file_, 2, false, packet.data(), 0);
    }
    std::string s = Contents();
    const std::string ff(8, '\xFF');
    size_t first = s.find(" : 100 :");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(0u, s.find("R: "));
    size_t body1 = first + 8;
    EXPECT_EQ(std::string(packet.begin(), packet.begin() + 13), s.substr(body1, 13));
    EXPECT_EQ(ff, s.substr(body1 + 13, 8));
    size_t second = s.find(" : 100 :", body1);
    ASSERT_NE(std::string::npos, second);
    size_t body2 = second + 8;
    EXPECT_EQ(std::string(packet.begin(), packet.end()), s.substr(body2, 100));
    EXPECT_EQ(ff, s.substr(body2 + 100));  // options 5 and empty packets log nothing
}

TEST_F(PacketLogTest, SentLoginPacketsNeverShowThePassword)
{
    {
        PacketLog log;
        std::vector<uint8_t> first = BuildFirstPacket("someone", "Pa55word");
        log.Write(file_, 2, true, first.data(), static_cast<int>(first.size()));
        std::vector<uint8_t> login = BuildLoginRequest(258, 0, "someone", "0123456789ABCDEF0123456789ABCDEF");
        log.Write(file_, 2, true, login.data(), static_cast<int>(login.size()));
    }
    std::string s = Contents();
    EXPECT_NE(std::string::npos, s.find("someone"));
    EXPECT_EQ(std::string::npos, s.find("Pa55word"));
    EXPECT_EQ(std::string::npos, s.find("0123456789ABCDEF"));
}

TEST_F(PacketLogTest, AFileThatCannotBeOpenedIsNotLoggedTo)
{
    PacketLog log;
    uint8_t p[4] = {5, 9, 0xFF, 0xFF};
    log.Write(file_ + "\\no\\such\\folder\\x.dat", 2, false, p, 4);
    EXPECT_FALSE(log.IsOpen());
}

} // namespace
