#include <gtest/gtest.h>
#include "shared/market/PlainFileName.h"

namespace {

TEST(PlainFileNameTest, OnlyOnePlainNamePasses)
{
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"自选板块", true}, {"a.b", true}, {"钢铁 2", true}, {"CONTEXT", true}, {"COM", true}, {"com10", true},
        {"\x95\x5C", true},  // a GBK character whose trail byte is a backslash
        {"", false}, {".", false}, {"..", false}, {"..\\x", false}, {"a\\b", false}, {"a/b", false},
        {"c:x", false}, {"a*", false}, {"a?", false}, {"a\"b", false}, {"a<b", false}, {"a|b", false},
        {"a\tb", false}, {"a\x7F", false}, {"CON", false}, {"con.blk", false}, {"Nul", false},
        {"COM1", false}, {"lpt9.txt", false}, {"AUX .x", false}, {"CONOUT$", false},
        {"\x95/", false},   // a lead byte before a separator is no character
        {"\x95", true},     // a stray lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    EXPECT_FALSE(IsPlainFileName(nullptr));
}

}  // namespace
