#include <gtest/gtest.h>
#include <ctime>
#include <string>
#include "shared/market/OutDataPlugin.h"
#include "shared/market/ProfileDates.h"

namespace {
int Today(int daysAhead)
{
    const __time64_t now = _time64(nullptr) + static_cast<__time64_t>(daysAhead) * 86400;
    std::tm parts{};
    _localtime64_s(&parts, &now);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

TEST(ProfileDates, CalendarRules)
{
    const struct {
        const char* name;
        int actual;
        int expected;
    } cases[] = {
        {"1 January 1970 refused", IsValidDate(19700101), 0},
        {"29 February 2000", IsValidDate(20000229), 1},
        {"29 February 2001", IsValidDate(20010229), 0},
        {"29 February 1900 out of range", IsValidDate(19000229), 0},
        {"month 13", IsValidDate(20011301), 0},
        {"day 0", IsValidDate(20010100), 0},
        {"today", IsValidDate(Today(0)), 1},
        {"tomorrow", IsValidDate(Today(1)), 0},
        {"leap 2000", IsLeapYear(2000), 1},
        {"leap 1900", IsLeapYear(1900), 0},
        {"leap of a packed date", IsLeapYear(20040101), 1},
        {"February 2000", DaysInMonth(2000, 1), 29},
        {"February 2001", DaysInMonth(2001, 1), 28},
        {"December", DaysInMonth(2001, 11), 31},
        {"index 12", DaysInMonth(2001, 12), 30},
        {"index -1", DaysInMonth(2001, -1), 30},
        {"round trip", TimeToDate(DateToTime(20070305)), 20070305},
        {"invalid date has no time", static_cast<int>(DateToTime(20010229)), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.name;
}

TEST(ProfileDates, FormatDateTime)
{
    EXPECT_STREQ("2014年05月08日09:30:00", FormatDateTime(20140508, 93000));
    EXPECT_STREQ("2014年05月08日", FormatDateTime(20140508, -1));
    EXPECT_STREQ("09:30:00", FormatDateTime(19710101, 93000));
    EXPECT_STREQ("", FormatDateTime(19710101, -1));
}

TEST(OutDataBuffer, SizesAndOwnership)
{
    OutDataBuffer buffer;
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_EQ(1, buffer.SetText("abc"));
    EXPECT_EQ(4, int{buffer.size});
    EXPECT_EQ(std::string("abc", 4), std::string(reinterpret_cast<char*>(buffer.data), 4));
    EXPECT_TRUE(buffer.IsValid());
    buffer.Resize(0);
    EXPECT_EQ(nullptr, static_cast<uint8_t*>(buffer.data));
    EXPECT_EQ(0, int{buffer.size});

    static char storage[16];
    OutDataBuffer borrowed(false);
    borrowed.allocate = [](int size, int) -> void* { return size <= 16 ? storage : nullptr; };
    borrowed.Resize(8);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(storage), static_cast<uint8_t*>(borrowed.data));
    borrowed.Resize(0);  // not owning: kept
    EXPECT_EQ(reinterpret_cast<uint8_t*>(storage), static_cast<uint8_t*>(borrowed.data));
    EXPECT_EQ(0, borrowed.SetText("a text longer than sixteen"));
}

TEST(OutDataPlugin, MissingLibraryOrExport)
{
    OutDataPlugin missing("Z:\\no\\such\\plugin.dll");
    EXPECT_EQ(nullptr, missing.module);
    EXPECT_EQ(0, missing.GetOutData(nullptr, nullptr, 257));

    OutDataPlugin noExport("kernel32.dll");
    EXPECT_NE(nullptr, noExport.module);  // loaded, and stays loaded
    EXPECT_EQ(nullptr, noExport.getOutData);
    EXPECT_EQ(1, noExport.Load("kernel32.dll"));
    EXPECT_EQ(0, noExport.GetOutData(nullptr, nullptr, 257));
    noExport.Unload();
    EXPECT_EQ(nullptr, static_cast<HMODULE>(noExport.module));
}
}  // namespace
