/*
 * Checks how a raw quote number becomes cell text and how that text reaches a report table. The
 * number is divided by its unit, and its sign character comes from comparing it with a reference,
 * not from the number alone. The formatter tests write into local buffers; the writer tests go
 * through a fake table that counts stores, so they can tell a skipped write from a repeated one.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include "chartlib/settings/NoValueText.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ReportCellWriter.h"
#include "tickdesk/grid/tests/FakeReportTable.h"

namespace {

// One call of the formatter and the exact text it must give, sign character included.
struct IntCase {
    int32_t value;
    int64_t reference, divisor;
    int decimals, flags;
    const char* expected;
};

TEST(FormatQuoteValueInt, Cases)
{
    // In the first case 1234 lies above 1000, hence '+', and 1234 / 100 with two decimals gives
    // 12.34. An equal value gets a blank instead of a sign, and negative decimals pad with zeros
    // on the left: 7 with -3 becomes " 007".
    const IntCase cases[] = {
        {1234, 1000, 100, 2, 0, "+12.34"},
        {1234, 1000, 100, 2, kQuotePercent, "+12.34%"},
        {0, 1000, 100, 2, 0, kNoValueText},
        {5, 5, 100, 0, 0, kNoValueText},       // 5 / 100 is 0 in integers
        {7, 7, 1, -3, 0, " 007"},
        {500, 1000, 100, 2, kQuoteNoMinus, " 5.00"},  // below, flag 2: a blank sign
        {1500, 1000, 100, 2, kQuoteNoPlus, " 15.00"},
        {0, 0, 1, 0, kQuoteBlankIfNone, " "},
        {INT_MIN, 0, 1, 0, 0, "-2147483648"},  // no negation overflow
        {INT_MIN, 0, -1, 0, 0, kNoValueText},  // a negative divisor
        {5, 0, 0, 0, 0, "+5"},                 // a divisor of 0 counts as 1
        {12, 0, 1, 100000, kQuoteWidthHint, "+12.0000000000000000000000000000000000000000"},  // decimals bounded
    };
    for (const IntCase& c : cases) {
        char out[64];
        FormatQuoteValueInt(c.value, c.reference, c.divisor, c.decimals, out, sizeof out, c.flags);
        EXPECT_STREQ(out, c.expected) << c.value << " " << c.reference << " " << c.divisor << " " << c.decimals;
    }
}

TEST(FormatQuoteValueUInt, TopBitReadsAsLarge)
{
    char out[32];
    // Read as a signed number this would be -2147483648 and fall below the reference of 0.
    FormatQuoteValueUInt(0x80000000u, 0, 1, 0, out, sizeof out, 0);
    EXPECT_STREQ(out, "+2147483648");
    FormatQuoteValueUInt(0xFFFFFFFFu, 0, 100, 2, out, sizeof out, 0);
    EXPECT_STREQ(out, "+42949672.95");
}

TEST(FormatQuoteValue, DoubleAndBufferSize)
{
    char out[32];
    // 12.3456 is rounded to the two decimals, not cut.
    FormatQuoteValue(123456.0, 0, 10000, 2, out, sizeof out, 0);
    EXPECT_STREQ(out, "+12.35");
    // A short buffer gets a cut, terminated text and nothing beyond.
    char small[8];
    // The marks show how far the call writes. It is told of 5 bytes, so four characters and the
    // zero byte fill indexes 0 to 4, and index 5 must keep its '#'.
    std::memset(small, '#', sizeof small);
    FormatQuoteValueWide(INT64_MIN, 0, 1, 0, small, 5, kQuotePercent);
    EXPECT_STREQ(small, "-922");
    EXPECT_EQ(small[5], '#');
}

// The cell setters: a repeated value rewrites nothing; the outflow form forces '-'.
TEST(ReportCellWriter, UnchangedTextIsNotRewritten)
{
    FakeReportTable table({10049, 10248});
    ReportCellWriter writer(table);
    EXPECT_EQ(writer.SetCellLong(1, 0, 1234, 1000, 100, 2, kAnswerCellFlags, nullptr), 1);
    EXPECT_EQ(table.Str(1, 10049), "+12.34");
    EXPECT_EQ(table.widths[0], 6);  // flag 0x10 widens to the text
    // The unchanged cell still reports success; the store count is what shows that nothing was
    // written.
    EXPECT_EQ(writer.SetCellLong(1, 0, 1234, 1000, 100, 2, kAnswerCellFlags, nullptr), 1);
    EXPECT_EQ(table.Stores(1, 10049), 1);
    EXPECT_EQ(writer.SetCellLong(1, 0, 1235, 1000, 100, 2, kAnswerCellFlags, nullptr), 1);
    EXPECT_EQ(table.Stores(1, 10049), 2);

    // 20000 / 10000 is 2, and the minus is set although the value lies above its reference. A zero
    // below gets the no-value text without a minus.
    EXPECT_EQ(writer.SetCellLongNegative(1, 1, 20000, 0, 10000, 0, kAnswerCellFlags, nullptr), 1);
    EXPECT_EQ(table.Str(1, 10248), "-2");
    writer.SetCellLongNegative(2, 1, 0, 0, 10000, 0, kAnswerCellFlags, nullptr);
    EXPECT_EQ(table.Str(2, 10248), kNoValueText);

    EXPECT_EQ(writer.SetCellString(2, 0, "a<sub>b</sub>", kAnswerCellFlags, nullptr), 2);
    EXPECT_EQ(table.widths[0], 2);  // widened without the subscript marks
    EXPECT_EQ(writer.SetCellString(2, 0, "a<sub>b</sub>", kAnswerCellFlags, nullptr), 2);
    EXPECT_EQ(table.Stores(2, 10049), 1);
    // Row 0 holds the headings, so the text renames the column instead of going into a cell. The
    // string setter returns the row, so 0 is a success here and a refusal is -1.
    EXPECT_EQ(writer.SetCellString(0, 0, "Heading", kAnswerCellFlags, nullptr), 0);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(table.renamed[0])), "Heading");
}

TEST(ReportCellWriter, ColumnsOutsideAreRefused)
{
    FakeReportTable table({10049});
    ReportCellWriter writer(table);
    // The number setter refuses with 0, for a column or a row outside the table alike.
    EXPECT_EQ(writer.SetCellLong(1, 5, 1, 0, 1, 0, kAnswerCellFlags, nullptr), 0);
    EXPECT_EQ(writer.SetCellLong(99, 0, 1, 0, 1, 0, kAnswerCellFlags, nullptr), 0);
    EXPECT_EQ(writer.SetCellString(1, -1, "x", kAnswerCellFlags, nullptr), -1);
    // By id (flag 1 without 8).
    EXPECT_EQ(writer.SetCellLong(1, 10049, 5, 0, 1, 0, kCellById, nullptr), 1);
    EXPECT_EQ(table.Str(1, 10049), "+5");
    EXPECT_EQ(writer.SetCellLong(1, 10050, 5, 0, 1, 0, kCellById, nullptr), 0);
    FakeReportTable empty({});
    ReportCellWriter none(empty);
    EXPECT_EQ(none.SetCellLong(1, 0, 1, 0, 1, 0, kAnswerCellFlags, nullptr), 0);
    // The one store is the write to column id 10049; the refused calls left the table untouched.
    EXPECT_EQ(table.storeCount, 1);
}

TEST(ReportCellWriter, SinceLastComparesWithThePreviousNumber)
{
    FakeReportTable table({10049});
    ReportCellWriter writer(table);
    // This write has to come first: it leaves the number with which kCellSinceLast compares the
    // next one.
    writer.SetCellLong(1, 0, 1234, 0, 100, 2, kAnswerCellFlags, nullptr);
    writer.SetCellLong(1, 0, 1200, 99999, 100, 2, kAnswerCellFlags | kCellSinceLast, nullptr);
    EXPECT_EQ(table.Str(1, 10049), "-12.00");  // down from 12.34, whatever the reference
}

}  // namespace
