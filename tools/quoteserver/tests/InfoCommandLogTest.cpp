// The loopback server's lines for the HTML command dialog's packets: the fields by name,
// never the add-account password; other types and short packets give no line.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tools/quoteserver/InfoCommandLog.h"

namespace {

TEST(InfoCommandLog, AddAccountExpressAndDownIndexLines)
{
    std::vector<uint8_t> add(190, 0);
    add[0] = 0x30;
    add[1] = 0x0B;
    add[2] = 7;
    add[16] = 1;
    add[18] = 1;
    std::memcpy(&add[23], "demo", 4);
    std::memcpy(&add[39], "s3cret", 6);
    add[56] = 1;
    add[57] = 5;
    std::memcpy(&add[62], "note\n", 5);
    const std::string line = DescribeInfoCommand(add.data(), add.size());
    EXPECT_EQ(line, "add-account request: department 1, user demo, limit 1, overtime 5, comment note? (sequence 7)");
    EXPECT_EQ(line.find("s3cret"), std::string::npos);
    EXPECT_TRUE(DescribeInfoCommand(add.data(), 189).empty());

    std::vector<uint8_t> express(280 + 260 * 3, 0);
    express[0] = 9;
    express[16] = 3;
    std::memcpy(&express[20], "alpha", 5);
    std::memcpy(&express[280], "beta", 4);
    EXPECT_EQ(DescribeInfoCommand(express.data(), express.size()), "express command: count 3: alpha, beta (sequence 0)");
    express[16] = 200;  // a count beyond the block's entries reads no further than its bytes
    EXPECT_EQ(DescribeInfoCommand(express.data(), 540), "express command: count 200: alpha, beta (sequence 0)");

    std::vector<uint8_t> index(276, 0);
    index[0] = 8;
    std::memcpy(&index[16], "目录", std::strlen("目录"));
    EXPECT_EQ(DescribeInfoCommand(index.data(), index.size()), "download-index request: 目录 (sequence 0)");
    index[0] = 0x0A;
    EXPECT_TRUE(DescribeInfoCommand(index.data(), index.size()).empty());
}

}  // namespace
