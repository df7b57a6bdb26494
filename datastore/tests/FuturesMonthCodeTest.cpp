// The futures month code as a table of contracts of each exchange.
#include <gtest/gtest.h>
#include <cstring>
#include "datastore/FuturesMonthCode.h"

namespace {

StockKey Key(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

struct MonthCodeCase {
    MarketType type;
    const char* code;
    int result;
    const char* shortCode;
};

TEST(FuturesMonthCode, ShortensByExchangeAndMarksEvenYears)
{
    // The last two digits are the month and the digit before them is the year: SR205 becomes SR05A
    // as 2 is even, SR105 becomes SR05. CF205 shows that not every product of 0x4300 gets the
    // mark.
    const MonthCodeCase cases[] = {
        {0x4200, "cu1105", 1, "cu05"},  {0x4201, "cu1105", 1, "cu05"}, {0x4100, "m1105", 1, "m05"},
        {0x4300, "SR205", 1, "SR05A"},  {0x4300, "SR105", 1, "SR05"},  {0x4300, "WS206", 1, "WS06A"},
        {0x4300, "CF205", 1, "CF05"},   {0x4100, "a1106", 1, "a06"},   {0x4100, "A1206", 1, "A06A"},
        {0x4100, "A1106", 1, "A06"},    {0x4500, "IF1105", 1, "IF05"}, {0x4200, "abcdef", 0, nullptr},
        {0x1100, "600000", 0, nullptr}, {0x4100, "1105", 0, nullptr},  {0x4600, "cu1105", 0, nullptr},
        {0x4300, "11", 0, nullptr},
    };
    for (const MonthCodeCase& c : cases) {
        const StockKey in = Key(c.type, c.code);
        // The result starts with a foreign type and six letters z, so a type that was not copied
        // or a code byte that was not cleared shows up.
        StockKey out = Key(0x1234, "zzzzzz");
        EXPECT_EQ(c.result, GetFuturesMonthCode(in, out)) << c.code << " of " << std::hex << c.type;
        // After a result of 0 the output key is not checked, so callers cannot rely on its
        // content.
        if (c.result != 1)
            continue;
        EXPECT_EQ(in.type, out.type) << c.code;
        EXPECT_STREQ(c.shortCode, out.GetCode()) << c.code;
        const size_t used = std::strlen(c.shortCode);
        for (size_t i = used; i < sizeof(out.code); ++i)
            EXPECT_EQ(0, out.code[i]) << c.code << ": code byte " << i << " after the short code";
    }
}

}  // namespace
