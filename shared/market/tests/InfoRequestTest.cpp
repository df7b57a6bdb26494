// The information requests as bytes: family, channel, fields and resolution.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include "MarketTempFolder.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/ProgramFolders.h"

namespace {

template <typename T>
T At(const uint8_t* packet, int offset)
{
    T value{};
    std::memcpy(&value, packet + offset, sizeof value);
    return value;
}

std::string Text(const uint8_t* packet, int offset, int width)
{
    const char* at = reinterpret_cast<const char*>(packet + offset);
    return std::string(at, strnlen(at, static_cast<size_t>(width)));
}

class InfoRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp_.Path().c_str());
        SetInfoProvider("巨潮资讯", false);
        ini_ = std::string(GetFolderPath(kFolderSetting)) + "infopath.ini";
        Ini("上证F10资讯路径", "http://127.0.0.1/f10/$jys/%s.htm;news\\%s;html");
        Ini("%s报表资讯路径", "report\\list.txt");
        key_.type = 0x1101;
        key_.SetCode("600000");
        std::strcpy(item_.title, "演示新闻");
        std::strcpy(item_.path, "\\\\srv\\news\\a1.txt");
        item_.textOffset = 256;
        item_.textLength = 100;
        item_.serverKind = 265;
    }
    void TearDown() override
    {
        SetInfoProvider("", false);
        SetModuleFolder(nullptr);
    }
    void Ini(const char* key, const char* value) { ::WritePrivateProfileStringA("巨潮资讯", key, value, ini_.c_str()); }
    using Packet = std::unique_ptr<uint8_t[]>;
    Packet Build(uint16_t type, const char* pattern, const InfoItem* item, const char* section, const char* key,
                 const char* ini, int16_t* length = nullptr)
    {
        int16_t own = 0;
        return Packet(BuildInfoRequest(&key_, 9, length ? length : &own, type, pattern, 0x01020304, item, section, key, ini));
    }
    MarketTempFolder temp_;
    std::string ini_;
    StockKey key_{};
    InfoItem item_{};
};

TEST_F(InfoRequestTest, TypesOutsideTheFamilyOrNotBuiltGiveNoPacket)
{
    int16_t length = -5;
    EXPECT_EQ(Build(0x0601, "%s", nullptr, "", "", "a.ini", &length), nullptr);
    EXPECT_EQ(length, 0);
    for (uint16_t type : {0x0505, 0x0506, 0x0508}) {
        length = -5;
        EXPECT_EQ(Build(type, "%s", &item_, "巨潮资讯", "k", "", &length), nullptr) << std::hex << type;
        EXPECT_EQ(length, 420);
    }
    // Items are needed for 0x0503, 0x0504 and 0x0507; a failed resolution gives nothing.
    for (uint16_t type : {0x0503, 0x0504, 0x0507})
        EXPECT_EQ(Build(type, "x", nullptr, "巨潮资讯", "k", ""), nullptr) << std::hex << type;
    EXPECT_EQ(Build(0x0502, "%s分时资讯路径", nullptr, "", "", "infopath.ini", &length), nullptr);
    EXPECT_EQ(length, 420);
}

TEST_F(InfoRequestTest, ListRequestCarriesTheResolvedPath)
{
    int16_t length = 0;
    Packet packet = Build(0x0502, "%sF10资讯路径", nullptr, "", "", "infopath.ini", &length);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 420);
    EXPECT_EQ(At<uint16_t>(packet.get(), 0), 0x0502);
    EXPECT_EQ(packet[2], 9);
    EXPECT_EQ(packet[3], 0x04) << "the quote server";
    EXPECT_EQ(At<uint32_t>(packet.get(), 4), 0x01020304u);
    EXPECT_EQ(std::memcmp(&packet[8], &key_, 8), 0);
    EXPECT_EQ(At<int16_t>(packet.get(), 16), 50);
    EXPECT_EQ(Text(packet.get(), 36, 128), "%sF10资讯路径; ; ;infopath.ini");
    EXPECT_EQ(Text(packet.get(), 228, 192), "http://127.0.0.1/f10/shase/600000.htm");
    EXPECT_EQ(At<int32_t>(packet.get(), 24), 0);
    EXPECT_TRUE(MarketTempFolder::IsFolder(std::string(GetFolderPath(kFolderInfoData)) + "巨潮资讯\\上证F10资讯路径"));

    // The information server's trees, whatever their case.
    ::WritePrivateProfileStringA("巨潮资讯", "k", "x.txt", (std::string(GetFolderPath(kFolderSetting)) + "SECRETTREE.INI").c_str());
    Packet secret = Build(0x0501, "", nullptr, "巨潮资讯", "k", "SECRETTREE.INI");
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret[3], 0x0C);
}

TEST_F(InfoRequestTest, ItemRequestsFillRangeTitleAndPath)
{
    Packet packet = Build(0x0503, "%sF10资讯路径", &item_, "", "", "infopath.ini");
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(At<int32_t>(packet.get(), 24), 256);
    EXPECT_EQ(At<int32_t>(packet.get(), 28), 356);
    EXPECT_EQ(Text(packet.get(), 164, 64), "演示新闻");
    EXPECT_EQ(Text(packet.get(), 228, 192), "news\\a1.txt") << "the item's file name only";
    EXPECT_EQ(packet[3], 0x04);
    EXPECT_EQ(InfoItemCacheName(packet.get() + 20), "演示新闻-a1.txt");
    EXPECT_EQ(InfoItemCacheName(nullptr), "");

    // 实时解盘 without an ini file: the default value, the channel of the item's server kind.
    std::strcpy(item_.path, "jp\\b2.txt");
    Packet commentary = Build(0x0507, "", &item_, "实时解盘", "盘中", "");
    ASSERT_NE(commentary, nullptr);
    EXPECT_EQ(commentary[3] >> 2, 4) << "server kind 265";
    EXPECT_EQ(Text(commentary.get(), 228, 192), "jp\\b2.txt");

    // 0x0504: the caller's path and the user-defined folder.
    Packet own = Build(0x0504, "C:\\mine\\x.htm", &item_, "", "", "");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Text(own.get(), 228, 192), "C:\\mine\\x.htm");
    EXPECT_EQ(Text(own.get(), 164, 64), "演示新闻");
    EXPECT_EQ(own[3], 0x04) << "no ini file: the quote server";
    EXPECT_TRUE(MarketTempFolder::IsFolder(std::string(GetFolderPath(kFolderInfoData)) + "UsrDefInfo"));
}

TEST_F(InfoRequestTest, CopiesAreBoundedByTheirFields)
{
    std::memset(item_.title, 'T', sizeof item_.title);  // no NUL inside its 64 bytes
    const std::string longPath(300, 'p');
    Packet own = Build(0x0504, longPath.c_str(), &item_, "", "", "");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Text(own.get(), 164, 64), std::string(64, 'T'));
    EXPECT_EQ(Text(own.get(), 228, 192), std::string(192, 'p'));
    const std::string longKey(140, 'k');
    Ini(longKey.c_str(), "x.txt");
    Packet cut = Build(0x0501, "", nullptr, "巨潮资讯", longKey.c_str(), "infopath.ini");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut[36 + 127], 'k');
    EXPECT_EQ(cut[164], 0) << "the next field stays empty";
}

}  // namespace
