/*
 * Checks report grid helpers with figures small enough to work out by hand: column widths counted
 * in characters, the value range of a bar column, trading minutes turned into clock times, and a
 * per-market flag read from a settings file. The width and bar tests call their helpers directly
 * on local objects. The session and settings tests change process-wide state, the registered
 * markets and the module folder, and reset it in their last statement.
 */
#include <gtest/gtest.h>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ReportColumnWidths.h"
#include "tickdesk/grid/ReportRowFiller.h"
#include "tickdesk/grid/ReportSessionTimes.h"

namespace {

TEST(ReportColumnWidths, PendingWidthGrowsFromTheHeading)
{
    ColumnDescriptor price(10049), change(10050);
    ReportColumnWidths widths;
    // The heading's 4 characters plus 1 give 5; a data length of 0 adds nothing. The next request
    // has 7 characters of data, which outgrow the heading: 7 + 1 = 8.
    widths.Request(&price, 4, 0, false);
    EXPECT_EQ(widths.Pending(&price), 5);
    widths.Request(&price, 4, 7, false);
    widths.Request(&price, 4, 3, false);
    EXPECT_EQ(widths.Pending(&price), 8);  // never shrinks within an answer
    widths.Request(&change, 4, 2, true);
    EXPECT_EQ(widths.Pending(&change), 6);  // room for the sort mark
    EXPECT_EQ(widths.Pending(nullptr), 0);
    widths.Clear();
    EXPECT_EQ(widths.Pending(&price), 0);
}

// A Column holds the id, the pending width and the dictionary width. A pending width of 0 is
// answered with -1, yet the dictionary width of that column still takes its part of the space.
// Column 10058 gets 9 whether there is spare room or not.
TEST(ReportColumnWidths, PlanSharesTheSpareCharacters)
{
    using Column = ReportColumnWidths::Column;
    // 100 pixels of 10-pixel characters: 8 characters after the margin.
    const std::vector<Column> tight = {{10058, 3, 6}, {10049, 4, 8}, {10050, 0, 7}};
    // sum 6 + ... = pending 3 + 4 + dictionary 7 = 14: nothing to spare.
    EXPECT_EQ(ReportColumnWidths::Plan(tight, 100, 10, false), (std::vector<int>{9, 4, -1}));
    // 400 pixels: 38 - 14 = 24 spare over 3 columns: 8 more each.
    EXPECT_EQ(ReportColumnWidths::Plan(tight, 400, 10, false), (std::vector<int>{9, 12, -1}));
    // 2 spare: one more character for the first pending columns while they last.
    const std::vector<Column> some = {{10049, 4, 8}, {10051, 4, 8}, {10052, 4, 8}, {10053, 0, 4}};
    // 20 characters less the margin of 2 leave 18, and 4 + 4 + 4 + 4 use 16. Dividing 2 by 4
    // columns gives 0 each, so the remainder goes to the first two.
    EXPECT_EQ(ReportColumnWidths::Plan(some, 200, 10, false), (std::vector<int>{5, 5, 4, -1}));
    const std::vector<Column> marks = {{10075, 3, 2}, {10076, 3, 2}};
    EXPECT_EQ(ReportColumnWidths::Plan(marks, 0, 10, false), (std::vector<int>{1, 1}));
    EXPECT_EQ(ReportColumnWidths::Plan(marks, 0, 10, true), (std::vector<int>{1, 6}));
    EXPECT_EQ(ReportColumnWidths::Plan(marks, 100, 0, true).size(), 2u);  // no font: no division
}

TEST(ReportColumnWidths, RangeOfABarColumn)
{
    ColumnDescriptor bar(10057);
    *bar.mask = kColumnRangeStyles & 0x4000000;
    UpdateColumnRange(bar, {CString("+1.50"), CString("-2.25"), CString(" －"), CString("7")});
    EXPECT_FLOAT_EQ(bar.barMin, -2.25f);
    EXPECT_FLOAT_EQ(bar.barMax, 7.0f);
    ColumnDescriptor plain(10049);
    *plain.mask = 0x75;
    // A preset value shows that the call leaves the field alone: the text 9 would otherwise raise
    // it.
    plain.barMax = 3;
    UpdateColumnRange(plain, {CString("9")});
    EXPECT_FLOAT_EQ(plain.barMax, 3.0f);  // not a bar column
}

TEST(ReportSessionTimes, ClockTextsAndTradingDay)
{
    EXPECT_EQ(std::string(static_cast<LPCSTR>(FormatSessionTime(600, 690, 780, 0))), "10:00");
    // Minute 700 is past the morning's end at 690, so it counts on from 780: 780 + 10 = 790, which
    // is 13:10.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(FormatSessionTime(700, 690, 780, 0))), "13:10");
    EXPECT_EQ(std::string(static_cast<LPCSTR>(FormatSessionTime(600, 690, 780, 30))), "10:30");
    EXPECT_TRUE(IsZeroValue(0.0, 0));
    EXPECT_FALSE(IsZeroValue(0.5, 0));

    RegisterFixtureMarkets();
    const StockKey key{0x1101, {'6', '0', '0', '0', '0', '0'}};
    SessionTimes times;
    ASSERT_TRUE(GetSessionTimes(FindStock(&key, false), times));
    EXPECT_EQ(times.firstMinute, 570);
    EXPECT_EQ(times.lastMinute, 900);
    // Both end minutes count and the midday break is not taken out: 900 - 570 + 1.
    EXPECT_EQ(times.minuteCount, 331);
    EXPECT_EQ(times.end - times.start, (900 + 1 - 570) * 60);
    GetMarketInfo(0x1101)->block.tradingDate = 0;
    EXPECT_FALSE(GetSessionTimes(FindStock(&key, false), times));
    EXPECT_FALSE(GetSessionTimes(nullptr, times));
    FreeAllMarkets();
}

TEST(NegativeIndexCode, ReadsTheMarketSection)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    const std::string file = std::string(GetFolderPath(kFolderSetting)) + "NegativeIndex.ini";
    ::WritePrivateProfileStringA("5a00", "SHOWTIME", "1", file.c_str());
    ::WritePrivateProfileStringA("4100", "SHOWTIME", "", file.c_str());
    EXPECT_TRUE(IsNegativeIndexCode(0x5A00, "SHOWTIME"));
    EXPECT_FALSE(IsNegativeIndexCode(0x4100, "SHOWTIME"));  // an empty value
    // The whole market word names the section, so 5a00 does not answer for 0x5A01.
    EXPECT_FALSE(IsNegativeIndexCode(0x5A01, "SHOWTIME"));
    EXPECT_FALSE(IsNegativeIndexCode(0x5A00, ""));
    SetModuleFolder("");
}

}  // namespace
