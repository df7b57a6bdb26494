#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include "chartlib/settings/QuoteFormat.h"

namespace {

struct LongCase {
    int64_t value, reference, divisor;
    int16_t decimals;
    uint8_t flags;
    const char* expected;
};

TEST(FormatSignedLong, Cases)
{
    const LongCase cases[] = {
        {1234, 1200, 100, 2, kSignPercent, "+12.34%"},
        {-1234, 0, 100, 2, 0, "-12.34"},
        {1234, 1234, 100, 2, 0, " 12.34"},              // equal to the reference
        {1234, 0, 100, 2, kSignNoPlus, " 12.34"},
        {-1234, 0, 100, 2, kSignNoMinus, " 12.34"},
        {0, 0, 100, 2, 0, " －"},
        {0, 5, 100, 2, kSignPercent, " －"},            // no "%" on the placeholder
        {0, 0, 100, 2, kSignBlankIfNone | kSignPercent, " "},
        {5, 0, 10, 0, 0, " －"},                         // the whole quotient is 0
        {5, 0, 10, 0, kSignBlankIfNone, " "},
        {5, 0, 10, 0, kSignPercent, " －%"},
        {1234, 0, 1, -6, 0, "+001234"},
        {1260, 0, 100, 0, 0, "+13"},                     // nearest whole number
        {5, 0, 0, 0, 0, "+5"},                           // divisor 0 is 1
        {5, 0, -1, 2, 0, " －"},                         // negative divisor
        {INT_MIN, 0, 1, 0, 0, "-2147483648"},
        {-5, -5, 1, 1, 0, " 5.0"},
        {INT64_MIN, 0, 1, -1, 0, "-9223372036854775808"},  // no negation overflow
        {4294967295LL, 0, 1, 0, 0, "+4294967295"},           // past 32 bits
        {300000000000LL, 0, 100000, 2, 0, "+3000000.00"},
    };
    for (const LongCase& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        FormatSignedLong(c.value, c.reference, c.divisor, c.decimals, buffer, sizeof buffer, c.flags);
        EXPECT_STREQ(buffer, c.expected) << c.value << " " << c.reference << " " << c.divisor << " " << c.decimals;
    }
}

struct DoubleCase {
    double value;
    int64_t reference, divisor;
    int16_t decimals;
    uint8_t flags;
    const char* expected;
};

TEST(FormatSignedDouble, Cases)
{
    const DoubleCase cases[] = {
        {5.0, 0, 10, 0, 0, "+0"},                        // 0.5 truncates to 0 and is shown
        {6.0, 0, 10, 0, 0, "+0"},
        {1234.0, 1200, 100, 2, kSignPercent, "+12.34%"},
        {-12.5, 0, 1, 1, 0, "-12.5"},
        {0.0, 0, 1, 2, 0, " －"},
        {0.0, 0, 1, 2, kSignBlankIfNone, " "},
        {1234.9, 0, 1, -6, 0, "+001234"},
        {99.0, 99, 1, 0, 0, " 99"},
        {3.0, 0, -2, 1, 0, " －"},
        {-7.0, -7, 1, 2, kSignPercent, " 7.00%"},
        {NAN, 0, 1, 2, 0, " －"},                        // not a number shows no value
        {INFINITY, 0, 1, 0, kSignBlankIfNone, " "},
    };
    for (const DoubleCase& c : cases) {
        char buffer[64];
        FormatSignedDouble(c.value, c.reference, c.divisor, c.decimals, buffer, sizeof buffer, c.flags);
        EXPECT_STREQ(buffer, c.expected) << c.value << " " << c.decimals;
    }
}

// The result is cut to the buffer and terminated; nothing past it is touched.
TEST(FormatSigned, StaysInsideTheBuffer)
{
    for (size_t size = 1; size <= 9; ++size) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        FormatSignedLong(1234, 1200, 100, 2, buffer, size, kSignPercent);
        EXPECT_EQ(std::strncmp(buffer, "+12.34%", size - 1), 0) << size;
        EXPECT_EQ(std::strlen(buffer), std::min<size_t>(size - 1, 7)) << size;
        for (size_t i = size; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], '#') << size;

        std::memset(buffer, '#', sizeof buffer);
        FormatSignedDouble(-1.5, 0, 1, 30000, buffer, size, kSignPercent);
        EXPECT_LT(std::strlen(buffer), size);
        for (size_t i = size; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], '#') << size;

        std::memset(buffer, '#', sizeof buffer);
        FormatSignedLong(0, 0, 1, 0, buffer, size, 0);
        EXPECT_LT(std::strlen(buffer), size);
        for (size_t i = size; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], '#') << size;
    }
    FormatSignedLong(1, 0, 1, 0, nullptr, 10, 0);  // no buffer: nothing happens
}

}  // namespace
