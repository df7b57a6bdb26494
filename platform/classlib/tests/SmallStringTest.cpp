// CSmallString: short texts in the object itself, longer ones on the heap, the same bytes and
// the same case change as CString either way.
#include "platform/classlib/SmallString.h"
#include <gtest/gtest.h>
#include <string>
#include "platform/classlib/String.h"

namespace {

TEST(SmallStringTest, AppendsAcrossTheInlineLengthKeepEveryByte)
{
    // Parts of one, two and seven bytes, a NUL-free GBK character with an ASCII-letter trail
    // byte among them, past the inline length and well beyond it.
    const std::string parts[] = {"a", "\x81\x61", "Bcdefgh", "9"};
    CSmallString text;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        const std::string& part = parts[i % 4];
        if (part.size() == 1)
            text.AppendChar(part[0]);
        else
            text.Append(part.data(), static_cast<int>(part.size()));
        expected += part;
        ASSERT_EQ(text.GetLength(), static_cast<int>(expected.size())) << "after " << i;
        ASSERT_EQ(std::string(text.GetString()), expected) << "after " << i;
    }
    text.Append(nullptr, 3);
    text.Append("x", 0);
    EXPECT_EQ(std::string(text.GetString()), expected);
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text, "");
}

TEST(SmallStringTest, MakeUpperChangesWhatCStringChanges)
{
    const std::string texts[] = {"", "abc", "a\x81\x61z", std::string(70, 'q') + "\x81\x61" + "m",
                                 "\x81\x61\x81", "mixED_9"};
    for (const std::string& t : texts) {
        CSmallString small(t.data(), static_cast<int>(t.size()));
        CString plain(t.c_str());
        plain.MakeUpper();
        EXPECT_EQ(std::string(small.MakeUpper().GetString()), std::string(plain.GetString())) << t;
    }
}

}  // namespace
