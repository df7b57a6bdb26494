// The composite index codes map to the exchanges' own codes for information requests.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "chartlib/panes/InfoIndexCode.h"

namespace {

TEST(InfoIndexCodeTest, CompositeIndexCodesMapAndOthersStay)
{
    // Six code bytes plus a terminator make seven. A short code may come padded with blanks or
    // with zeros; both forms of 2A01 give 399001.
    struct Case {
        const char code[7];
        const char mapped[7];
    } cases[] = {{"1A0001", "000001"}, {"2A01  ", "399001"}, {"2A01\0\0", "399001"}, {"1A0002", "1A0002"},
                 {"2A011 ", "2A011 "}, {"600000", "600000"}};
    for (const Case& c : cases) {
        StockKey key{};
        key.type = 0x1100;
        // No terminator is copied, so the comparison below names the length six as well.
        std::memcpy(key.code, c.code, 6);
        const StockKey mapped = MapIndexCodeForInfo(key);
        EXPECT_EQ(std::string(mapped.code, 6), std::string(c.mapped, 6)) << c.code;
        EXPECT_EQ(mapped.type, key.type);
    }
}

}  // namespace
