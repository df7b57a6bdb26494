// The period bar table: its request, merging, paging for more and the row texts.
#include <gtest/gtest.h>
#include "shared/market/Dates.h"
#include "tickdesk/reports/DetailBarMerge.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"

namespace {

BarRecord Bar(uint32_t date, int32_t close, uint32_t volume = 1000)
{
    BarRecord bar = {};
    bar.date = static_cast<int32_t>(date);
    bar.open = close - 5;
    bar.high = close + 10;
    bar.low = close - 10;
    bar.close = close;
    bar.volume = volume;
    return bar;
}

class TechDetailTest : public DetailTablesTest {
protected:
    std::vector<uint8_t> BarAnswer(CGridTechDetail& table, const std::vector<BarRecord>& bars, int claimed = -1)
    {
        std::vector<uint8_t> packet = Head(0x0402, table.RequesterId(), Key(kShanghaiA, "600000"), 20 + 32 * bars.size());
        PutValue<int32_t>(packet.data(), 16, claimed >= 0 ? claimed : static_cast<int32_t>(bars.size()));
        for (size_t i = 0; i < bars.size(); ++i)
            std::memcpy(packet.data() + 20 + 32 * i, &bars[i], 32);
        return packet;
    }
    static std::vector<BarRecord> Days(int first, int n, int close = 10000)
    {
        std::vector<BarRecord> bars;
        for (int i = 0; i < n; ++i)
            bars.push_back(Bar(static_cast<uint32_t>(StepDay(first, i)), close + i));
        return bars;
    }
    static int StepDay(int date, int days);
};

int TechDetailTest::StepDay(int date, int days)
{
    const int64_t n = DaysFromCivil(date / 10000, date / 100 % 100, date % 100) + days;
    time_t t = static_cast<time_t>(n * 86400);
    tm parts = *gmtime(&t);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

TEST_F(TechDetailTest, ASmallWindowWantsFiftyBarsInTheFortyFourByteRequest)
{
    auto table = Open<CGridTechDetail>(kShanghaiA, "600000", 6, 400, 90);
    int length = 0;
    std::unique_ptr<uint8_t[]> packet(table->MakeReportRequest(nullptr, 0x21, &length, 0, nullptr, nullptr, nullptr));
    ASSERT_EQ(44, length);
    const StockKey key = Key(kShanghaiA, "600000");
    std::vector<uint8_t> expected(44);
    WriteU16(expected.data(), 0x0402);
    expected[2] = 0x21;
    WriteU32(expected.data() + 4, table->RequesterId());
    std::memcpy(expected.data() + 8, &key, 8);
    WriteU16(expected.data() + 16, 3);
    WriteU16(expected.data() + 20, 1);   // multiplier
    WriteU16(expected.data() + 22, 0);   // from the local store
    PutValue<int32_t>(expected.data(), 24, 0);  // from the server (none yet)
    WriteU16(expected.data() + 28, 50);  // wanted
    WriteU16(expected.data() + 30, 16);  // day data
    std::memcpy(expected.data() + 32, &key, 8);
    EXPECT_EQ(expected, std::vector<uint8_t>(packet.get(), packet.get() + 44));
}

TEST(DetailBarMergeTest, LaterMergesSortFilterAndKeepOneBarADate)
{
    std::vector<BarRecord> received;
    // The first batch is taken as it came, unsorted and unfiltered.
    const BarRecord first[] = {Bar(20240105, 100), Bar(20240103, 0)};
    ASSERT_TRUE(MergeDetailBars(received, first, 2));
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(20240105, received[0].date);
    const BarRecord later[] = {Bar(20240104, 90), Bar(20240105, 120)};
    ASSERT_TRUE(MergeDetailBars(received, later, 2));
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(20240104, received[0].date);
    EXPECT_EQ(20240105, received[1].date);
    EXPECT_EQ(120, received[1].close);  // the newer bar of the date
    // When nothing whole remains, the bars stay as they were.
    std::vector<BarRecord> unfiltered = {Bar(20240103, 0)};
    const BarRecord broken[] = {Bar(0, 100)};
    EXPECT_FALSE(MergeDetailBars(unfiltered, broken, 1));
    ASSERT_EQ(1u, unfiltered.size());
    EXPECT_EQ(20240103, unfiltered[0].date);
}

TEST(DetailBarMergeTest, MinuteDatesPastTheSignedRangeMergeInOrder)
{
    const uint32_t at0935 = MakeMinuteDate(2024, 1, 5, 9, 35);
    const uint32_t at0940 = MakeMinuteDate(2024, 1, 5, 9, 40);
    const uint32_t at0930 = MakeMinuteDate(2024, 1, 5, 9, 30);
    ASSERT_GT(at0935, 0x80000000u);
    std::vector<BarRecord> received;
    const BarRecord first[] = {Bar(at0940, 100)};
    MergeDetailBars(received, first, 1);
    const BarRecord older[] = {Bar(at0935, 100), Bar(at0930, 100)};
    ASSERT_TRUE(MergeDetailBars(received, older, 2));
    ASSERT_EQ(3u, received.size());
    EXPECT_EQ(at0930, static_cast<uint32_t>(received[0].date));
    EXPECT_EQ(at0935, static_cast<uint32_t>(received[1].date));
    EXPECT_EQ(at0940, static_cast<uint32_t>(received[2].date));
}

TEST(DetailBarMergeTest, FiveBarAveragesOfLargeVolumesAreExact)
{
    std::vector<BarRecord> bars;
    for (int i = 0; i < 6; ++i)
        bars.push_back(Bar(20240101 + i, 2000000000 - i, 2100000000u + i));
    const std::vector<DetailBar> shown = MakeDetailBars(bars);
    EXPECT_EQ(2000000000, shown[0].averageClose);  // its own values before the fifth bar
    EXPECT_EQ(2100000003, shown[3].averageVolume);
    EXPECT_EQ(2000000000 - 2, shown[4].averageClose);
    EXPECT_EQ(2100000002, shown[4].averageVolume);
    EXPECT_EQ(2100000003, shown[5].averageVolume);
}

TEST_F(TechDetailTest, HomeAsksForMoreWithTheCountsAndPageDownNever)
{
    auto table = Open<CGridTechDetail>(kShanghaiA, "600000", 6, 400, 200);
    const std::vector<BarRecord> bars = Days(20230101, 60);
    ASSERT_EQ(1, Feed(*table, BarAnswer(*table, bars)));
    EXPECT_FALSE(table->WantsMore());
    EXPECT_EQ(60, table->GetServerCount());
    ASSERT_GT(table->GetPageCount(), 2);
    EXPECT_EQ(table->GetPageCount() - 1, table->GetCurrentPage());
    SentRequests().clear();
    table->OnPageKey(VK_NEXT, 0);
    EXPECT_TRUE(SentRequests().empty());
    table->OnPageKey(VK_HOME, 0);
    EXPECT_EQ(0, table->GetCurrentPage());
    ASSERT_EQ(1u, SentRequests().size());
    const std::vector<uint8_t>& request = SentRequests()[0];
    ASSERT_EQ(44u, request.size());
    EXPECT_EQ(0x0402, ReadU16(request.data()));
    EXPECT_EQ(60, ValueAt<int32_t>(request.data(), 24));
    EXPECT_EQ(0, ValueAt<uint16_t>(request.data(), 22));
    const int page = table->GetRowCount() - 1;
    EXPECT_EQ(page < 24 ? 50 : page, ValueAt<int16_t>(request.data(), 28));
    // The older bars come; the view stays near the bars it showed.
    ASSERT_EQ(1, Feed(*table, BarAnswer(*table, Days(20221001, 40))));
    EXPECT_EQ(100u, table->GetDisplayBars().size());
    EXPECT_EQ(20221001, table->GetDisplayBars()[0].bar.date);
    EXPECT_GT(table->GetCurrentPage(), 0);
}

TEST_F(TechDetailTest, RowTextsByPeriod)
{
    auto minutes = Open<CGridTechDetail>(kShanghaiA, "600000", 2);
    Feed(*minutes, BarAnswer(*minutes, {Bar(MakeMinuteDate(2024, 1, 5, 9, 35), 10100)}));
    EXPECT_EQ(CString("01/05 09:35"), CellText(*minutes, 1, 11020));
    auto days = Open<CGridTechDetail>(kShanghaiA, "600000", 6);
    Feed(*days, BarAnswer(*days, {Bar(20240105, 10100)}));
    EXPECT_EQ(CString("2024/01/05"), CellText(*days, 1, 11020));
    auto long180 = Open<CGridTechDetail>(kShanghaiA, "600000", 10);
    Feed(*long180, BarAnswer(*long180, {Bar(20240105, 10100)}));
    EXPECT_EQ(CString(""), CellText(*long180, 1, 11020));
    EXPECT_NE(CString(""), CellText(*long180, 1, 11025));
}

TEST_F(TechDetailTest, ACountPastThePacketTakesOnlyWholeRecords)
{
    auto table = Open<CGridTechDetail>(kShanghaiA, "600000", 6);
    std::vector<uint8_t> answer = BarAnswer(*table, Days(20240101, 3), 1000000);
    answer.resize(answer.size() - 5);  // the last record cut short
    ASSERT_EQ(1, Feed(*table, answer));
    EXPECT_EQ(2u, table->GetReceivedBars().size());
}

}  // namespace
