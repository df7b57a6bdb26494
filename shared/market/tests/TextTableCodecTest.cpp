// The text-table requests and the answer check: the request bytes from a template, the
// parser's counts and errors, and mutated answers that must never read past their bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/TextTableCodec.h"

namespace {

std::string Sep(std::string text)
{
    for (char& c : text)
        if (c == '|')
            c = kTableFieldSeparator;
    return text;
}

TEST(TextTableCodec, RequestBytesFromTheTemplate)
{
    std::vector<uint8_t> out;
    const int length = BuildTextTableRequest({"u%1,x", "7"}, "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n", out, 0xA1B2C3D4,
                                             20054);
    const std::string text = Sep("2|1|vc_user_no|l_crc_zx|u%1|x|7|");
    ASSERT_EQ(static_cast<int>(24 + 19 + text.size()), length);
    EXPECT_EQ(0x0C0A, ValueAt<uint16_t>(out.data(), 0));
    EXPECT_EQ(0xA1B2C3D4u, ValueAt<uint32_t>(out.data(), 4));
    EXPECT_EQ(length, ValueAt<uint16_t>(out.data(), 16));
    EXPECT_EQ(19 + text.size(), ValueAt<uint32_t>(out.data(), 20));
    const uint8_t head[] = {1, 0, 1, 0, 0x56, 0x4E, 8, 8, 8, 8, 0};
    EXPECT_EQ(0, std::memcmp(out.data() + 24, head, sizeof head));
    EXPECT_EQ(text.size(), ValueAt<uint32_t>(out.data(), 24 + 11));
    EXPECT_EQ(0, ValueAt<int32_t>(out.data(), 24 + 15));
    EXPECT_EQ(text, std::string(reinterpret_cast<char*>(out.data()) + 43, text.size()))
        << "the value's % is kept, its comma splits";
    EXPECT_EQ(0, BuildTextTableRequest({}, "%s", out, 1, 1)) << "no values";
    EXPECT_EQ(0, BuildTextTableRequest({"a", "b"}, "x%s", out, 1, 1)) << "fewer pieces than values";
    BuildTextTableRequest({"a", "", "Q"}, "%s,%q,%c,%d", out, 1, 1);
    EXPECT_EQ(Sep("a|Q|"), std::string(reinterpret_cast<char*>(out.data()) + 43, out.size() - 43))
        << "an unknown conversion drops its piece; unused pieces are not used";
}

TEST(TextTableCodec, AnswerChecksAndParse)
{
    const struct {
        std::string text;
        int32_t code;
        int result;
        const char* error;
    } cases[] = {
        {Sep("2|1|A|B|x|y"), 0, 0, ""},
        {Sep("2|1|A|B|x|y|z"), 0, 0, ""},
        {Sep("2|2|A|B|x|y"), 0, -99, "行列返回错误！"},
        {Sep("0|1|A"), 0, -1, "行列返回错误！"},
        {Sep("3|-1|a"), 0, -99, "行列返回错误！"},
        {Sep("3|2|a|b|c|1|2|3|4|5"), 0, -99, "行列返回错误！"},
        {"busy", 0, -99, "busy"},
        {Sep("2|1|A|error_info|x|refused"), 7, 7, "refused"},
    };
    for (const auto& c : cases) {
        TextTableColumns columns;
        CString error;
        const std::vector<uint8_t> block = BuildTextTableAnswerBlock(20054, c.text, c.code);
        EXPECT_EQ(c.result, VerifyReplyPacket(columns, block.data(), static_cast<int>(block.size()), &error)) << c.text;
        EXPECT_STREQ(c.error, error) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(std::vector<std::string>{"x"}, columns["A"]);
            EXPECT_EQ(std::vector<std::string>{"y"}, columns["B"]);
        }
    }
    std::vector<uint8_t> block = BuildTextTableAnswerBlock(1, Sep("1|0|A"), 0);
    std::vector<uint8_t> prefixed = {'2', '0', '0', '3', 0, 0, 0, 0};
    PutValue<uint32_t>(prefixed.data(), 4, static_cast<uint32_t>(block.size() - 1));
    prefixed.insert(prefixed.end(), block.begin(), block.end());
    TextTableColumns columns;
    CString error;
    EXPECT_EQ(-2, VerifyReplyPacket(columns, prefixed.data(), static_cast<int>(prefixed.size()), &error));
    EXPECT_STREQ("Worning!!!!", error);
    PutValue<uint32_t>(prefixed.data(), 4, static_cast<uint32_t>(block.size()));
    EXPECT_EQ(0, VerifyReplyPacket(columns, prefixed.data(), static_cast<int>(prefixed.size()), &error));
    block[13] ^= 1;
    EXPECT_EQ(-4, VerifyReplyPacket(columns, block.data(), static_cast<int>(block.size()), &error));
    EXPECT_STREQ("数据头校验错误", error);
    EXPECT_EQ(-3, VerifyReplyPacket(columns, block.data(), 15, &error));
    std::vector<uint8_t> longHead = BuildTextTableAnswerBlock(static_cast<uint16_t>(-30000), "", 0);
    longHead.resize(563);
    EXPECT_EQ(-10, VerifyReplyPacket(columns, longHead.data(), 563, &error));
}

TEST(TextTableCodec, MutatedAnswersStayInsideTheirBytes)
{
    std::mt19937 random(114);
    const std::vector<uint8_t> seeds[] = {BuildTextTableAnswerBlock(3, Sep("3|2|a|b|c|1|2|3|4|5|6"), 0),
                                          BuildTextTableAnswerBlock(3, Sep("3|-1|a"), 0),
                                          BuildTextTableAnswerBlock(3, Sep("1|-2|"), 0)};
    GuardedBuffer guarded;
    for (int round = 0; round < 6000; ++round) {
        std::vector<uint8_t> block = seeds[round % 3];
        for (int n = random() % 4; n >= 0; --n)
            block[random() % block.size()] = static_cast<uint8_t>(random());
        block.resize(random() % (block.size() + 1));
        // The check word is kept right so that the parser sees the mutated text.
        if (block.size() >= 16)
            PutValue<uint32_t>(block.data(), 12,
                               TextTableCheckWord(ValueAt<uint32_t>(block.data(), 4), ValueAt<uint32_t>(block.data(), 8)));
        const uint8_t* exact = guarded.Place(block.data(), block.size());  // a read past the end traps
        TextTableColumns columns;
        CString error;
        const int result = VerifyReplyPacket(columns, exact, static_cast<int>(block.size()), &error);
        // Every value is a field of the block's own text.
        const std::string bytes(block.begin(), block.end());
        for (const auto& column : columns)
            for (const std::string& value : column.second)
                ASSERT_NE(std::string::npos, bytes.find(value)) << result;
        if (result == 0)
            ASSERT_FALSE(columns.empty());
    }
}

}  // namespace
