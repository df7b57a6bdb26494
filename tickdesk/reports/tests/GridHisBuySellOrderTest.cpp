// The bid/ask history table: its requests by day, the day commands, pushes and painting.
#include <gtest/gtest.h>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "tickdesk/reports/DetailDates.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"

namespace {

// Drives the bid/ask history table for one Shanghai stock through requests, day commands, answers
// and pushes, then checks its records, cell text and pixels. The shown date steers it all: it sets
// the date in the request and the heading, and pushes are added only while the market date is
// shown. A fresh table is opened for each test and dropped before the base fixture is torn down.
class HisBuySellTest : public DetailTablesTest {
protected:
    void SetUp() override
    {
        DetailTablesTest::SetUp();
        table = Open<CGridHisBuySellOrder>(kShanghaiA, "600000");
    }
    void TearDown() override
    {
        table.reset();
        DetailTablesTest::TearDown();
    }
    // Call it after the request it is compared with and before another one: the sequence byte is
    // read at the time of this call.
    std::vector<uint8_t> ExpectedRequest(int date)
    {
        const StockKey key = Key(kShanghaiA, "600000");
        std::vector<uint8_t> expected(36);
        WriteU16(expected.data(), 0x0602);
        // Advancing by 0 must give the number the last request used; a real step would spoil the
        // comparison.
        expected[2] = AdvanceRequestSequence(0);
        WriteU32(expected.data() + 4, table->RequesterId());
        std::memcpy(expected.data() + 8, &key, 8);
        WriteU16(expected.data() + 16, 0xFFF0);
        std::memcpy(expected.data() + 20, &key, 8);
        WriteU16(expected.data() + 28, 0xFFFF);
        PutValue<int32_t>(expected.data(), 32, date);
        return expected;
    }
    // Builds a packet with one record at byte 20, whose quote part starts 192 bytes into the
    // record. The parameters differ from the QuotePush used for the finance table.
    static std::vector<uint8_t> QuotePush(int16_t minute, int32_t price, int32_t volume, int32_t bid1)
    {
        std::vector<uint8_t> packet(20 + 192 + 112);
        WriteU16(packet.data(), 0x0A01);
        PutValue<int32_t>(packet.data(), 16, 1);
        uint8_t* record = packet.data() + 20;
        const StockKey key = Key(kShanghaiA, "600000");
        std::memcpy(record, &key, sizeof key);
        PutValue<int16_t>(record, 8, minute);
        PutValue<uint32_t>(record, 12, 1);
        PutValue<int32_t>(record, 192, price);
        PutValue<int32_t>(record, 208, volume);
        // Five levels of price and volume, 8 bytes apart. A bid1 of 10100 gives bids 10100 down to
        // 10060 and asks 10110 up to 10150, so ask 1 is 10 above bid 1.
        for (int k = 0; k < 5; ++k) {
            PutValue<int32_t>(record, 216 + 8 * k, bid1 - 10 * k);
            PutValue<int32_t>(record, 220 + 8 * k, 100 * (k + 1));
            PutValue<int32_t>(record, 256 + 8 * k, bid1 + 10 * (k + 1));
            PutValue<int32_t>(record, 260 + 8 * k, 200 * (k + 1));
        }
        PutValue<int16_t>(record, 296, 100);
        return packet;
    }
    std::unique_ptr<CGridHisBuySellOrder> table;
};

TEST_F(HisBuySellTest, TodayAsksWithDateZeroAndThePreviousDayByItsDate)
{
    ASSERT_EQ(kDetailMarketDate, table->GetShownDate());
    table->RequestData(-1);
    // The market date itself is sent as 0; any other day is sent as its number, as the next
    // request shows.
    EXPECT_EQ(ExpectedRequest(0), table->GetLastRequest());
    EXPECT_EQ(CString("今日买卖盘明细"), table->GetHeading());
    ASSERT_FALSE(SentRequests().empty());

    EXPECT_TRUE(table->OnTableCommand(kHisOrderPreviousDay));
    EXPECT_EQ(20240105, table->GetShownDate());
    EXPECT_EQ(ExpectedRequest(20240105), table->GetLastRequest());
    EXPECT_EQ(CString("2024年1月5日买卖盘明细"), table->GetHeading());

    table->OnTableCommand(kHisOrderNextDay);
    EXPECT_EQ(kDetailMarketDate, table->GetShownDate());
    EXPECT_EQ(CString("今日买卖盘明细"), table->GetHeading());
    // Past the market date: refused, nothing asked.
    const size_t sent = SentRequests().size();
    table->OnTableCommand(kHisOrderNextDay);
    EXPECT_EQ(kDetailMarketDate, table->GetShownDate());
    EXPECT_EQ(sent, SentRequests().size());
    // Without a date dialog the command does nothing.
    table->OnTableCommand(kHisOrderPickDate);
    EXPECT_EQ(sent, SentRequests().size());
}

// Covers a leap and a common February and the ends of a month and a year. A date that does not
// exist, 0, and a step back from 1 January 1970 all give 0.
TEST(DetailDatesTest, DaySteppingFollowsTheCalendar)
{
    struct Case {
        int date, days, expected;
    } cases[] = {{20240301, -1, 20240229}, {20230301, -1, 20230228}, {20240131, 1, 20240201},
                 {20231231, 1, 20240101}, {20240105, -1, 20240104}, {20240132, 1, 0}, {0, -1, 0}, {19700101, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StepCalendarDate(c.date, c.days)) << c.date << " " << c.days;
}

TEST_F(HisBuySellTest, AnAnswerFillsTheDayAndItsValidDateReplacesTheShownOne)
{
    const StockKey key = Key(kShanghaiA, "600000");
    // The header takes 28 bytes, with the date at 20 and the count at 24, followed by 96 bytes a
    // record: two records make 220 bytes.
    std::vector<uint8_t> answer = Head(0x0602, table->RequesterId(), key, 28 + 96 * 2);
    PutValue<int32_t>(answer.data(), 20, 20240103);
    PutValue<int32_t>(answer.data(), 24, 2);
    ASSERT_EQ(1, Feed(*table, answer));
    EXPECT_EQ(2u, table->GetRecords().size());
    EXPECT_EQ(20240103, table->GetShownDate());
    PutValue<int32_t>(answer.data(), 20, 20240132);  // no such day
    PutValue<int32_t>(answer.data(), 24, 1000);      // more than the packet holds
    // The count is held to what the packet has room for, (220 - 28) / 96 = 2, and the impossible
    // date leaves the shown one as it was.
    ASSERT_EQ(1, Feed(*table, answer));
    EXPECT_EQ(2u, table->GetRecords().size());
    EXPECT_EQ(20240103, table->GetShownDate());
}

TEST_F(HisBuySellTest, PushesAddSnapshotsButNotAnIdenticalOneAndTheFirstVolumeIsItsWhole)
{
    table->RequestData(-1);
    ASSERT_EQ(1, Feed(*table, QuotePush(1, 10100, 12300, 10100)));
    // The repeated push returns 1 like the first, so only the number of records shows that it was
    // not added.
    ASSERT_EQ(1, Feed(*table, QuotePush(1, 10100, 12300, 10100)));
    ASSERT_EQ(1u, table->GetRecords().size());
    // Used only before the next push, since adding a record may move the others.
    const HisOrderRecord& record = table->GetRecords()[0];
    EXPECT_EQ(12300, record.volume);
    EXPECT_EQ(10000, record.reference);
    EXPECT_EQ(10110, record.ask[0]);
    EXPECT_EQ(10100, record.bid[0]);
    // Minute 1 reads 09:31 and 12300 shares read 123 lots. The price equals bid 1, 10100, which
    // makes it a sale.
    const CString cell = CellText(*table, 1, 11082);
    // Time, price, the whole cumulative volume in lots, and the side.
    EXPECT_EQ(0, cell.Find("09:31\r\n"));
    EXPECT_NE(-1, cell.Find("\r\n?123\r\n-卖")) << static_cast<LPCSTR>(cell);
    Feed(*table, QuotePush(2, 10120, 12500, 10110));
    EXPECT_EQ(2u, table->GetRecords().size());
    // Only the increase counts now: 12500 - 12300 = 200 shares, or 2 lots. The price 10120 equals
    // ask 1, so this is a purchase.
    EXPECT_NE(-1, CellText(*table, 2, 11082).Find("\r\n?2\r\n+买"));
    // Another day shown: pushes are not today's.
    table->OnTableCommand(kHisOrderPreviousDay);
    Feed(*table, QuotePush(3, 10130, 12600, 10120));
    // Changing the day has emptied the list, and the push for today must not start filling it
    // again.
    EXPECT_TRUE(table->GetRecords().empty());
}

TEST_F(HisBuySellTest, EnterActsAsEscape)
{
    table->SetSortColumn(1);
    // The sort column is set first so that its return to -1 can be seen. F5 below has the same
    // effect as Enter.
    EXPECT_TRUE(table->HandleKey(VK_RETURN, 1, 0));
    EXPECT_EQ(-1, table->GetSortColumn());
    table->SetSortColumn(2);
    EXPECT_TRUE(table->HandleKey(VK_F5, 1, 0));
    EXPECT_EQ(-1, table->GetSortColumn());
}

TEST_F(HisBuySellTest, ARowPaintsItsFourLinesInTheirColours)
{
    // Static, so the defaults are loaded once in the process, before the colours below are
    // changed.
    static const bool loaded = GetPublicData()->LoadDefaults() != 0;
    (void)loaded;
    ASSERT_NE(nullptr, GetPublicData()->GetColorMember(9));
    GetPublicData()->GetColorMember(9)->color = RGB(255, 60, 60);
    GetPublicData()->GetColorMember(10)->color = RGB(0, 230, 0);
    GetPublicData()->GetColorMember(11)->color = RGB(230, 230, 230);
    table->RequestData(-1);
    // A bid 1 of 9995 makes ask 1 10005, so the two lie on either side of the previous close 10000
    // and need different colours.
    Feed(*table, QuotePush(1, 10100, 12300, 9995));
    const int col = table->LookupColumnIndex(11083);
    ASSERT_GE(col, 1);
    const int height = table->GetRowHeight(1);
    // Leaves each of the four lines at least 9 pixels high: (41 - 4) / 4 = 9.
    ASSERT_GT(height, 40);
    MemoryPixels pixels(120, height);
    RECT cell = {0, 0, 120, height};
    ASSERT_TRUE(table->DrawCell(&pixels.dc, 1, col, &cell, TRUE));
    // The bottom right corner serves as the background colour, so nothing may be drawn there.
    const COLORREF back = pixels.At(119, height - 1);
    const int line = (height - 4) / 4;
    ColorItem* rise = GetPublicData()->GetColorMember(9);
    ColorItem* fall = GetPublicData()->GetColorMember(10);
    ASSERT_NE(nullptr, rise);
    ASSERT_NE(nullptr, fall);
    for (int k = 0; k < 4; ++k) {
        const RECT band = {0, 2 + k * line, 120, 2 + (k + 1) * line};
        // A band with nothing drawn would be all background, so a smaller count means the line has
        // some text.
        EXPECT_LT(pixels.Count(band, back), (band.right - band.left) * (band.bottom - band.top)) << "line " << k;
    }
    // Ask 1 above the previous close rises; bid 1 below it falls.
    EXPECT_GT(pixels.Count(RECT{0, 2, 120, 2 + line}, rise->color), 0);
    EXPECT_GT(pixels.Count(RECT{0, 2 + 2 * line, 120, 2 + 3 * line}, fall->color), 0);
    // The second line must stay free of the rise colour, so that colour belongs to the ask price
    // line and not to the whole upper half.
    EXPECT_EQ(0, pixels.Count(RECT{0, 2 + line, 120, 2 + 2 * line}, rise->color));
}

}  // namespace
