/*
 * Checks the demo market both as bars in memory and through the readers that load its files. Most
 * tests write a small market into a temporary folder and compare what the store, the loaders or
 * raw bytes give back with the securities it came from. The data folders, stock tables and loaded
 * maps are process-wide, so a test writes first, then registers the markets, and undoes this at
 * its end; a market still registered would make a later Write leave out its intraday files.
 * Requests are packets with fields at fixed offsets, and answers arrive as notices of a window.
 */
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <gtest/gtest.h>
#include "shared/market/FinanceFile.h"
#include "shared/market/ValueItems.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "datastore/tests/StoreFixture.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/Dates.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/MarketBlock.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntryImage.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/BarAggregation.h"
#include "tools/demodata/DemoMarket.h"
#include "tools/demodata/tests/PeriodGrouping.h"

namespace {

// The demo market's program folder; the data folders are reset before it goes.
class TempFolder : public MarketTempFolder {
public:
    // A derived destructor's body runs before the base destructor, which gives the order needed
    // here.
    ~TempFolder() { ResetDataFolders(); }
};

// Every bar of a security's file of the kind and multiplier, through the store's reader.
BarBlock StoredBars(LocalDataSource& source, const StockKey& key, int16_t kind, int16_t multiplier)
{
    BarRequest body{};
    body.multiplier = multiplier;
    body.kind = kind;
    body.key = key;
    // The request carries a count at +16 and the body at +20, which leaves 24 bytes for the body.
    // The body is also passed on its own beside the packet.
    uint8_t request[44] = {};
    const int16_t count = 3;
    std::memcpy(request + 16, &count, 2);
    std::memcpy(request + 20, &body, sizeof(body));
    return source.ReadBars(request, &body, kBarsWholeFile, 0);
}

// Two years and 35 securities per market keep the tests quick. The fixed end date, a Wednesday,
// makes the market independent of the clock and is itself the last trading day.
DemoMarketOptions SmallMarket(uint32_t seed)
{
    DemoMarketOptions options;
    options.seed = seed;
    options.endDate = 20261216;
    options.years = 2;
    options.minuteDays = 5;
    options.indicesPerMarket = 2;
    options.sharesPerMarket = 30;
    options.fundsPerMarket = 3;
    return options;
}

TEST(DemoMarket, OneSeedWritesIdenticalFiles)
{
    TempFolder first, second, other;
    // Each Write points the data folders at its own folder, so the three markets do not mix even
    // though they are written by one process.
    ASSERT_GT(DemoMarket(SmallMarket(7)).Write(first.Path()), 0);
    ASSERT_GT(DemoMarket(SmallMarket(7)).Write(second.Path()), 0);
    ASSERT_GT(DemoMarket(SmallMarket(8)).Write(other.Path()), 0);
    const auto a = first.Files(), b = second.Files(), c = other.Files();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    size_t differing = 0;
    for (const auto& [name, bytes] : a) {
        // With equal sizes checked above, finding each name of a in b shows that both runs wrote
        // the same set of files.
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b.at(name)) << name;
        // Counts just the files present under both seeds whose bytes differ. Not every file
        // depends on the seed, hence the bound of half below instead of all.
        if (c.count(name) && c.at(name) != bytes)
            ++differing;
    }
    EXPECT_GT(differing, a.size() / 2);  // another seed, another market
    // The file names are the market words in decimal: 0x1100 is 4352 and 0x1200 is 4608.
    EXPECT_TRUE(a.count("InitDat\\4352.int"));
    EXPECT_TRUE(a.count("InitDat\\4608.int"));
    EXPECT_TRUE(a.count("Setting\\default.PWR"));
    EXPECT_TRUE(a.count("data\\国内股票-上证证券\\day\\600000.day"));
    EXPECT_TRUE(a.count("data\\国内股票-深证证券\\min\\000001.nmn"));
    EXPECT_TRUE(a.count("data\\国内股票-上证证券\\day\\1A0001.day"));
    EXPECT_TRUE(a.count("FenshiDat\\4352.fen"));
    EXPECT_TRUE(a.count("FenshiDat\\4608.fen"));
    EXPECT_TRUE(a.count("data\\国内股票-上证证券\\TICK\\600000.tik"));
    // Every stock record of the intraday files: the zero word, its own offset, its block.
    for (const char* name : {"FenshiDat\\4352.fen", "FenshiDat\\4608.fen"}) {
        const std::string& fen = a.at(name);
        const int32_t count = ValueInside<int32_t>(fen.data(), fen.size(), 12);
        ASSERT_GT(count, 0) << name;
        for (int32_t i = 0; i < count; ++i) {
            // Entries of 318 bytes follow a head of 16, and the part looked at starts 8 bytes into
            // each: entry 0 at 24, entry 1 at 342.
            const size_t record = 16 + 318 * static_cast<size_t>(i) + 8;
            // Checks that the 16 bytes lie inside the file before the unchecked reads below.
            ASSERT_TRUE(LiesInside(fen.size(), record, 16)) << name;
            EXPECT_EQ(0, ValueAt<int32_t>(fen.data(), record)) << name << " " << i;
            // The record stores its own position in the file, so a shift of the layout shows up at
            // once.
            EXPECT_EQ(static_cast<int32_t>(record), ValueAt<int32_t>(fen.data(), record + 4)) << name << " " << i;
            EXPECT_GT(ValueAt<int32_t>(fen.data(), record + 8), 0) << name << " " << i;
        }
    }
}

TEST(DemoMarket, BarsReadBackThroughTheStore)
{
    TempFolder folder;
    const DemoMarket market(SmallMarket(11));
    ASSERT_GT(market.Write(folder.Path()), 0);
    LocalDataSource source;
    for (const DemoSecurity& s : market.Securities()) {
        uint8_t packet[28] = {};
        // The key sits at +20 of the packet, the same place as in the other requests of these
        // tests.
        std::memcpy(packet + 20, &s.key, sizeof(s.key));
        const BarBlock days = LoadHistoryRecords(source, packet);
        // An ASSERT, since the byte comparison below would run past the shorter list if the sizes
        // differed.
        ASSERT_EQ(s.days.size(), days.size()) << s.name;
        EXPECT_EQ(0, std::memcmp(s.days.data(), days.data(), days.size() * sizeof(BarRecord))) << s.name;

        // Multiplier 1 is the one under which Write stores the five-minute bars.
        const BarBlock minutes = StoredBars(source, s.key, kDataMinuteBars, 1);
        ASSERT_EQ(s.minutes.size(), minutes.size()) << s.name;
        EXPECT_EQ(0, std::memcmp(s.minutes.data(), minutes.data(), minutes.size() * sizeof(BarRecord))) << s.name;
    }
}

// The program's start on the demo folder: the market files loaded, the intraday files
// indexed; every security then answers its quote, trend and ticks of the last day.
TEST(DemoMarket, EverySecurityAnswersQuotesTrendsAndTicks)
{
    TempFolder folder;
    const DemoMarket market(SmallMarket(12));
    // Writing has to come before the markets are registered, because WriteDemoIntraday writes
    // nothing for a group that the stock tables already hold.
    ASSERT_GT(market.Write(folder.Path()), 0);
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        // A plain new without a delete here: the registered market is taken out again by
        // RemoveMarketInfo at the end of the test.
        auto* info = new MarketInfo(word);
        ASSERT_EQ(1, ReadMarketFile(info, GetMarketFilePath(word)));
        ASSERT_EQ(1, RegisterMarketInfo(info));
    }
    BuildAllMarketIndexes();
    // Declared before the source that uses its handle, so it is destroyed after it.
    NoticeWindow window;
    LocalDataSource source(window.Handle(), window.Message());
    // Sends a request for one security: type at +0, a count of 1 at +16, the 8-byte key at +20.
    // The old notices are cleared first; exactly two are expected and the second holds the answer.
    // Anything else gives an empty vector, which the size checks then report.
    auto ask = [&](uint16_t type, const StockKey& key) {
        std::vector<uint8_t> packet(28, 0);
        std::memcpy(packet.data(), &type, 2);
        const int16_t count = 1;
        std::memcpy(packet.data() + 16, &count, 2);
        std::memcpy(packet.data() + 20, &key, 8);
        window.Notices().clear();
        source.HandleRequest(packet.data(), static_cast<int>(packet.size()), 1);
        return window.Notices().size() == 2 ? window.Notices()[1].bytes : std::vector<uint8_t>{};
    };
    for (const DemoSecurity& s : market.Securities()) {
        const auto quote = ask(0x0201, s.key);
        // A head of 20 bytes and two records of 456, 932 bytes in all. The fields read below lie
        // at offsets from the end of that head.
        ASSERT_EQ(2u * 456 + 20, quote.size()) << s.name;
        int32_t price = 0;
        // The day's figures begin 192 bytes into the record: price at +12, volume at +16, amount
        // at +20.
        std::memcpy(&price, quote.data() + 20 + 192 + 12, 4);
        EXPECT_EQ(s.days.back().close, price) << s.name;
        // The last trade's volume ("现手") is part of the day's volume.
        int32_t lastTrade = 0, dayVolume = 0;
        std::memcpy(&lastTrade, quote.data() + 20 + 12, 4);
        std::memcpy(&dayVolume, quote.data() + 20 + 192 + 16, 4);
        EXPECT_GT(lastTrade, 0) << s.name;
        EXPECT_LE(lastTrade, dayVolume) << s.name;
        // The latest minute is the close's (240 after the open), as the pushes carry it too.
        int32_t latestMinute = 0;
        std::memcpy(&latestMinute, quote.data() + 20 + 8, 4);
        // The sessions 9:30 to 11:30 and 13:00 to 15:00 have 120 minutes each, so the close is
        // minute 240.
        EXPECT_EQ(240, latestMinute) << s.name;
        // An index is left out because its volume counts hands and its value is no price of a
        // share.
        if (s.kind != DemoKind::Index && dayVolume > 0) {
            // The amount is in yuan: over the shares it is a price of the day's range.
            float amount = 0;
            std::memcpy(&amount, quote.data() + 20 + 192 + 20, 4);
            // Turns yuan per share into price units: 12340000 yuan over 1000000 shares are 12.34
            // yuan, or 12340 units. The 1% on either side leaves room for rounding.
            const double mean = amount / dayVolume * kDemoPriceUnit;
            EXPECT_GE(mean, s.days.back().low * 0.99) << s.name;
            EXPECT_LE(mean, s.days.back().high * 1.01) << s.name;
        }
        const auto trend = ask(0x0301, s.key);
        // Minutes 0 to 240 make 241 entries of 8 bytes after a head of 312; the last entry starts
        // at 312 + 240 * 8 = 2232, with the price first and the volume 4 bytes on.
        ASSERT_EQ(241u * 8 + 312, trend.size()) << s.name;
        std::memcpy(&price, trend.data() + 312 + 240 * 8, 4);
        EXPECT_EQ(s.days.back().close, price) << s.name;
        // Each minute carries the day's volume so far: the last one the day's volume.
        int32_t volumeSoFar = 0;
        std::memcpy(&volumeSoFar, trend.data() + 312 + 240 * 8 + 4, 4);
        EXPECT_EQ(dayVolume, volumeSoFar) << s.name;
        std::memcpy(&latestMinute, trend.data() + 176, 4);
        EXPECT_EQ(240, latestMinute) << s.name;
        if (s.kind == DemoKind::Index) {
            // An index lists its minutes: one 16-byte record a minute, the close in the last.
            const auto minutes = ask(0x0605, s.key);
            // Again 241 entries, here of 16 bytes behind a head of 20, so the last one begins at
            // 3860.
            ASSERT_EQ(241u * 16 + 20, minutes.size()) << s.name;
            int16_t count = 0;
            int32_t lastValue = 0, lastVolume = 0;
            std::memcpy(&count, minutes.data() + 16, 2);
            std::memcpy(&lastValue, minutes.data() + 20 + 240 * 16, 4);
            std::memcpy(&lastVolume, minutes.data() + 20 + 240 * 16 + 4, 4);
            EXPECT_EQ(241, count) << s.name;
            EXPECT_EQ(s.days.back().close, lastValue) << s.name;
            EXPECT_EQ(dayVolume, lastVolume) << s.name;
            // The composite answer's lead and balance vary over the day, as does the ADL.
            const auto composite = ask(0x0702, s.key);
            ASSERT_EQ(241u * 16 + 100, composite.size()) << s.name;
            std::vector<int16_t> leads, balances;
            for (size_t i = 0; i < 241; ++i) {
                // Three 16-bit fields at +8, +10 and +12 of each 16-byte entry; the balance is the
                // second minus the third.
                int16_t lead = 0, a = 0, b = 0;
                std::memcpy(&lead, composite.data() + 100 + 16 * i + 8, 2);
                std::memcpy(&a, composite.data() + 100 + 16 * i + 10, 2);
                std::memcpy(&b, composite.data() + 100 + 16 * i + 12, 2);
                // Checked in each of the 241 minutes, so one minute left unfilled is enough to
                // fail.
                EXPECT_NE(0, lead) << s.name << " minute " << i;
                leads.push_back(lead);
                balances.push_back(static_cast<int16_t>(a - b));
            }
            EXPECT_GT(*std::max_element(leads.begin(), leads.end()), *std::min_element(leads.begin(), leads.end()));
            // The balance must be above 0 in some minute and below 0 in another, which a constant
            // or one-sided series would not pass.
            EXPECT_GT(*std::max_element(balances.begin(), balances.end()), 0) << s.name;
            EXPECT_LT(*std::min_element(balances.begin(), balances.end()), 0) << s.name;
            const auto adl = ask(0x0704, s.key);
            ASSERT_EQ(241u * 12 + 100, adl.size()) << s.name;
            int32_t firstAdl = 0, lastAdl = 0;
            // The value compared is at +8 of a 12-byte entry, read from the first entry and from
            // the last.
            std::memcpy(&firstAdl, adl.data() + 100 + 8, 4);
            std::memcpy(&lastAdl, adl.data() + 100 + 240 * 12 + 8, 4);
            EXPECT_NE(firstAdl, lastAdl) << s.name;
            // The tick checks below are for shares and funds.
            continue;
        }
        const auto ticks = ask(0x0601, s.key);
        // One trade for each of the minutes 1 to 240 gives 240 records of 24 bytes, one fewer than
        // the trend's entries, which start at minute 0.
        ASSERT_EQ(240u * 24 + 20, ticks.size()) << s.name;
        // Trades as the tick table reads them: minute offsets from 1, the day's volume so far.
        int16_t firstMinute = 0, lastMinute = 0;
        int32_t lastVolume = 0;
        std::memcpy(&firstMinute, ticks.data() + 20, 2);
        std::memcpy(&lastMinute, ticks.data() + 20 + 239 * 24, 2);
        // The volume at +8 runs up over the day, so the last record must equal the day's volume
        // from the quote.
        std::memcpy(&lastVolume, ticks.data() + 20 + 239 * 24 + 8, 4);
        EXPECT_EQ(1, firstMinute) << s.name;
        EXPECT_EQ(240, lastMinute) << s.name;
        EXPECT_EQ(dayVolume, lastVolume) << s.name;
    }
    // The intraday stores go first, while the markets they were indexed for are still registered.
    // Removing the markets then lets the next test write its intraday files.
    FreeIntradayStores();
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1200);
}

TEST(DemoMarket, SharesAndFundsHaveFinanceFiguresAndIndicesNone)
{
    TempFolder folder;
    const DemoMarket market(SmallMarket(13));
    ASSERT_GT(market.Write(folder.Path()), 0);
    // Loads the file just written into the process-wide finance map, which the lookups below read
    // and the last line frees.
    ASSERT_GT(LoadFinanceFile(""), 0);
    for (const DemoSecurity& s : market.Securities()) {
        const FinanceRecord* record = FindFinanceData(&s.key);
        if (s.kind == DemoKind::Index) {
            // The converter skips indices, so the right answer for them is no record rather than
            // one full of zeros.
            EXPECT_EQ(nullptr, record) << s.name;
            continue;
        }
        ASSERT_NE(nullptr, record) << s.name;
        // The value functions take the record as a row of floats.
        const float* block = reinterpret_cast<const float*>(record);
        EXPECT_GT(GetFinanceValue(block, kFinanceEarningsPerShare), 0.0) << s.name;
        // More than 10000 hands of 100 shares, thus over a million shares in circulation.
        EXPECT_GT(GetCirculatingHands(block, &s.key), 10000.0) << s.name;
    }
    FreeFinanceMap(false);
}

TEST(DemoMarket, StocksKeepSeveralDaysOfBidAskSnapshots)
{
    TempFolder folder;
    const DemoMarket market(SmallMarket(12));
    ASSERT_GT(market.Write(folder.Path()), 0);
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        ASSERT_EQ(1, ReadMarketFile(info, GetMarketFilePath(word)));
        ASSERT_EQ(1, RegisterMarketInfo(info));
    }
    BuildAllMarketIndexes();
    NoticeWindow window;
    LocalDataSource source(window.Handle(), window.Message());
    // The bid/ask table's request: the day at +32, 0 for the trading date.
    auto ask = [&](const StockKey& key, int32_t date) {
        std::vector<uint8_t> packet(36, 0);
        const uint16_t type = 0x0602, units = 0xFFF0, skip = 0xFFFF;
        std::memcpy(packet.data(), &type, 2);
        std::memcpy(packet.data() + 8, &key, 8);
        std::memcpy(packet.data() + 16, &units, 2);
        std::memcpy(packet.data() + 20, &key, 8);
        std::memcpy(packet.data() + 28, &skip, 2);
        std::memcpy(packet.data() + 32, &date, 4);
        window.Notices().clear();
        source.HandleRequest(packet.data(), static_cast<int>(packet.size()), 1);
        return window.Notices().size() == 2 ? window.Notices()[1].bytes : std::vector<uint8_t>{};
    };
    int stocks = 0;
    for (const DemoSecurity& s : market.Securities()) {
        // The mask keeps the top digit of the type, so indices, shares and funds of both demo
        // markets pass. Three days are asked because the day before the last is read as well.
        if ((s.key.type & 0xF000) != 0x1000 || s.days.size() < 3)
            continue;
        ++stocks;
        const int32_t earlier = s.days[s.days.size() - 2].date;
        // Date 0 must be answered with the last trading day, an explicit date with that day
        // itself.
        for (int32_t date : {0, earlier}) {
            const auto answer = ask(s.key, date);
            // The head has 28 bytes, with the day shown at +20 and the number of 96-byte snapshots
            // at +24. At least one snapshot is required, so that count - 1 below is a valid index.
            ASSERT_GE(answer.size(), 28u + 96) << s.name << " " << date;
            int32_t shown = 0, count = 0, volume = 0;
            std::memcpy(&shown, answer.data() + 20, 4);
            std::memcpy(&count, answer.data() + 24, 4);
            EXPECT_EQ(date == 0 ? s.days.back().date : earlier, shown) << s.name;
            // Ties the count to the size of the answer before it is used to find the last
            // snapshot.
            ASSERT_EQ(answer.size(), 28u + 96u * static_cast<size_t>(count));
            std::memcpy(&volume, answer.data() + 28 + 96 * (count - 1) + 4, 4);
            const BarRecord& day = date == 0 ? s.days.back() : s.days[s.days.size() - 2];
            // The volume of a bar is unsigned while the snapshot's is signed, so the expected
            // value is cut at INT32_MAX. The last snapshot must have reached the whole day's
            // volume.
            EXPECT_EQ(static_cast<int32_t>(std::min<int64_t>(INT32_MAX, day.volume)), volume) << s.name;
        }
    }
    // Guards against a loop that skipped everything and so passed without a check.
    EXPECT_GT(stocks, 0);
    FreeIntradayStores();
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1200);
}

// Works on the bars in memory and writes no files, so it needs neither a folder nor any cleanup.
TEST(DemoMarket, BarsLookLikeAMarket)
{
    const DemoMarket market(SmallMarket(5));
    ASSERT_EQ(2u * (2 + 30 + 3), market.Securities().size());
    int exRights = 0;
    for (const DemoSecurity& s : market.Securities()) {
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        EXPECT_EQ(0u, s.name.rfind("演示", 0)) << s.name;
        // Counted in GBK bytes, two to a Chinese character: 演示银行01 takes 10.
        EXPECT_LE(s.name.size(), 16u);
        ASSERT_EQ(market.TradingDays().size(), s.days.size());
        // Holds because the small market's end date is a weekday; weekends get no bar.
        EXPECT_EQ(market.EndDate(), s.days.back().date);
        exRights += static_cast<int>(s.exRights.size());
        for (size_t i = 0; i < s.days.size(); ++i) {
            const BarRecord& bar = s.days[i];
            ASSERT_LE(bar.low, std::min(bar.open, bar.close)) << s.name << " " << bar.date;
            ASSERT_GE(bar.high, std::max(bar.open, bar.close)) << s.name << " " << bar.date;
            ASSERT_GT(bar.low, 0);
            ASSERT_GT(bar.volume, 0u);
            ASSERT_GT(bar.amount, 0);
            if (i > 0)
                ASSERT_LT(s.days[i - 1].date, bar.date);
            // Shares and funds stay within 10% of the day before, ex-rights days aside.
            bool exDay = false;
            for (const ExRightItem& item : s.exRights)
                exDay = exDay || item.date == bar.date;
            if (i > 0 && s.kind != DemoKind::Index && !exDay) {
                const double previous = s.days[i - 1].close;
                // The limit is rounded to the price step and can pass the exact 10% by part of a
                // step: 12350 * 1.1 is 13585, rounded to 13590. The 10 units cover this.
                EXPECT_LE(bar.high, previous * 1.1 + 10) << s.name << " " << bar.date;
                EXPECT_GE(bar.low, previous * 0.9 - 10) << s.name << " " << bar.date;
            }
        }
        // The newest five days have 48 five-minute bars each that add up to the day.
        ASSERT_EQ(5u * 48, s.minutes.size());
        for (size_t d = 0; d < 5; ++d) {
            const BarRecord& day = s.days[s.days.size() - 5 + d];
            uint64_t volume = 0;
            // Start values that the first bar always replaces.
            int32_t high = 0, low = INT32_MAX;
            for (size_t k = 0; k < 48; ++k) {
                const BarRecord& bar = s.minutes[d * 48 + k];
                volume += bar.volume;
                high = std::max(high, bar.high);
                low = std::min(low, bar.low);
                EXPECT_EQ(day.date, MinuteDateToDay(ReadBarDate(bar.date)));
                // The index runs on across days, so this also checks that a day's first bar comes
                // after the last bar of the day before.
                if (d * 48 + k > 0)
                    EXPECT_LT(ReadBarDate(s.minutes[d * 48 + k - 1].date), ReadBarDate(bar.date));
            }
            // Exact equality is right here: the last five-minute bar takes over what rounding
            // left, and the day's high and low are made from these bars.
            EXPECT_EQ(day.volume, volume);
            EXPECT_EQ(day.high, high);
            EXPECT_EQ(day.low, low);
            EXPECT_EQ(day.open, s.minutes[d * 48].open);
            EXPECT_EQ(day.close, s.minutes[d * 48 + 47].close);
        }
    }
    // About 7 of the 60 shares can be expected to have events; as the seed is fixed, the outcome
    // is the same in each run.
    EXPECT_GT(exRights, 0);
}

TEST(DemoMarket, MarketFilesListEverySecurity)
{
    TempFolder folder;
    const DemoMarket market(SmallMarket(3));
    ASSERT_GT(market.Write(folder.Path()), 0);
    const auto files = folder.Files();
    const std::string& bytes = files.at("InitDat\\4352.int");
    const size_t count = 2 + 30 + 3;
    // The file is a 4-byte version, the block, a 4-byte count and 52 bytes per stock: 35 stocks
    // take 1820 bytes.
    ASSERT_EQ(4 + sizeof(MarketBlock) + 4 + 52 * count, bytes.size());
    int32_t version = 0, n = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&n, bytes.data() + 4 + sizeof(MarketBlock), 4);
    EXPECT_EQ(1000, version);
    EXPECT_EQ(static_cast<int32_t>(count), n);
    MarketBlock block;
    std::memcpy(&block, bytes.data() + 4, sizeof(block));
    // The block's fields are unaligned: each is read into a value first.
    const int type = block.type, date = block.tradingDate, indices = block.categories[0].stockCount,
              shares = block.categories[1].stockCount, firstFund = block.categories[4].firstIndex,
              unit = block.categories[1].priceUnit;
    EXPECT_EQ(0x1100, type);
    EXPECT_EQ(market.EndDate(), date);
    EXPECT_EQ(2, indices);
    EXPECT_EQ(30, shares);
    // Funds begin after 2 indices and 30 shares; the two empty categories between them take no
    // place.
    EXPECT_EQ(32, firstFund);
    EXPECT_EQ(1000, unit);
    StockEntryImage image;
    // Steps over the two indices to the first share, which must be 600000 with the type word
    // 0x1101.
    std::memcpy(&image, bytes.data() + 4 + sizeof(MarketBlock) + 4 + 52 * 2, sizeof(image));
    const int imageType = image.key.type;
    EXPECT_EQ(0x1101, imageType);
    EXPECT_EQ(0, std::memcmp(image.key.code, "600000", 6));
    // Compares as many bytes as the expected name has and leaves the rest of the field unchecked.
    EXPECT_EQ(0, std::memcmp(image.name, "演示银行01", std::strlen("演示银行01")));

    // The ex-rights file loads into the ex-rights map with every event.
    int withItems = 0;
    for (const DemoSecurity& s : market.Securities())
        withItems += s.exRights.empty() ? 0 : 1;
    // Without a share that has events the comparisons below would prove nothing.
    ASSERT_GT(withItems, 0);
    // The loader's answer is the number of securities with events, not the number of events.
    EXPECT_EQ(withItems, LoadExRightFile(""));
    for (const DemoSecurity& s : market.Securities()) {
        const ExRightList* list = FindExRightList(&s.key);
        // Also asked for securities without events, where the answer must be an empty list and not
        // null.
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(s.exRights.size(), list->size()) << s.name;
        for (size_t i = 0; i < list->size(); ++i) {
            const int loaded = (*list)[i].date, made = s.exRights[i].date;
            EXPECT_EQ(made, loaded);
        }
    }
    FreeExRightMap(false);
}

}  // namespace

namespace {
TEST(DemoMarket, WritesHotBlocksAndTheirBlockFiles)
{
    TempFolder folder;
    ASSERT_GT(DemoMarket(SmallMarket(7)).Write(folder.Path()), 0);
    const auto files = folder.Files();
    ASSERT_TRUE(files.count("Block\\UsrDefHot.def"));
    // The whole file is compared, so the order of the blocks and the bare \n line ends count as
    // well.
    EXPECT_EQ("[热门板块定义]\n演示钢铁=\n演示银行=\n演示科技=\n", files.at("Block\\UsrDefHot.def"));
    EXPECT_TRUE(files.count("Block\\block.def"));
    EXPECT_TRUE(files.count("Block\\UsrDefblock.def"));
    for (const char* name : {"Block\\演示钢铁.blk", "Block\\演示银行.blk", "Block\\演示科技.blk"}) {
        ASSERT_TRUE(files.count(name)) << name;
        const std::string& blk = files.at(name);
        // A 4-byte head and at least one entry of 8 bytes; a block without members would fail
        // here.
        ASSERT_GE(blk.size(), 4u + 8u);
        EXPECT_EQ(888, ValueInside<int32_t>(blk.data(), blk.size(), 0));
        EXPECT_EQ(0u, (blk.size() - 4) % 8) << name;
    }
}

TEST(DemoMarket, TheBigTradesOfTheLastDayAnswerFromTheMassTradeFile)
{
    TempFolder folder;
    const DemoMarket market(SmallMarket(12));
    ASSERT_GT(market.Write(folder.Path()), 0);
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        ASSERT_EQ(1, ReadMarketFile(info, GetMarketFilePath(word)));
        ASSERT_EQ(1, RegisterMarketInfo(info));
    }
    BuildAllMarketIndexes();
    NoticeWindow window;
    LocalDataSource source(window.Handle(), window.Message());
    // The big-order list's request for one market.
    std::vector<uint8_t> packet(164, 0);
    // Fields of the 164-byte packet by offset: the request type at 0, then the values at 16, 152
    // and 156, the last being the type word of the Shanghai shares.
    PutValue<uint16_t>(packet.data(), 0, 0x0901);
    PutValue<uint16_t>(packet.data(), 16, 18);
    PutValue<int32_t>(packet.data(), 152, 1);
    PutValue<uint16_t>(packet.data(), 156, 0x1101);
    source.HandleRequest(packet.data(), static_cast<int>(packet.size()), 1);
    ASSERT_EQ(2u, window.Notices().size());
    const std::vector<uint8_t> answer = window.Notices()[1].bytes;
    ASSERT_GE(answer.size(), 148u + 24u);
    int32_t count = 0;
    std::memcpy(&count, answer.data() + 144, 4);
    // The head is 148 bytes long with the count in its last four, and the answer must end exactly
    // with the last 24-byte record.
    ASSERT_EQ(static_cast<size_t>(count) * 24 + 148, answer.size());
    int32_t previousMinute = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = answer.data() + 148 + 24 * static_cast<size_t>(i);
        int32_t minute = 0, lots = 0;
        MarketType word = 0;
        std::memcpy(&minute, record, 4);
        std::memcpy(&word, record + 4, 2);
        std::memcpy(&lots, record + 16, 4);
        // The low byte, which tells the category, is masked off; what remains must be the market
        // asked for, so trades of the other market would show.
        EXPECT_EQ(0x1100, word & 0xFF00);
        EXPECT_GE(lots, 100);
        // Several trades may share a minute, so equal values are allowed.
        EXPECT_GE(minute, previousMinute) << "in time order";
        EXPECT_LE(minute, 240);
        previousMinute = minute;
    }
    FreeIntradayStores();
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1200);
}

}  // namespace

namespace {
void ExpectSameBars(const std::vector<BarRecord>& want, const BarRecord* got, int count, const std::string& what)
{
    // An ASSERT in a helper leaves the helper alone; here it keeps the byte comparison from
    // reading past the shorter list, and the calling test goes on.
    ASSERT_EQ(static_cast<int>(want.size()), count) << what;
    EXPECT_EQ(0, std::memcmp(want.data(), got, want.size() * sizeof(BarRecord))) << what;
}
}  // namespace

TEST(DemoMarket, PeriodBarsEqualAnIndependentCalendarAndMinuteCount)
{
    // Keeps the default ten years and 22 minute days, since long spans with many week, month and
    // year borders are the point, and cuts the number of securities to 10 instead.
    DemoMarketOptions options;
    options.endDate = 20261216;
    options.sharesPerMarket = 3;
    options.fundsPerMarket = 1;
    options.indicesPerMarket = 1;
    struct DemoFolder : MarketTempFolder {
        ~DemoFolder() { ResetDataFolders(); }
    } folder;
    const DemoMarket market(options);
    ASSERT_GT(market.Write(folder.Path()), 0);
    LocalDataSource source;
    int checked = 0;
    for (const DemoSecurity& s : market.Securities()) {
        ASSERT_GT(s.days.size(), 2000u) << "ten years of day bars";
        // The expected bars come from the test's own grouping: weeks by their calendar Monday,
        // months by the date without its day, so 20261216 falls under 202612.
        const auto weeks = GroupBars(s.days, [](uint32_t d, uint32_t*) { return CalendarMonday(d); });
        const auto months = GroupBars(s.days, [](uint32_t d, uint32_t*) { return static_cast<int64_t>(d / 100); });
        for (auto [period, want] : {std::pair<int, const std::vector<BarRecord>*>{7, &weeks}, {8, &months}}) {
            std::vector<BarRecord> bars = s.days;
            BarPeriod p;
            p.type = period;
            const int n = AggregateBarsToPeriod(bars.data(), static_cast<int>(bars.size()), p);
            ExpectSameBars(*want, bars.data(), n, s.name + " period " + std::to_string(period));
            // Aggregating bars that are already weeks or months must leave them alone; the
            // comparison after it checks the contents, not just the number.
            EXPECT_EQ(n, AggregateBarsToPeriod(bars.data(), n, p)) << "again: nothing changes";
            ExpectSameBars(*want, bars.data(), n, s.name + " again");
            // The demo's own week and month files hold the same bars.
            const BarBlock stored = StoredBars(source, s.key, kDataDayBars, period == 7 ? 7 : 30);
            ExpectSameBars(*want, stored.data(), static_cast<int>(stored.size()), s.name + " file");
        }
        if (s.minutes.empty())
            continue;
        ASSERT_EQ(s.minutes.size(), 22u * 48u);
        // Pairs of period type and length in minutes, each a multiple of the five-minute bars it
        // is built from.
        for (auto [type, m] : {std::pair{3, 15}, {4, 30}, {5, 60}, {10, 180}}) {
            // A plain copy for the lambda, because a structured binding cannot be captured before
            // C++20.
            const int minutes = m;
            const auto want =
                GroupBars(s.minutes, [minutes](uint32_t d, uint32_t* stamp) { return TradingMinuteLabel(d, stamp, minutes); });
            std::vector<BarRecord> bars = s.minutes;
            BarPeriod p;
            p.type = type;
            const int n = AggregateBarsToPeriod(bars.data(), static_cast<int>(bars.size()), p);
            ExpectSameBars(want, bars.data(), n, s.name + " minutes " + std::to_string(m));
            EXPECT_EQ(n, AggregateBarsToPeriod(bars.data(), n, p));
        }
        ++checked;
    }
    // Makes sure that more than three securities got as far as the minute checks, which the
    // continue above would otherwise skip silently.
    EXPECT_GT(checked, 3);
}

namespace {

// The default formula trees come with the demo market; a second run leaves them as the first
// wrote them, and a tree file the user changed stays his.
TEST(DemoMarket, WritesTheDefaultFormulaTreesOnce)
{
    TempFolder folder;
    ASSERT_GT(DemoMarket(SmallMarket(7)).Write(folder.Path()), 0);
    // A snapshot of names and bytes after the first run, which the second run is compared with.
    const auto first = folder.Files();
    for (const char* name : {"Setting\\技术指标.exp", "Setting\\交易系统.exp", "Setting\\条件选股.exp", "Setting\\五彩Ｋ线.exp"}) {
        ASSERT_TRUE(first.count(name)) << name;
        EXPECT_EQ(0, first.at(name).compare(0, 28, "!@#$%^&*()QWAZXSDDCFVGH-1970")) << name << ": a container";
    }
    const std::string changed = folder.Path() + "Setting\\条件选股.exp";
    // CREATE_ALWAYS empties the existing file, so its content afterwards is just the four bytes
    // written.
    HANDLE file = ::CreateFileA(changed.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, "mine", 4, &written, nullptr);
    ::CloseHandle(file);
    // The second run must still succeed as a whole although the tree files are already there.
    ASSERT_GT(DemoMarket(SmallMarket(7)).Write(folder.Path()), 0);
    const auto second = folder.Files();
    for (const char* name : {"Setting\\技术指标.exp", "Setting\\交易系统.exp", "Setting\\五彩Ｋ线.exp"})
        EXPECT_TRUE(second.at(name) == first.at(name)) << name;
    // The changed file keeps its four bytes even though they are no valid container: being there
    // is enough for it to be kept.
    EXPECT_EQ("mine", second.at("Setting\\条件选股.exp"));
}

}  // namespace
