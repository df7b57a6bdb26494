// The K-line pane over a fixture market: pushed quotes merged into the raw bars, the raw bars
// filed when the pane goes, and the readers of outside bytes fed random input.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/Time.h"
#include "datastore/tests/StoreFixture.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"

namespace {
// Runs the K-line pane on one fixture stock: QuoteRecord and MinuteKey make the input, Push merges
// a record into the raw bars and gives their new count, and the tests look at the bars or at the
// store files. SetUp wires the pane by hand and sets five-minute bars; tests for days, weeks or
// months change the period fields before they set bars or push. Destroying the pane is what writes
// its raw bars to the store, so the filing tests first create StoreFolders, then reset the pane,
// then read the files. The last test feeds random records and damaged archives.
std::vector<uint8_t> QuoteRecord(int32_t price, uint32_t volume, float amount = 0)
{
    // A record has to be 112 bytes, because the last word, at 108, is needed for a merge; here it
    // stays 0.
    std::vector<uint8_t> r(112, 0);
    // Open, high and low are the same in each record, whatever the price. A bar high of 1100
    // therefore comes from the record and any other high from the price.
    const int32_t open = 1000, high = 1100, low = 950;
    std::memcpy(r.data() + 0, &open, 4);
    std::memcpy(r.data() + 4, &high, 4);
    std::memcpy(r.data() + 8, &low, 4);
    std::memcpy(r.data() + 12, &price, 4);
    std::memcpy(r.data() + 16, &volume, 4);
    std::memcpy(r.data() + 20, &amount, 4);
    return r;
}

uint32_t MinuteKey(int hour, int minute)
{
    // The leading 2 is the same period type that SetUp gives the pane. The result is unsigned,
    // while a bar's date is signed, hence the casts in the tests.
    return TimeToBarDate(2, 0, 2024, 3, 5, hour, minute, 0);  // the fixture's trading day
}

class PaneMarketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeAllMarkets();
        RegisterMarketInfo(BuildMarket(0x1100, 20240305, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
        stock = FindStock(&key, false);
        ASSERT_NE(nullptr, stock);
        host.SetDataObject(&data);
        pane = std::make_unique<CCutTechAnalysis>();
        // The pane is made without a host, stock or key, so each is set here; the data set needs
        // its own key because the bars are found and filed under it.
        pane->host = &host;
        pane->SetStockRecord(stock);
        pane->mainDataSet->stockKey = key;
        // Type 2 with kind 48 and multiplier 1 is the five-minute period; the day tests use type 6
        // with kind 16.
        pane->periodType = 2;
        pane->periodBlock.multiplier = 1;
        pane->periodBlock.kind = 48;
    }
    void TearDown() override
    {
        // Destroying the pane files its bars and still uses the stock, so the markets are freed
        // after it.
        pane.reset();
        FreeAllMarkets();
    }
    int Push(const std::vector<uint8_t>& record, int minuteIndex)
    {
        // The quote is just a pointer and a length, so the pane must respect the given size; the
        // record itself lives until the call is over.
        pane->ApplyPushedQuote(pane->mainDataSet, PushedQuote{record.data(), static_cast<int>(record.size())},
                               minuteIndex, &host, 0);
        return pane->mainDataSet->rawBarCount;
    }

    StockKey key = MakeKey(0x1101, "600000");
    StockEntry* stock = nullptr;
    MainDataObject data;
    PlainHost host;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

TEST_F(PaneMarketTest, PushedQuotesUpdateAndStartFiveMinuteBars)
{
    // The pane starts with the bar of 9:35 already there, and marks in flags so that their
    // clearing can be seen.
    BarRecord last{};
    last.date = static_cast<int32_t>(MinuteKey(9, 35));
    last.open = last.high = last.low = last.close = 1000;
    last.volume = 10;
    last.flags = 0x2080;
    pane->mainDataSet->SetRawBars(&last, 1);

    // The first push sets the running totals: the bar of 9:35 gets no volume jump.
    EXPECT_EQ(1, Push(QuoteRecord(1010, 50000), 3));
    const BarRecord* bar = pane->mainDataSet->LastRawBar();
    EXPECT_EQ(static_cast<int32_t>(MinuteKey(9, 35)), bar->date);
    EXPECT_EQ(10u, bar->volume);
    EXPECT_EQ(1010, bar->close);
    // The high follows the pushed price, not the record's 1100: that is the high of the whole day
    // and says nothing about these five minutes.
    EXPECT_EQ(1010, bar->high);
    EXPECT_EQ(0, bar->flags) << "the work bar's marks are cleared";
    EXPECT_EQ(50000, pane->mainDataSet->lastPushVolume);

    // Index 12 belongs to the bar 15 minutes after the start, index 16 to the one at 20.
    EXPECT_EQ(2, Push(QuoteRecord(1020, 50600), 12));
    // The quote jumps from 9:35 to 9:45 and no bar is made for 9:40, so the count grows by one,
    // not two.
    EXPECT_EQ(static_cast<int32_t>(MinuteKey(9, 45)), pane->mainDataSet->LastRawBar()->date);
    // The running total was 50000 after the first push: (50600 - 50000) / 100 = 6.
    EXPECT_EQ(6u, pane->mainDataSet->LastRawBar()->volume) << "600 shares in lots of 100";
    EXPECT_EQ(3, Push(QuoteRecord(1030, 50700), 16));
    EXPECT_EQ(static_cast<int32_t>(MinuteKey(9, 50)), pane->mainDataSet->LastRawBar()->date);
    EXPECT_EQ(1, pane->liveUpdate);

    // A record cut before its word at 108 is not merged.
    std::vector<uint8_t> cut = QuoteRecord(1040, 50800);
    cut.resize(108);
    // Count and close are both checked, since a merge could either start a bar or change the last
    // one.
    EXPECT_EQ(3, Push(cut, 20));
    EXPECT_EQ(1030, pane->mainDataSet->LastRawBar()->close);
}

TEST_F(PaneMarketTest, DayQuotesMergeIntoTheTradingDay)
{
    pane->periodType = 6;
    pane->periodBlock.kind = 16;
    // There are no raw bars yet, so the first quote makes the day's bar; the second, at a later
    // minute, must find it again and not add another.
    ASSERT_EQ(1, Push(QuoteRecord(1010, 20000), 100));
    EXPECT_EQ(20240305, pane->mainDataSet->LastRawBar()->date);
    EXPECT_EQ(1, Push(QuoteRecord(1020, 30000), 200));
    // A day bar takes the total as it stands: 30000 / 100 = 300, replacing the earlier 200 instead
    // of adding to it.
    EXPECT_EQ(300u, pane->mainDataSet->LastRawBar()->volume) << "the cumulative volume over the unit";
    // Here the record's high is used as it is, since it covers the same day as the bar.
    EXPECT_EQ(1100, pane->mainDataSet->LastRawBar()->high);
}

// A bar typed in ahead of the trading day (a forecast) stays after the day's own bar, which
// the quote makes in date order.
TEST_F(PaneMarketTest, DayQuoteGoesBeforeALaterBar)
{
    pane->periodType = 6;
    pane->periodBlock.kind = 16;
    std::vector<BarRecord> bars = MakeBars(2, 20240304);
    // MakeBars gave the second bar the next day, the 5th; moving it to the 6th leaves the trading
    // day free between the two.
    bars[1].date = 20240306;
    pane->mainDataSet->SetRawBars(bars.data(), 2);
    ASSERT_EQ(3, Push(QuoteRecord(1010, 20000), 100));
    const BarRecord* raw = pane->mainDataSet->RawBars();
    EXPECT_EQ(20240304, raw[0].date);
    EXPECT_EQ(20240305, raw[1].date);
    EXPECT_EQ(1010, raw[1].close);
    EXPECT_EQ(20240306, raw[2].date);
    EXPECT_EQ(bars[1].close, raw[2].close) << "the later bar kept";
    // The day's bar is no longer the last one, so it has to be found by date; comparing with the
    // last bar alone would insert the 5th again.
    EXPECT_EQ(3, Push(QuoteRecord(1020, 30000), 200)) << "the next quote merges into the day's bar";
    EXPECT_EQ(1020, pane->mainDataSet->RawBars()[1].close);
}

TEST_F(PaneMarketTest, NearestBarAndTimeRange)
{
    std::vector<BarRecord> bars(3);
    bars[0].date = static_cast<int32_t>(MinuteKey(9, 35));
    bars[1].date = static_cast<int32_t>(MinuteKey(9, 40));
    bars[2].date = static_cast<int32_t>(MinuteKey(9, 50));
    // The search runs on the working bars, a set of its own beside the raw bars used in the tests
    // above.
    pane->mainDataSet->SetWorkingBars(bars.data(), 3);
    EXPECT_EQ(1, pane->FindNearestBar(pane->mainDataSet, MinuteKey(9, 40)));
    // 9:42 is 2 minutes from 9:40 and 8 from 9:50. The 9:45 below is 5 from both, and the later
    // index wins.
    EXPECT_EQ(1, pane->FindNearestBar(pane->mainDataSet, MinuteKey(9, 42)));
    EXPECT_EQ(2, pane->FindNearestBar(pane->mainDataSet, MinuteKey(9, 45))) << "the last one on ties";
    // A time after the last bar gives the last index, not a miss.
    EXPECT_EQ(2, pane->FindNearestBar(pane->mainDataSet, MinuteKey(14, 0)));
    pane->SetDataSetTimeRange(&key, nullptr);
    // Intraday periods take the second-to-last bar: the last one may still grow.
    EXPECT_EQ(static_cast<int64_t>(CTime(2024, 3, 5, 9, 40, 0).GetTime()), pane->mainDataSet->lastBarTime);
}

TEST_F(PaneMarketTest, RawBarsAreFiledWhenThePaneGoes)
{
    StoreFolders folders;
    ASSERT_NE(nullptr, FindStock(&key, false));
    // The file holds an older history than the pane received.
    std::vector<BarRecord> stored = MakeBars(5, 20240101);
    // Stored are the 1st to the 5th and received the 3rd to the 5th, so three dates overlap.
    folders.WriteDayBars(key, stored);
    pane->periodType = 6;
    pane->periodBlock.kind = 16;
    std::vector<BarRecord> received = MakeBars(3, 20240103);
    pane->mainDataSet->SetRawBars(received.data(), 3);
    // The pane is destroyed here and not in TearDown, because the folders are local and the file
    // must be read while they exist.
    pane.reset();
    const std::string bytes = folders.Files()[folders.DayFile(key)];
    ASSERT_EQ(5u * sizeof(BarRecord), bytes.size()) << "two older stored bars and the three received";
    std::vector<BarRecord> filed(5);
    std::memcpy(filed.data(), bytes.data(), bytes.size());
    EXPECT_EQ(20240101, filed[0].date);
    EXPECT_EQ(20240102, filed[1].date);
    // From the first received date on the received bars replace the stored ones; the file's older
    // bars stay in front.
    EXPECT_EQ(received[0].close, filed[2].close);
    EXPECT_EQ(20240105, filed[4].date);
}

TEST_F(PaneMarketTest, WeekAndMonthBarsAreFiledInTheirOwnPeriodFile)
{
    struct Case {
        int periodType;
        int16_t multiplier;
        std::vector<int32_t> storedDates, receivedDates;
    } cases[] = {{7, 7, {20231006, 20231013, 20231020, 20231027}, {20231027, 20231103, 20231110}},
                 {8, 30, {20230131, 20230228, 20230331, 20230428}, {20230428, 20230531, 20230630}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodType);
        StoreFolders folders;
        // Each round needs a new pane, as the reset further down destroys the last one. The first
        // round replaces the pane from SetUp.
        pane = std::make_unique<CCutTechAnalysis>();
        pane->host = &host;
        pane->SetStockRecord(stock);
        pane->mainDataSet->stockKey = key;
        pane->periodType = c.periodType;
        pane->periodBlock.kind = 16;
        pane->periodBlock.multiplier = c.multiplier;
        // The period file holds four older bars; the pane received the newest three, the
        // first of them overlapping the file's last.
        std::vector<BarRecord> stored = MakeBars(4, 0);
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i].date = c.storedDates[i];
        // The file name depends on kind and multiplier, so weeks (7) and months (30) each have a
        // file apart from the day file.
        const std::string periodFile = folders.DayFile(key, 16, c.multiplier);
        WriteFileBytes(periodFile, stored.data(), stored.size() * sizeof(BarRecord));
        std::vector<BarRecord> received = MakeBars(3, 0);
        for (size_t i = 0; i < received.size(); ++i) {
            received[i].date = c.receivedDates[i];
            // Closes from 5000 on tell received bars from stored ones on the date both have; the
            // fourth filed bar must show 5000.
            received[i].close = 5000 + static_cast<int>(i);
        }
        pane->mainDataSet->SetRawBars(received.data(), 3);
        pane.reset();
        auto files = folders.Files();
        EXPECT_EQ(0u, files.count(folders.DayFile(key))) << "no day file is written";
        const std::string bytes = files[periodFile];
        // Four stored and three received bars share one date, which is kept once: 4 + 3 - 1 = 6.
        ASSERT_EQ(6u * sizeof(BarRecord), bytes.size()) << "three older stored bars and the three received";
        std::vector<BarRecord> filed(6);
        std::memcpy(filed.data(), bytes.data(), bytes.size());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stored[static_cast<size_t>(i)].date, filed[static_cast<size_t>(i)].date);
            EXPECT_EQ(stored[static_cast<size_t>(i)].close, filed[static_cast<size_t>(i)].close);
            EXPECT_EQ(received[static_cast<size_t>(i)].date, filed[static_cast<size_t>(i) + 3].date);
            EXPECT_EQ(received[static_cast<size_t>(i)].close, filed[static_cast<size_t>(i) + 3].close);
        }
    }
}

TEST_F(PaneMarketTest, MinuteBarsLeaveInTheStoreForm)
{
    StoreFolders folders;
    std::vector<BarRecord> received(2);
    received[0].date = static_cast<int32_t>(TimeToBarDate(2, 0, 2024, 3, 5, 9, 35, 0));
    received[1].date = static_cast<int32_t>(TimeToBarDate(2, 0, 2024, 3, 5, 9, 40, 0));
    // Type 2, kind 48 and multiplier 1 are still in force from SetUp, so the bars go to the
    // five-minute file read below.
    pane->mainDataSet->SetRawBars(received.data(), 2);
    pane.reset();
    const std::string bytes = folders.Files()[folders.DayFile(key, 48, 1)];
    ASSERT_EQ(2u * sizeof(BarRecord), bytes.size());
    // The date is read as unsigned because 3403050935 is above 2147483647 and would turn negative
    // in an int32_t. The 34 in front is 2024 - 1990, followed by 03050935 for 5 March, 9:35.
    uint32_t date = 0;
    std::memcpy(&date, bytes.data(), 4);
    EXPECT_EQ(3403050935u, date) << "(2024 - 1990) x 10^8 + MMDDhhmm";
}

TEST_F(PaneMarketTest, RandomQuotesAndRecordsNeitherCrashNorReadPast)
{
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        // Lengths from 0 to 139 fall on both sides of the 112 bytes a record needs.
        const int length = static_cast<int>(random() % 140);
        std::vector<uint8_t> record(static_cast<size_t>(length));
        for (uint8_t& b : record)
            b = static_cast<uint8_t>(random());
        // Period types 1 to 10 and minute indexes from -50 to 349 bring in values at and beyond
        // the ends of a trading day.
        pane->periodType = 1 + static_cast<int>(random() % 10);
        const int rawBefore = pane->mainDataSet->rawBarCount;
        // The vector's exact size: a read past it is caught by the checked build.
        pane->ApplyPushedQuote(pane->mainDataSet, PushedQuote{record.data(), length},
                               static_cast<int>(random() % 400) - 50, &host, 0);
        if (length < 112) {
            ASSERT_EQ(rawBefore, pane->mainDataSet->rawBarCount) << "a short record changes nothing";
        }
        // Merged quotes keep adding bars, so the set is emptied above 500 to keep the rounds
        // short.
        if (pane->mainDataSet->rawBarCount > 500)
            pane->mainDataSet->SetRawBars(nullptr, 0);
    }
    // Page records: cut and mutated archives are refused or read, never past their bytes.
    CCutTechAnalysis source;
    // A name that is not empty gives the archive a string with content, whose length and bytes can
    // then be damaged too.
    source.periodName = "周线";
    const std::vector<uint8_t> good = ArchiveBytes([&](CArchive& ar) { source.Serialize(ar); });
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = good;
        // The cut leaves anything from 0 bytes to the whole archive. When nothing is left the loop
        // below must not run, as the remainder by a size of 0 is undefined.
        bytes.resize(static_cast<size_t>(random() % (good.size() + 1)));
        for (int flips = static_cast<int>(random() % 4); flips > 0 && !bytes.empty(); --flips)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // A new pane for each archive keeps one damaged read from affecting the next, and it is
        // also destroyed each time with whatever was read.
        CCutTechAnalysis read;
        LoadArchive(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    }
}
