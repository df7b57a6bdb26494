// The composite indices' server codes mapped to the exchanges' index codes.
#include <gtest/gtest.h>
#include <cstring>
#include "chartlib/panes/StandardIndexCode.h"
#include "shared/market/tests/MarketFixture.h"

// Runs each word and code pair through ToStandardIndexCode and checks the returned flag together
// with the whole output key. A pair that isn't mapped returns 0 but still fills the output with
// the source's own word and code, so a caller can use the output without testing the flag.
TEST(StandardIndexCode, MapsOnlyTheCompositeIndicesOfShanghaiAndShenzhen)
{
    struct Case {
        MarketType word;
        const char* code;
        int mapped;
        const char* result;
    };
    const Case cases[] = {
        {0x1100, "1A0001", 1, "000001"},
        {0x1100, "1a0001", 1, "000001"},
        {0x110E, "1A0001", 1, "000001"},  // kind 0xE is an index too
        {0x1200, "2A01", 1, "399001"},
        {0x1200, "2a01", 1, "399001"},
        {0x1101, "1A0001", 0, "1A0001"},  // a share's kind nibble
        {0x1100, "1A0002", 0, "1A0002"},  // another index
        {0x1000, "1A0001", 0, "1A0001"},  // no board
        {0x2100, "1A0001", 0, "1A0001"},  // another market
    };
    for (const Case& c : cases) {
        const StockKey source = FixtureKey(c.word, c.code);
        StockKey out;
        // The 0x5A fill makes a byte that the function fails to write show up in the key
        // comparison below.
        std::memset(&out, 0x5A, sizeof out);
        EXPECT_EQ(c.mapped, ToStandardIndexCode(&source, &out)) << c.code << " " << std::hex << c.word;
        EXPECT_EQ(c.word, out.type) << "the market word stays";
        EXPECT_EQ(FixtureKey(c.word, c.result), out) << c.code << ": six characters, padded with NUL";
    }
}

TEST(StandardIndexCode, ANullArgumentCopiesNothing)
{
    const StockKey source = FixtureKey(0x1100, "1A0001");
    // A valid key that differs from the source, so any write to it would be noticed.
    StockKey out = FixtureKey(0x1101, "600000");
    EXPECT_EQ(0, ToStandardIndexCode(nullptr, &out));
    EXPECT_EQ(FixtureKey(0x1101, "600000"), out);
    EXPECT_EQ(0, ToStandardIndexCode(&source, nullptr));
}
