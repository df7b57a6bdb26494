// The hook the history window hands its day through reaches the minute trend and nothing else.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "chartlib/panes/CutStockTrend.h"
#include "tickdesk/frame/HistoryWindow.h"
#include "tickdesk/pages/HistoryDayPages.h"

TEST(HistoryDayPagesTest, TheMinuteTrendTakesTheDayOtherPanesAreLeftAlone)
{
    const HistoryDaySetter previous = SetHistoryDaySetter(nullptr);
    InstallHistoryDaySetter();
    const HistoryDaySetter setter = SetHistoryDaySetter(previous);
    ASSERT_NE(setter, nullptr);

    uint8_t record[kHistoryDayRecordSize] = {};
    const int32_t day = 20120305;
    std::memcpy(record, &day, sizeof day);
    CCutStockTrend trend;
    setter(&trend, record);
    const int32_t shown = trend.dayRecord.date;
    EXPECT_EQ(shown, 20120305);
    EXPECT_EQ(trend.historyTitle, CString("2012/03/05 一"));

    CCutBase other;  // no minute trend: nothing happens
    setter(&other, record);
    setter(nullptr, record);
}
