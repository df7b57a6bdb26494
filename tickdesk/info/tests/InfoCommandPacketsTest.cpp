// The HTML command dialog's packets, byte by byte: the add-account request of a form query,
// the express block of a link value and the download-index request, with their own sequence.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/LetterPairs.h"
#include "tickdesk/info/InfoCommandPackets.h"

namespace {

// Builds the letter form of a text, so the tests need no hand-written pairs. The length is passed
// explicitly instead of being found from a terminator.
std::string Letters(const std::string& text)
{
    return EncodeLetterPairs(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())).GetString();
}

TEST(InfoCommandPackets, AddUserRequestFieldsFollowTheQuery)
{
    // A department name without "=" gives 255 and a query without the name gives 0, so the two
    // cases stay apart. 258 is 0x102, which leaves 2 in the one-byte field.
    const struct {
        const char* query;
        uint8_t department, limit, overtime;
    } cases[] = {
        {"VelAddUsrCommand=2&user=a&password=b", 2, 0, 0},   // no limit pair: 0
        {"VelAddUsrCommand=3&limit&overtime", 3, 1, 5},      // pairs without "=": their defaults
        {"VelAddUsrCommand&LIMIT=7&Overtime=30", 255, 7, 30},  // names in any case
        {"user=a", 0, 0, 0},                                 // no department pair
        {"VelAddUsrCommand=258&limit=9&limit=4", 2, 9, 0},   // the low 8 bits; the first pair counts
    };
    for (const auto& c : cases) {
        const AddUserRequest r = BuildAddUserRequest(c.query);
        EXPECT_EQ(r.type, 0x0B30) << c.query;
        EXPECT_EQ(r.count, 1) << c.query;
        EXPECT_EQ(r.department, c.department) << c.query;
        EXPECT_EQ(r.limit, c.limit) << c.query;
        EXPECT_EQ(r.overtime, c.overtime) << c.query;
    }
}

TEST(InfoCommandPackets, AddUserTextsAreCutAndTheSequenceAdvances)
{
    const AddUserRequest first =
        BuildAddUserRequest("VelAddUsrCommand=1&user=0123456789abcdef&password=p%40ss&comment=hello&checkpassword=zz");
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&first);
    EXPECT_EQ(std::string(first.user, 16), "0123456789abcdef") << "16 characters fill the field unterminated";
    // Among the three texts sent only the password holds a "p", so this fixes the start of the
    // password field at byte 39.
    EXPECT_EQ(bytes[39], 'p');
    EXPECT_EQ(std::string(first.password), "p%40ss") << "values as they stand";
    EXPECT_STREQ(first.comment, "hello");
    for (int i : {3, 15, 19, 22, 55, 58, 61})
        EXPECT_EQ(bytes[i], 0) << i;
    const AddUserRequest second = BuildAddUserRequest("user=0123456789abcdefXYZ");
    EXPECT_EQ(std::string(second.user, 16), "0123456789abcdef") << "a longer one is cut";
    EXPECT_EQ(second.password[0], 0);
    // The sequence is one byte and wraps: from 255 to 0 the difference is -255, which the cast
    // turns back into 1.
    EXPECT_EQ(static_cast<uint8_t>(second.sequence - first.sequence), 1);
}

TEST(InfoCommandPackets, ExpressBlockOfThreePairsOneEmpty)
{
    // The middle pair decodes to nothing, and the last one has neither "=" nor a complete final
    // letter pair.
    const std::string value = "VelExpressCommand" + Letters("alpha") + "=1&" + Letters("") + "x=2&" + Letters("beta") + "B";
    // An argument of 0 reads the sequence without moving it. The block must carry this value and
    // advance the counter afterwards.
    const uint8_t before = AdvanceInfoCommandSequence(0);
    const std::vector<uint8_t> block = BuildExpressCommandBlock(value.c_str());
    // The size follows the number of pairs: 280 + 3 * 260 = 1060.
    ASSERT_EQ(block.size(), 1060u);
    std::vector<uint8_t> expected(1060, 0);
    expected[0] = 9;
    expected[2] = before;
    // The count includes the empty pair, yet that pair takes up no entry: "beta" stands directly
    // after "alpha", at 20 + 260 = 280.
    expected[16] = 3;
    std::memcpy(&expected[20], "alpha", 5);
    std::memcpy(&expected[280], "beta", 4);  // the odd last letter is ignored
    EXPECT_EQ(block, expected);
    EXPECT_EQ(static_cast<uint8_t>(AdvanceInfoCommandSequence(0) - before), 1) << "advanced after the block";
    EXPECT_TRUE(BuildExpressCommandBlock("").empty());
}

TEST(InfoCommandPackets, ExpressEntriesAndPairsAreBounded)
{
    // A decoded text longer than an entry is cut at 260 bytes.
    const std::string longText(300, 'q');
    // The value has no command word in front here, so the word is optional. One pair gives 280 +
    // 260 = 540 bytes.
    std::vector<uint8_t> block = BuildExpressCommandBlock(Letters(longText).c_str());
    ASSERT_EQ(block.size(), 540u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[20]), 260), std::string(260, 'q'));
    // The byte after the first entry stays zero, so the cut text does not run into the next one.
    EXPECT_EQ(block[280], 0);
    // At most 64 pairs are taken.
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += (i ? "&" : "") + Letters("n");
    block = BuildExpressCommandBlock(many.c_str());
    ASSERT_EQ(block.size(), 280u + 260u * 64u);
    // The stored count is the bounded 64, not the 100 pairs given, and so agrees with the size of
    // 280 + 260 * 64 = 16920 bytes.
    EXPECT_EQ(block[16], 64);
}

TEST(InfoCommandPackets, DownIndexRequestAndLetterDecoding)
{
    const uint8_t before = AdvanceInfoCommandSequence(0);
    const DownIndexRequest request = BuildDownIndexRequest("目录");
    EXPECT_EQ(request.type, 8);
    // Unlike the express block, this request advances the sequence first and carries the new
    // value.
    EXPECT_EQ(request.sequence, static_cast<uint8_t>(before + 1));
    EXPECT_STREQ(request.target, "目录");
    EXPECT_EQ(DecodeLetterPrefixed("velexpresscommand" + CString(Letters("ab").c_str()), "VelExpressCommand"),
              (std::vector<uint8_t>{'a', 'b'}));
    // A single letter is half a pair and yields no byte.
    EXPECT_TRUE(DecodeLetterPrefixed("A", "").empty());
}

TEST(InfoCommandPackets, TheFormsChecksInItsOrder)
{
    // Rows two and three also hold unequal passwords, yet report the empty field with the flag
    // false: emptiness is tested before equality.
    const struct {
        const char* query;
        const char* text;
        bool differ;
    } cases[] = {
        {"VelAddUsrCommand=1&user=&password=a&checkpassword=a&limit=1&overtime=5", "请输入用户名称！", false},
        {"user=u&password=&checkpassword=a&limit=1&overtime=5", "请输入密码！", false},
        {"user=u&password=a&checkpassword=&limit=1&overtime=5", "请输入确认密码！", false},
        {"user=u&password=a&checkpassword=b&limit=1&overtime=5", "密码不一致，请重新输入密码！", true},
        {"user=u&password=a&checkpassword=a&limit=&overtime=5", "请输入同时最大登录数！", false},
        {"user=u&password=a&checkpassword=a&limit=1&overtime=", "请输入最大超时（分）！", false},
        {"user=u&password=a&checkpassword=a&limit=1&overtime=5", "", false},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected value, so the check must write it on
        // every outcome, including success.
        bool differ = !c.differ;
        EXPECT_STREQ(CheckAddUserFields(c.query, &differ), c.text) << c.query;
        EXPECT_EQ(differ, c.differ) << c.query;
    }
}

}  // namespace
