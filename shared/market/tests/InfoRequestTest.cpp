// The information request of the item-list types: its family, its channel and its fields.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "shared/market/InfoRequest.h"

TEST(InfoRequest, TypesOutsideTheFamilyOrNotBuiltGiveNoPacket)
{
    int16_t length = -5;
    EXPECT_EQ(BuildInfoRequest(nullptr, 1, &length, 0x0601, "%s", 7, "", "", "a.ini"), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(BuildInfoRequest(nullptr, 1, &length, 0x0505, "%s", 7, "", "", "a.ini"), nullptr);
    EXPECT_EQ(length, 420) << "of the family, not built here";
}

TEST(InfoRequest, FieldsAndTheInformationServersTrees)
{
    StockKey key;
    key.type = 0x1101;
    key.SetCode("600000");
    int16_t length = 0;
    std::unique_ptr<uint8_t[]> packet(
        BuildInfoRequest(&key, 9, &length, 0x0502, "%s报表资讯路径", 0x01020304, "", "%s报表资讯路径", "infopath.ini"));
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 420);
    EXPECT_EQ(packet[0], 0x02);
    EXPECT_EQ(packet[1], 0x05);
    EXPECT_EQ(packet[2], 9);
    EXPECT_EQ(packet[3], 1 << 2) << "the quote server";
    uint32_t owner = 0;
    std::memcpy(&owner, &packet[4], 4);
    EXPECT_EQ(owner, 0x01020304u);
    EXPECT_EQ(std::memcmp(&packet[8], &key, 8), 0);
    EXPECT_EQ(packet[16], 50);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[36])), "%s报表资讯路径;;%s报表资讯路径;infopath.ini");
    std::unique_ptr<uint8_t[]> secret(BuildInfoRequest(nullptr, 0, &length, 0x0501, "%s", 0, "", "", "SecretTree.INI"));
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret[3], 3 << 2) << "the information server, whatever the case";
    // A key text longer than its 128 bytes is cut, not run past.
    const std::string longKey(300, 'k');
    std::unique_ptr<uint8_t[]> cut(BuildInfoRequest(nullptr, 0, &length, 0x0501, "%s", 0, "", longKey.c_str(), "a.ini"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut[36 + 127], 'k');
    EXPECT_EQ(cut[164], 0) << "the next field stays empty";
}
