// The index minute table over fed answers and pushes.
#include <gtest/gtest.h>
#include <random>
#include "tickdesk/reports/GridMajorIndexDetail.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"
#include "tickdesk/reports/tests/GuardedBytes.h"

namespace {

IndexMinuteAnswerRecord Minute(int32_t value, int32_t volume, float amount, int16_t rising = 0, int16_t falling = 0)
{
    return {value, volume, amount, rising, falling};
}

// A Shenzhen index market beside the fixture's markets.
constexpr MarketType kIndexMarket = 0x1200;

class IndexMinuteTest : public DetailTablesTest {
protected:
    void SetUp() override
    {
        DetailTablesTest::SetUp();
        RegisterMarketInfo(BuildMarket(0x1200, kDetailMarketDate,
                                       {{"指数", kIndexMarket, 1000, 2,
                                         {{"1A0001", "综合指数", "ZHZS", 3000000}, {"1A0009", "新指数", "XZS", 0}}}}));
    }
    std::unique_ptr<CGridMajorIndexDetail> OpenIndex(int openType, const char* code = "1A0001")
    {
        // Narrower than its ten columns: every refill must still fill the cells of its page.
        auto table = Open<CGridMajorIndexDetail>(kIndexMarket, code, 0, 500, 560);
        ChartOpenRequest request = table->GetReportRequest();
        request.openType = openType;
        table->SetReportRequest(&request);
        table->SetColumns(nullptr);
        return table;
    }
    std::vector<uint8_t> Answer(CGridMajorIndexDetail& table, const std::vector<IndexMinuteAnswerRecord>& minutes,
                                const char* code = "1A0001")
    {
        std::vector<uint8_t> packet =
            Head(0x0605, table.RequesterId(), Key(kIndexMarket, code), 20 + 16 * minutes.size());
        PutValue<int16_t>(packet.data(), 16, static_cast<int16_t>(minutes.size()));
        if (!minutes.empty())
            std::memcpy(packet.data() + 20, minutes.data(), 16 * minutes.size());
        return packet;
    }
    static std::vector<uint8_t> Push(int16_t minute, int32_t value, int32_t volume, float amount, int16_t rising = 7)
    {
        std::vector<uint8_t> packet(20 + 192 + 112);
        WriteU16(packet.data(), 0x0A01);
        PutValue<int32_t>(packet.data(), 16, 1);
        uint8_t* record = packet.data() + 20;
        const StockKey key = Key(kIndexMarket, "1A0001");
        std::memcpy(record, &key, sizeof key);
        PutValue<int16_t>(record, 8, minute);
        PutValue<uint32_t>(record, 12, 1);
        PutValue<int32_t>(record, 204, value);
        PutValue<int32_t>(record, 208, volume);
        PutValue<float>(record, 212, amount);
        PutValue<int16_t>(record, 216, rising);
        PutValue<int16_t>(record, 218, 3);
        return packet;
    }
};

TEST_F(IndexMinuteTest, RequestIsTheTwentyEightBytesOfTheIndexAndNamesFollowTheOpenType)
{
    auto table = OpenIndex(102);
    EXPECT_EQ(CString("[大盘-一分钟成交明细]"), table->GetName());
    EXPECT_EQ(10, table->GetColumnCount());
    EXPECT_EQ(1, table->GetSectionCount());
    EXPECT_NE(0u, table->GetGridStyle() & 0x80000);
    std::vector<const StockEntry*> stocks;
    std::vector<uint8_t*> extra;
    std::vector<int> lengths;
    int length = 0;
    uint32_t requester = 0;
    std::unique_ptr<uint8_t[]> packet(table->MakeReportRequest(&requester, 0x33, &length, 0, &stocks, &extra, &lengths));
    ASSERT_EQ(28, length);
    const StockKey key = Key(kIndexMarket, "1A0001");
    std::vector<uint8_t> expected(28);
    WriteU16(expected.data(), 0x0605);
    expected[2] = 0x33;
    WriteU32(expected.data() + 4, table->RequesterId());
    std::memcpy(expected.data() + 8, &key, 8);
    WriteU16(expected.data() + 16, 1);
    std::memcpy(expected.data() + 20, &key, 8);
    EXPECT_EQ(expected, std::vector<uint8_t>(packet.get(), packet.get() + 28));
    EXPECT_EQ(1u, stocks.size());
    EXPECT_TRUE(extra.empty());
    EXPECT_EQ(CString("[大盘-五分钟成交明细]"), OpenIndex(103)->GetName());
}

TEST_F(IndexMinuteTest, SkippedMinutesWidenTheNextIntervalAndFiveMinutesKeepTheLast)
{
    auto table = OpenIndex(102);
    const std::vector<IndexMinuteAnswerRecord> day = {
        Minute(3000100, 1000, 5000.0f, 10, 5), Minute(3000200, 0, 0.0f), Minute(3000300, 1800, 0.0f),
        Minute(3000400, 2500, 9000.0f), Minute(3000500, 2600, 9100.0f), Minute(3000600, 2700, 9200.0f),
        Minute(3000700, 2800, 9300.0f), Minute(3000800, 2900, 9400.0f)};
    ASSERT_EQ(1, Feed(*table, Answer(*table, day)));
    const auto& minutes = table->GetMinutes();
    ASSERT_EQ(6u, minutes.size());
    EXPECT_EQ(0, +minutes[0].minute);
    EXPECT_EQ(1000, +minutes[0].intervalVolume);
    EXPECT_EQ(3, +minutes[1].minute);
    EXPECT_EQ(1500, +minutes[1].intervalVolume);  // spans the two skipped minutes
    EXPECT_FLOAT_EQ(4000.0f, +minutes[1].intervalAmount);
    EXPECT_EQ(2900, table->GetLastVolume());
    EXPECT_EQ(CString("09:30"), CellText(*table, 1, 11040));
    EXPECT_EQ(CString("09:33"), CellText(*table, 2, 11040));
    EXPECT_NE(-1, CellText(*table, 1, 11044).Find("10"));

    auto five = OpenIndex(103);
    ASSERT_EQ(1, Feed(*five, Answer(*five, day)));
    std::vector<int> listed;
    for (const auto& m : five->GetMinutes())
        listed.push_back(+m.minute);
    EXPECT_EQ((std::vector<int>{0, 5, 7}), listed);
    EXPECT_EQ(1700, +five->GetMinutes()[1].intervalVolume);

    // Another owner, another index or another type changes nothing.
    std::vector<uint8_t> foreign = Answer(*table, {Minute(1, 1, 1.0f)});
    WriteU32(foreign.data() + 4, table->RequesterId() + 1);
    EXPECT_EQ(0, Feed(*table, foreign));
    EXPECT_EQ(0, Feed(*table, Answer(*table, {Minute(1, 1, 1.0f)}, "1A0009")));
    std::vector<uint8_t> otherType = Answer(*table, {Minute(1, 1, 1.0f)});
    WriteU16(otherType.data(), 0x0601);
    EXPECT_EQ(0, Feed(*table, otherType));
    EXPECT_EQ(6u, table->GetMinutes().size());
}

TEST_F(IndexMinuteTest, PushesWithinOneMinuteAddOneRowFromTheFirst)
{
    auto table = OpenIndex(102);
    Feed(*table, Answer(*table, {Minute(3000100, 1000, 5000.0f), Minute(3000200, 1500, 6000.0f)}));
    const int rows = table->GetRowCount();
    EXPECT_EQ(1, Feed(*table, Push(2, 3000300, 1700, 6500.0f, 11)));
    EXPECT_EQ(1, Feed(*table, Push(2, 3000400, 1900, 6900.0f, 12)));
    EXPECT_EQ(1, Feed(*table, Push(2, 3000500, 2100, 7000.0f, 13)));
    const auto& minutes = table->GetMinutes();
    ASSERT_EQ(3u, minutes.size());
    EXPECT_EQ(3000300, +minutes[2].value);
    EXPECT_EQ(200, +minutes[2].intervalVolume);
    EXPECT_FLOAT_EQ(500.0f, +minutes[2].intervalAmount);
    EXPECT_EQ(11, +minutes[2].rising);
    EXPECT_EQ(rows + 1, table->GetRowCount());
    EXPECT_EQ(CString("09:32"), CellText(*table, rows, 11040));
    // A new minute without new volume adds nothing either.
    Feed(*table, Push(3, 3000600, 1700, 7000.0f));
    EXPECT_EQ(3u, table->GetMinutes().size());

    auto five = OpenIndex(103);
    Feed(*five, Answer(*five, {Minute(3000100, 1000, 5000.0f)}));
    Feed(*five, Push(4, 3000300, 1700, 6500.0f));
    EXPECT_EQ(1u, five->GetMinutes().size());
    Feed(*five, Push(5, 3000300, 1800, 6600.0f));
    ASSERT_EQ(2u, five->GetMinutes().size());
    EXPECT_EQ(800, +five->GetMinutes()[1].intervalVolume);
}

TEST_F(IndexMinuteTest, ZeroValuesCarryForwardAndAZeroPreviousCloseGivesNoPercent)
{
    auto table = OpenIndex(102);
    Feed(*table, Answer(*table, {Minute(0, 1000, 5000.0f), Minute(0, 1200, 5100.0f), Minute(3300000, 1300, 5200.0f)}));
    // The first minute takes the previous close, the second the first's.
    EXPECT_EQ(3000000, +table->GetMinutes()[0].value);
    EXPECT_EQ(3000000, +table->GetMinutes()[1].value);
    EXPECT_NE(-1, CellText(*table, 3, 11043).Find("10.00"));

    auto fresh = OpenIndex(102, "1A0009");
    Feed(*fresh, Answer(*fresh, {Minute(1234000, 1000, 5000.0f)}, "1A0009"));
    const CString percent = CellText(*fresh, 1, 11043);
    EXPECT_EQ(-1, percent.FindOneOf("123456789")) << percent.GetString();
    EXPECT_NE(-1, CellText(*fresh, 1, 11041).Find("1234.00"));
}

TEST_F(IndexMinuteTest, VolumesAboveTwoToTheThirtyFirstSortAndSubtractUnsigned)
{
    auto table = OpenIndex(102);
    const int32_t big = static_cast<int32_t>(3000000000u);
    const int32_t bigger = static_cast<int32_t>(3500000000u);
    Feed(*table, Answer(*table, {Minute(3000100, 2000000000, 1.0f), Minute(3000200, big, 2.0f),
                                 Minute(3000300, bigger, 3.0f)}));
    const auto& minutes = table->GetMinutes();
    ASSERT_EQ(3u, minutes.size());
    EXPECT_EQ(1000000000u, static_cast<uint32_t>(+minutes[1].intervalVolume));
    EXPECT_EQ(500000000.0, table->GetMinuteValue(minutes[2], 11049));
    EXPECT_EQ(3500000000.0, table->GetMinuteValue(minutes[2], 11048));
    table->SetSortDirection(0);
    table->SortByColumn(11048);
    EXPECT_EQ(bigger, +table->GetMinutes()[0].volume);
    EXPECT_EQ(2000000000, +table->GetMinutes()[2].volume);
    EXPECT_EQ(CString("+35000000"), CellText(*table, 1, 11048));
}

TEST_F(IndexMinuteTest, ACountBeyondTheBytesReadsOnlyWholeRecords)
{
    auto table = OpenIndex(102);
    std::vector<uint8_t> packet = Answer(*table, {Minute(3000100, 1000, 5000.0f), Minute(3000200, 1500, 6000.0f)});
    PutValue<int16_t>(packet.data(), 16, 30000);
    packet.resize(packet.size() - 3);
    EXPECT_EQ(1, Feed(*table, packet));
    EXPECT_EQ(1u, table->GetMinutes().size());
}

TEST_F(IndexMinuteTest, RandomAndMutatedMinuteAnswersAndPushesNeverReadPastTheirBytes)
{
    std::mt19937 random(116);
    auto table = OpenIndex(103);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet;
        if (round % 3 == 2) {
            packet = Push(static_cast<int16_t>(random() % 300), static_cast<int32_t>(random()),
                          static_cast<int32_t>(random()), 1.0f);
            packet.resize(random() % (packet.size() + 1));
        } else {
            std::vector<IndexMinuteAnswerRecord> minutes(random() % 20);
            for (auto& m : minutes)
                m = Minute(static_cast<int32_t>(random()), static_cast<int32_t>(random() % 3),
                           static_cast<float>(random() % 3));
            packet = Answer(*table, minutes);
            if (random() % 2)
                PutValue<int16_t>(packet.data(), 16, static_cast<int16_t>(random()));
            if (random() % 2)
                packet.resize(random() % (packet.size() + 1));
            for (int k = 0; k < 3 && packet.size() > 20; ++k)
                packet[20 + random() % (packet.size() - 20)] = static_cast<uint8_t>(random());
        }
        const size_t before = table->GetMinutes().size();
        GuardedBytes bytes(packet.size());
        if (!packet.empty())
            std::memcpy(bytes.data(), packet.data(), packet.size());
        CommNotify notify = {};
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = bytes.data();
        const int taken = table->OnCommData(&notify);
        if (round % 3 != 2 && taken == 1)
            ASSERT_LE(table->GetMinutes().size(), packet.size() / 16) << "round " << round;
        else if (round % 3 == 2)
            ASSERT_LE(table->GetMinutes().size(), before + 1) << "round " << round;
    }
}

}  // namespace
