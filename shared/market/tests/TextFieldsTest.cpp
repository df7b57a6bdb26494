// The text-table field splitter every reader shares: a separator at the very end adds no
// field, a separator is found only at a character boundary, names match without case.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "shared/market/TextFields.h"
#include "shared/market/TextTableCodec.h"

namespace {

TEST(TextFields, SplitCases)
{
    const struct {
        std::string text;
        std::string separator;
        int count;
        std::vector<std::string> fields;
    } cases[] = {
        {"a|b|", "|", 2, {"a", "b"}},
        {"a|b|c", "|", 3, {"a", "b", "c"}},
        {"a||", "|", 2, {"a", ""}},
        {"|", "|", 1, {""}},
        {"abc", "|", 1, {"abc"}},
        {"l1\r\nl2\r\n\r\nl4", "\r\n", 4, {"l1", "l2", "", "l4"}},
        // "\x81|" is one character: its second byte is no separator.
        {"\x81|x|y", "|", 2, {"\x81|x", "y"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(SplitTextFields(c.text, out, c.separator), c.count) << c.text;
        EXPECT_EQ(out, c.fields) << c.text;
    }
    std::vector<std::string> kept{"kept"};
    EXPECT_EQ(SplitTextFields("", kept, "|"), 0);
    EXPECT_EQ(SplitTextFields("a|b", kept, ""), 0);
    EXPECT_EQ(kept, std::vector<std::string>{"kept"});
    std::string head = "h", tail = "t";
    EXPECT_EQ(SplitAtSeparator("", head, tail, "|"), 0);
    EXPECT_EQ(head + tail, "ht");
    EXPECT_EQ(SplitAtSeparator("ab||cd", head, tail, "||"), 1);
    EXPECT_EQ(head, "ab");
    EXPECT_EQ(tail, "cd");
}

TEST(TextFields, FindStringNoCase)
{
    const std::vector<std::string> names{"l_depart_no", "VC_User_No", "vc_user_no"};
    EXPECT_EQ(FindStringNoCase(names, "vc_user_no", 0), 1);
    EXPECT_EQ(FindStringNoCase(names, "vc_user_no", 2), 2);
    EXPECT_EQ(FindStringNoCase(names, "vc_user", 0), -1);
    EXPECT_EQ(FindStringNoCase(names, "", 0), -1);
    EXPECT_EQ(FindStringNoCase(names, "l_depart_no", 3), -1);
    EXPECT_EQ(FindStringNoCase(names, "l_depart_no", -1), -1);
}

TEST(TextFields, TheCodecReadsAOneColumnTableEndingInASeparator)
{
    TextTableColumns columns;
    CString error;
    const std::vector<uint8_t> block = BuildTextTableAnswerBlock(20054, "1\x01" "2\x01" "A\x01" "x\x01" "y\x01", 0);
    EXPECT_EQ(0, VerifyReplyPacket(columns, block.data(), static_cast<int>(block.size()), &error)) << error;
    EXPECT_EQ(columns["A"], (std::vector<std::string>{"x", "y"}));
}

}  // namespace
