// CTime and CTimeSpan in the test road's time zone (Asia/Shanghai, UTC+8, no daylight
// saving): local fields come from the system's zone, not from the C run-time's TZ text.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/Time.h"
#include "platform/classlib/TimeSpan.h"

namespace {

// 1700000000 is 2023-11-14 22:13:20 UTC, a Wednesday 06:13:20 in Shanghai.
const __time64_t kKnown = 1700000000;

// The expected local times in these tests are plain literals, so they hold in one time zone only.
// A failed ASSERT in SetUp makes gtest skip the test body, so a wrong zone gives this one message
// instead of a row of hour mismatches.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TIME_ZONE_INFORMATION tz;
        GetTimeZoneInformation(&tz);
        // Windows defines UTC = local time + Bias in minutes, so a zone 8 hours ahead has -480.
        ASSERT_EQ(tz.Bias, -480) << "the test road runs with TZ=Asia/Shanghai";
    }
};

} // namespace

TEST_F(TimeTest, LocalFieldsOfAKnownTime)
{
    const CTime t(kKnown);
    EXPECT_EQ(t.GetYear(), 2023);
    EXPECT_EQ(t.GetMonth(), 11);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 6);
    EXPECT_EQ(t.GetMinute(), 13);
    EXPECT_EQ(t.GetSecond(), 20);
    EXPECT_EQ(t.GetDayOfWeek(), 4);  // 1 is Sunday

    struct tm local, gmt;
    ASSERT_NE(t.GetLocalTm(&local), nullptr);
    EXPECT_EQ(local.tm_hour, 6);
    // tm_yday counts from 0: 15 November is day 319 of 2023, hence 318 here and 319 for %j in
    // FormatCodes.
    EXPECT_EQ(local.tm_yday, 318);
    EXPECT_EQ(local.tm_isdst, 0);
    ASSERT_NE(t.GetGmtTm(&gmt), nullptr);
    EXPECT_EQ(gmt.tm_mday, 14);
    EXPECT_EQ(gmt.tm_hour, 22);
    // tm_wday has Sunday as 0, so Tuesday the 14th is 2. GetDayOfWeek above starts at 1, so
    // Wednesday is 4.
    EXPECT_EQ(gmt.tm_wday, 2);

    SYSTEMTIME st{};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2023);
    EXPECT_EQ(st.wDay, 15);
    EXPECT_EQ(st.wHour, 6);
    EXPECT_EQ(st.wMilliseconds, 0);
}

TEST_F(TimeTest, BuiltFromLocalFieldsSystemTimeAndFileTime)
{
    EXPECT_EQ(CTime(2023, 11, 15, 6, 13, 20).GetTime(), kKnown);
    // Second 0 is midnight UTC, which is already 08:00 in Shanghai.
    EXPECT_EQ(CTime(1970, 1, 1, 8, 0, 0).GetTime(), 0);

    SYSTEMTIME st{};
    st.wYear = 2023;
    st.wMonth = 11;
    st.wDay = 15;
    st.wHour = 6;
    st.wMinute = 13;
    st.wSecond = 20;
    EXPECT_EQ(CTime(st).GetTime(), kKnown);

    // A file time is UTC: 100 ns ticks since 1601.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(kKnown) + 11644473600ULL) * 10000000ULL + 5;
    // The low DWORD takes the lower 32 bits and the high DWORD the rest. The 5 extra ticks are 500
    // ns, which must be dropped on the way to whole seconds.
    FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_EQ(CTime(ft).GetTime(), kKnown);

    // DOS date 2023-11-15 (43 years after 1980), time 06:13:20.
    const WORD dosDate = static_cast<WORD>((43 << 9) | (11 << 5) | 15);
    // DOS time keeps seconds in steps of two, so 10 stands for 20 seconds.
    const WORD dosTime = static_cast<WORD>((6 << 11) | (13 << 5) | 10);
    EXPECT_EQ(CTime(dosDate, dosTime).GetTime(), kKnown);
}

TEST_F(TimeTest, FieldsOutOfRangeCarryOverAndBadYearsAreInvalid)
{
    // Each row overflows one field. Day 30 of February 2024 is one past the leap day and becomes 1
    // March; day 0 is the last day of the month before; second -1 borrows through every field back
    // to 2022.
    struct Case {
        int y, mo, d, h, mi, s;
        const char* expected;
    } cases[] = {
        {2023, 11, 31, 0, 0, 0, "2023-12-01 00:00:00"},
        {2023, 13, 1, 0, 0, 0, "2024-01-01 00:00:00"},
        {2024, 2, 30, 0, 0, 0, "2024-03-01 00:00:00"},
        {2023, 3, 0, 0, 0, 0, "2023-02-28 00:00:00"},
        {2023, 1, 1, 24, 0, 0, "2023-01-02 00:00:00"},
        {2023, 1, 1, 9, 30, 90, "2023-01-01 09:31:30"},
        {2023, 1, 1, 0, 0, -1, "2022-12-31 23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CTime(c.y, c.mo, c.d, c.h, c.mi, c.s).Format("%Y-%m-%d %H:%M:%S"), c.expected) << c.expected;

    // A stored date of 0 (no trading date yet) is not a time.
    EXPECT_EQ(CTime(0, 0, 0, 0, 0, 0).GetTime(), -1);
    // Year 3001 lies past the accepted range, so it gives -1 instead of carrying over.
    EXPECT_EQ(CTime(3001, 1, 1, 0, 0, 0).GetTime(), -1);
}

TEST_F(TimeTest, FormatCodes)
{
    const CTime t(kKnown);
    EXPECT_STREQ(t.Format("%Y-%m-%d %H:%M:%S"), "2023-11-15 06:13:20");
    EXPECT_STREQ(t.Format("%y%m%d %j %w %a %A %b %B %p %%"), "231115 319 3 Wed Wednesday Nov November AM %");
    EXPECT_STREQ(t.FormatGmt("%H:%M"), "22:13");
    EXPECT_STREQ(t.Format("%Y年%m月%d日"), "2023年11月15日");
    EXPECT_STREQ(t.Format(""), "");
    // A long format is not cut.
    CString longFormat;
    for (int i = 0; i < 100; ++i)
        longFormat += "%Y-%m-%d ";
    // Each 9-character piece grows to 11 characters ("2023-11-15 "), and 100 of them make 1100.
    EXPECT_EQ(t.Format(longFormat).GetLength(), 1100);
}

TEST_F(TimeTest, ArithmeticWithSpans)
{
    const CTime open(2023, 11, 15, 9, 30, 0);
    const CTime close(2023, 11, 15, 15, 0, 0);
    const CTimeSpan day = close - open;
    EXPECT_EQ(day.GetTotalMinutes(), 330);
    EXPECT_EQ(day.GetHours(), 5);
    EXPECT_EQ(day.GetMinutes(), 30);
    EXPECT_TRUE(open < close);
    EXPECT_TRUE(open + day == close);
    EXPECT_TRUE(close - day == open);

    CTime t = open;
    t += CTimeSpan(1, 0, 0, 0);
    EXPECT_STREQ(t.Format("%Y-%m-%d %H:%M"), "2023-11-16 09:30");
    // 09:30:00 less 9:30:01 goes one second below midnight, so the date must step back too.
    t -= CTimeSpan(0, 9, 30, 1);
    EXPECT_STREQ(t.Format("%Y-%m-%d %H:%M:%S"), "2023-11-15 23:59:59");

    const CTimeSpan now = CTime::GetCurrentTime() - CTime(2020, 1, 1, 0, 0, 0);
    EXPECT_GT(now.GetDays(), 1000);
}

TEST(TimeSpan, PartsAndFormat)
{
    const CTimeSpan s(3, 4, 5, 6);
    EXPECT_EQ(s.GetTotalSeconds(), ((3 * 24 + 4) * 60 + 5) * 60 + 6);
    EXPECT_EQ(s.GetDays(), 3);
    // The total folds the days in, 3 * 24 + 4 = 76, while GetHours gives only the 4 left over
    // after whole days.
    EXPECT_EQ(s.GetTotalHours(), 76);
    EXPECT_EQ(s.GetHours(), 4);
    EXPECT_EQ(s.GetMinutes(), 5);
    EXPECT_EQ(s.GetSeconds(), 6);
    EXPECT_STREQ(s.Format("%D days %H:%M:%S %%"), "3 days 04:05:06 %");
    EXPECT_STREQ(CTimeSpan(0, 0, 0, 59).Format("%M:%S"), "00:59");
    EXPECT_TRUE(CTimeSpan(10) > CTimeSpan(9));
    // A span is signed: 10 - 25 stays -15.
    EXPECT_EQ((CTimeSpan(10) - CTimeSpan(25)).GetTotalSeconds(), -15);
}
