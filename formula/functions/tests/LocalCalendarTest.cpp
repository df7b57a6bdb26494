// The calendar of the per-bar date routines gives what the single conversions give, for every
// form of date value, its edges and the values it rejects.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "formula/functions/DateTimeFunctions.h"
#include "formula/functions/LocalCalendar.h"

namespace {

void ExpectSameAsConversions(const LocalCalendar& calendar, int32_t value) {
    const __time64_t t = DateValueToTime(value);
    int weekday = 7;
    ASSERT_EQ(t, calendar.TimeOf(value, &weekday)) << value;
    ASSERT_EQ(t == -1 ? -1 : LocalWeekday(t), weekday) << value;
}

TEST(LocalCalendar, EdgesAndRejectedValuesAsTheConversions) {
    const LocalCalendar calendar;
    const int32_t values[] = {
        19000101, 19000100, 18991231, 19691231, 19700101, 20260105, 20260230, 20261231, 20261232, 20261301,
        20260001, 29991231, 30001231, 30001201, 30011231, 1605110930, 1612312359, 1612312360, 1612322359,
        1602292400, 1100010000, 999990101, 2147483647, -2147483647 - 1, -1, 0, 1, 1231235, 12312359,
        2292359, 13010000, -10000000, -9999999, -99999999, 99999999, 100000000};
    for (int32_t v : values) ExpectSameAsConversions(calendar, v);
}

TEST(LocalCalendar, EveryFormAcrossTheCenturiesAsTheConversions) {
    // A second calendar of the thread finds the zone as the first left it.
    const LocalCalendar first, calendar;
    ExpectSameAsConversions(first, 20261217);
    std::vector<int32_t> values;
    for (int year = 1900; year <= 3000; year += 7)
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 15, 28, 29, 30, 31}) values.push_back(year * 10000 + month * 100 + day);
    // The intraday form: (year - 2010) then MMDDhhmm, with days and minutes at their edges.
    for (int offset = 1; offset <= 21; offset += 2)
        for (int month = 1; month <= 12; month += 5)
            for (int day : {1, 29, 31})
                for (int hhmm : {0, 930, 2359})
                    values.push_back(offset * 100000000 + month * 1000000 + day * 10000 + hhmm);
    for (int32_t v : values) ExpectSameAsConversions(calendar, v);
}

}  // namespace
