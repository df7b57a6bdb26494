/*
 * Tests the file in which an IntradayStore keeps a market's minute data for one day: a 16-byte
 * header, one 318-byte entry per stock, then the data blocks. A test typically registers a market,
 * builds its index, writes blocks, and reads them back through the store or looks at the file's
 * bytes. Stores and registered markets outlive a single call, so stores are freed before their
 * market is replaced and before a test overwrites the file. Two tests also break off a rebuild or
 * a write at each step in turn, through failure hooks that stay set until they are cleared.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <gtest/gtest.h>
#include "StoreFixture.h"
#include "datastore/IntradayStore.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"

namespace {

// The tests rely only on kDate and kDate + 1 being different days.
constexpr int kDate = 20261216;
// The stocks in slots 0 and 1 of every list made by Codes. Their keys carry 0x1101, while the
// market itself is registered as 0x1100.
const StockKey kFirst = MakeKey(0x1101, "600000"), kSecond = MakeKey(0x1101, "600001");

class IntradayStoreTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT has left a test early, so a hook set by StopAt cannot reach
    // the next test. The body runs before folders_ is destroyed, so the stores are freed while the
    // folders object still exists.
    ~IntradayStoreTest() override
    {
        StopAt(-1);
        FreeIntradayStores();
        RemoveMarketInfo(0x1100);
    }
    // Market 0x1100 with the codes (an empty code leaves an empty slot), registered.
    MarketInfo* Market(const std::vector<std::string>& codes, int date = kDate)
    {
        // Stores go first, then the market they were built for. Because of this, a second call
        // within a test also acts as a program restart: the next index build has to open the file
        // again.
        FreeIntradayStores();
        RemoveMarketInfo(0x1100);
        auto* market = new MarketInfo(0x1100);
        market->block.type = 0x1100;
        market->block.tradingDate = date;
        market->ResizeStocks(static_cast<int>(codes.size()));
        for (size_t i = 0; i < codes.size(); ++i) {
            // Skipping leaves the slot's key as ResizeStocks made it and the slot out of the
            // index, but the slot still counts, so later stocks keep their positions.
            if (codes[i].empty())
                continue;
            StockEntry* entry = market->GetStock(static_cast<int>(i));
            entry->key = MakeKey(0x1101, codes[i].c_str());
            market->IndexStock(codes[i].c_str(), "", "", static_cast<int16_t>(i));
        }
        RegisterMarketInfo(market);
        return market;
    }
    // Slot i holds the code 600000 + i, which lets tests work out a stock's slot, and so its place
    // in the file, from its code.
    static std::vector<std::string> Codes(int n)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < n; ++i)
            codes.push_back(Digits(600000 + i));
        return codes;
    }
    // The buffer has room for seven digits and the terminating zero, and wsprintfA does not check
    // it, so value must stay below 10000000.
    static std::string Digits(int value)
    {
        char text[8];
        wsprintfA(text, "%06d", value);
        return text;
    }
    // The file is named after the market type in decimal: 0x1100 is 4352.
    std::string FenPath() const { return folders_.Program() + "FenshiDat\\4352.fen"; }
    // A data block of 241 minutes, of which minutes are filled.
    static std::vector<uint8_t> Block(int minutes, uint8_t fill)
    {
        // The vector always has the full size for 241 minutes, with zeros behind the filled part.
        // With 0 minutes only the tick head is filled; more than 241 would write past the vector.
        std::vector<uint8_t> block(kTickHeadSize + 241 * kMinuteRecordSize, 0);
        std::memset(block.data(), fill, kTickHeadSize + minutes * kMinuteRecordSize);
        return block;
    }
    static int WriteMinutes(MarketInfo* market, const StockKey& key, int minutes, uint8_t fill)
    {
        const std::vector<uint8_t> block = Block(minutes, fill);
        // Two lengths go in: the bytes in use and the room to reserve. With 2 minutes the used
        // length is the head plus 2 records, while the room is still that of 241.
        return GetIntradayStore(market)->WriteDataBlock(key, block.data(), kTickHeadSize + minutes * kMinuteRecordSize,
                                                        static_cast<int>(block.size()));
    }
    // Returns -1 when there is no data, which differs from a block holding 0 minutes. firstByte is
    // set only when there is at least one minute, so check the count before relying on it.
    static int MinutesOf(const StockKey& key, uint8_t* firstByte = nullptr)
    {
        std::vector<uint8_t> block;
        int count = 0;
        const uint8_t* minutes = ReadMinuteData(key, block, count);
        if (minutes != nullptr && firstByte != nullptr && count > 0)
            *firstByte = minutes[0];
        return minutes ? count : -1;
    }

    // A market of three stocks whose first two have blocks, in that order in the file (2
    // minutes of 0x41, 3 of 0x42); the file's bytes, its store closed.
    std::string TwoBlocks(MarketInfo*& market)
    {
        market = Market(Codes(3));
        // These are EXPECT checks because the ASSERT macros return without a value and so cannot
        // be used in a function that returns a string.
        EXPECT_EQ(1, BuildMarketCodeIndex(market, false));
        EXPECT_EQ(1, WriteMinutes(market, kFirst, 2, 0x41));
        EXPECT_EQ(1, WriteMinutes(market, kSecond, 3, 0x42));
        FreeIntradayStores();
        return ReadFileBytes(FenPath());
    }

    // The write steps of the store, in place and aside, counted together from 0: the one
    // numbered stop fails as though the process had stopped there (-1: none).
    static void StopAt(int stop)
    {
        if (stop < 0) {
            IntradayStore::SetFailureHook(nullptr);
            FileWriteAside::SetFailureHook(nullptr);
            return;
        }
        // Both hooks are copies of one lambda, and the shared pointer makes them count on the same
        // number. With stop 2, calls 0 and 1 pass and the third fails, whichever of the two
        // classes makes it.
        auto step = std::make_shared<int>(0);
        const auto hook = [step, stop](int) { return (*step)++ == stop; };
        IntradayStore::SetFailureHook(hook);
        FileWriteAside::SetFailureHook(hook);
    }
    // What a fresh reader of the file finds of the stock: its valid block, then its record.
    static std::string StoredState(MarketInfo* market, const StockKey& key)
    {
        // Freeing first makes the index build read the file and not what an open store still
        // holds. Hooks must be off by now, or the steps of this build could fail too.
        FreeIntradayStores();
        if (BuildMarketCodeIndex(market, false) != 1)
            return "no index";
        // The two error texts differ from any block and record joined by a bar, so a file that can
        // no longer be read matches neither the old nor the new state. A missing block gives an
        // empty part before the bar.
        IntradayStore* store = GetIntradayStore(market);
        uint8_t record[kFenRecordSize] = {};
        const std::vector<uint8_t> block = store->ReadDataBlock(key, nullptr, 0);
        if (store->ReadRecord(key, record, sizeof(record)) != 1)
            return "no record";
        return std::string(block.begin(), block.end()) + "|" +
               std::string(reinterpret_cast<const char*>(record), sizeof(record));
    }

    StoreFolders folders_;
};

TEST_F(IntradayStoreTest, ThreeStocksMakeA970ByteFile)
{
    MarketInfo* market = Market(Codes(3));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, true));
    const std::string bytes = ReadFileBytes(FenPath());
    // 16 + 3 * 318 = 970: with no block written yet, the file ends after its last entry.
    ASSERT_EQ(970u, bytes.size());
    FenHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    EXPECT_EQ(kFenMarker, header.marker);
    EXPECT_EQ(kDate, header.tradingDate);
    EXPECT_EQ(4000, header.version);
    EXPECT_EQ(3, header.count);
    for (int i = 0; i < 3; ++i) {
        const StockKey key = MakeKey(0x1101, Digits(600000 + i).c_str());
        EXPECT_EQ(0, std::memcmp(bytes.data() + 16 + 318 * i, &key, 8)) << i;
        int32_t recordOffset = 0;
        // An entry is the 8-byte key followed by the record, whose second word holds the file
        // offset of the record itself: 24, 342 and 660 for the three stocks.
        std::memcpy(&recordOffset, bytes.data() + 16 + 318 * i + 8 + 4, 4);
        EXPECT_EQ(16 + 318 * i + 8, recordOffset);
    }
    int count = 0;
    EXPECT_EQ(3u * 318, GetIntradayStore(market)->ReadAllEntries(count).size());
    EXPECT_EQ(3, count);
}

TEST_F(IntradayStoreTest, TheDayIsKeptAcrossRestartsAndLogins)
{
    const StockKey key = MakeKey(0x1101, "600001");
    MarketInfo* market = Market(Codes(3));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    ASSERT_EQ(1, WriteMinutes(market, key, 2, 0x41));
    EXPECT_EQ(2, MinutesOf(key));
    // More minutes later in the day: written in place.
    const uint64_t length = ReadFileBytes(FenPath()).size();
    // The first write already reserved room for 241 minutes, so going from 2 to 5 must not change
    // the file length taken just before.
    ASSERT_EQ(1, WriteMinutes(market, key, 5, 0x42));
    uint8_t first = 0;
    EXPECT_EQ(5, MinutesOf(key, &first));
    EXPECT_EQ(0x42, first);
    EXPECT_EQ(length, ReadFileBytes(FenPath()).size());

    // A second login rebuilds with the same list; a restart opens the file anew.
    ASSERT_EQ(1, BuildMarketCodeIndex(market, true));
    EXPECT_EQ(5, MinutesOf(key));
    // Same codes and same date on a new market object: the day survives because the file's
    // contents match, not because of anything kept in memory.
    market = Market(Codes(3));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, true));
    EXPECT_EQ(5, MinutesOf(key));
    // A new day or another list starts afresh.
    market = Market(Codes(3), kDate + 1);
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    EXPECT_EQ(-1, MinutesOf(key));
    // Back to the bare header and entries, so the old day's block is gone from the file and not
    // merely hidden.
    EXPECT_EQ(970u, ReadFileBytes(FenPath()).size());
    ASSERT_EQ(1, WriteMinutes(market, key, 1, 0x43));
    // Only the third code differs; the date, the count and the stock asked for are the same. The
    // day must therefore be judged by the whole list of keys, and the minute written just before
    // must not show up.
    market = Market({"600000", "600001", "600005"}, kDate + 1);
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    EXPECT_EQ(-1, MinutesOf(key));
}

TEST_F(IntradayStoreTest, ListsBeyondTheEntryLimitKeepTheirDay)
{
    const StockKey key = MakeKey(0x1101, Digits(600007).c_str());
    MarketInfo* market = Market(Codes(12000));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, true));
    const std::string bytes = ReadFileBytes(FenPath());
    // The file takes 10000 entries at most, so the last 2000 of the 12000 stocks get none.
    ASSERT_EQ(16u + 10000u * 318, bytes.size());
    FenHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    EXPECT_EQ(10000, header.count);
    ASSERT_EQ(1, WriteMinutes(market, key, 3, 0x44));
    // The file's count is 10000 and the market's is 12000. If the two were compared without
    // applying the limit, the list would look changed and each build would throw the day away.
    ASSERT_EQ(1, BuildMarketCodeIndex(market, true));
    EXPECT_EQ(3, MinutesOf(key));
    market = Market(Codes(12000));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    EXPECT_EQ(3, MinutesOf(key));
    // Stocks past the limit have no entry.
    EXPECT_EQ(nullptr, GetIntradayStore(market)->FindIndexEntry(MakeKey(0x1101, Digits(610500).c_str())));
}

TEST_F(IntradayStoreTest, EmptySlotsAndDuplicateCodes)
{
    MarketInfo* market = Market({"600000", "", "600000", "600002"});
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    const std::string bytes = ReadFileBytes(FenPath());
    ASSERT_EQ(16u + 4 * 318, bytes.size());  // the empty slot has a zero entry
    const std::string zeros(8, '\0');
    // The empty slot keeps its place, so entry i still belongs to slot i.
    EXPECT_EQ(zeros, bytes.substr(16 + 318, 8));
    const FenIndexEntry* entry = GetIntradayStore(market)->FindIndexEntry(MakeKey(0x1101, "600000"));
    ASSERT_NE(nullptr, entry);
    // 16 + 2 * 318 + 8 = 660 is the record of slot 2; slot 0 with the same code would give 24.
    EXPECT_EQ(16 + 2 * 318 + 8, entry->recordOffset);  // the later duplicate
    // A stock that is not in the stock tables has no entry, whatever the file holds.
    EXPECT_EQ(nullptr, GetIntradayStore(market)->FindIndexEntry(MakeKey(0x1101, "600001")));
}

TEST_F(IntradayStoreTest, BlockValuesAreBounded)
{
    const StockKey key = MakeKey(0x1101, "600000");
    MarketInfo* market = Market(Codes(2));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    IntradayStore* store = GetIntradayStore(market);
    std::vector<uint8_t> block = Block(3, 0x45);
    EXPECT_EQ(0, store->WriteDataBlock(key, block.data(), 600, 500));  // used past its block
    // Reserves room for 4 minutes and uses 3, which is the limit the next write runs into.
    ASSERT_EQ(1, store->WriteDataBlock(key, block.data(), kTickHeadSize + 3 * 36, kTickHeadSize + 4 * 36));
    block.resize(kTickHeadSize + 6 * 36);
    // The buffer is enlarged first, so it does hold the 5 minutes passed; the refusal comes from
    // the 4-minute room in the file. The 3 minutes stored before must remain.
    EXPECT_EQ(0, store->WriteDataBlock(key, block.data(), kTickHeadSize + 5 * 36, 0));  // past the room
    EXPECT_EQ(3, MinutesOf(key));
    // A record whose used length lies outside its block reads as no data.
    for (int32_t used : {431, kTickHeadSize + 5 * 36, -1}) {
        // Part offsets count from byte 16 of the record, so -4 would land on the used length at
        // byte 12, which a part write must not reach.
        EXPECT_EQ(0, store->WriteRecordPart(key, &used, -4, 4));  // not before the record part
        std::string bytes = ReadFileBytes(FenPath());
        // Header 16, key 8 and 12 into the record give byte 36, the used length of the first
        // stock. It is patched in the file because the store refuses such a value itself.
        std::memcpy(&bytes[16 + 8 + 12], &used, 4);
        FreeIntradayStores();
        WriteFileBytes(FenPath(), bytes.data(), bytes.size());
        ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
        EXPECT_EQ(-1, MinutesOf(key)) << used;
        // The earlier pointer belongs to a store that was freed above, so it has to be fetched
        // anew before the next round uses it.
        store = GetIntradayStore(market);
    }
    const int32_t state = 7;
    EXPECT_EQ(0, store->WriteRecordPart(key, &state, kFenRecordSize - 16, 4));  // past the record
    EXPECT_EQ(1, store->WriteRecordPart(key, &state, 0, 4));
}

// The same with the block first in the file: the next stock's block lies behind it, so only
// the block's own size stops the read.
TEST_F(IntradayStoreTest, AUsedLengthPastTheFirstBlockReadsAsNoData)
{
    MarketInfo* market = nullptr;
    std::string bytes = TwoBlocks(market);
    // One minute more than the block's 241, so a read that checked only against the end of the
    // file would return the first record's worth of the neighbouring block.
    PutValue<int32_t>(bytes.data(), 16 + 8 + 12, kTickHeadSize + 242 * kMinuteRecordSize);  // into the next block
    WriteFileBytes(FenPath(), bytes.data(), bytes.size());
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    EXPECT_EQ(-1, MinutesOf(kFirst));
    EXPECT_EQ(3, MinutesOf(kSecond));
}

// A stock record starts with a zero word. Files whose records hold the block size there, as
// earlier ones of this program do, read and grow alike, and never past a block.
TEST_F(IntradayStoreTest, TheFirstWordOfARecordIsZeroAndNotRead)
{
    MarketInfo* market = nullptr;
    const std::string written = TwoBlocks(market);
    const int32_t blockSize = kTickHeadSize + 241 * kMinuteRecordSize;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, ValueAt<int32_t>(written.data(), 16 + 318 * i + 8)) << i;
    // Only the two stocks with blocks get the size in their first word; the third has no block and
    // keeps its zero.
    const std::string older = [&] {
        std::string bytes = written;
        for (int i = 0; i < 2; ++i)
            PutValue<int32_t>(bytes.data(), 16 + 318 * i + 8, blockSize);
        return bytes;
    }();
    // Both files go through the same steps and must give the same results, which shows that the
    // first word has no influence.
    for (const std::string* file : {&written, &older}) {
        SCOPED_TRACE(file == &written ? "zero word" : "block size in the first word");
        WriteFileBytes(FenPath(), file->data(), file->size());
        ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
        EXPECT_EQ(blockSize, GetIntradayStore(market)->FindIndexEntry(kFirst)->blockSize);
        EXPECT_EQ(blockSize, GetIntradayStore(market)->FindIndexEntry(kSecond)->blockSize);
        uint8_t fill = 0;
        EXPECT_EQ(2, MinutesOf(kFirst, &fill));
        EXPECT_EQ(0x41, fill);
        EXPECT_EQ(3, MinutesOf(kSecond));
        // The buffer and both lengths agree on 242 minutes, so the write is refused because the
        // stock already has a block of 241.
        const std::vector<uint8_t> more(kTickHeadSize + 242 * kMinuteRecordSize, 0x43);
        EXPECT_EQ(0, GetIntradayStore(market)->WriteDataBlock(kFirst, more.data(), kTickHeadSize + 242 * kMinuteRecordSize,
                                                              static_cast<int>(more.size())));
        // The largest write that fits. The second stock still reading 3 minutes of 0x42 shows that
        // it stopped exactly at the block's end.
        ASSERT_EQ(1, WriteMinutes(market, kFirst, 241, 0x44));
        EXPECT_EQ(241, MinutesOf(kFirst, &fill));
        EXPECT_EQ(0x44, fill);
        EXPECT_EQ(3, MinutesOf(kSecond, &fill));
        EXPECT_EQ(0x42, fill);
        FreeIntradayStores();
        EXPECT_EQ(0, ValueAt<int32_t>(ReadFileBytes(FenPath()).data(), 16 + 8)) << "rewritten with its zero word";
    }
}

TEST_F(IntradayStoreTest, ARebuildStoppedAtAnyStepLeavesTheOldFile)
{
    const StockKey key = MakeKey(0x1101, "600001");
    MarketInfo* market = Market(Codes(3));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    ASSERT_EQ(1, WriteMinutes(market, key, 2, 0x41));
    FreeIntradayStores();
    const std::string old = ReadFileBytes(FenPath());
    int stop = 0;
    // The number of steps is not written down here: stop grows until a build gets through, which
    // means all steps were tried. The limit of 20 ends the loop if none ever does.
    for (;; ++stop) {
        ASSERT_LT(stop, 20);
        // The market is set up before the hook, so only steps of the build are counted.
        market = Market(Codes(4), kDate + 1);  // a new day: the file is rebuilt
        StopAt(stop);
        const int built = BuildMarketCodeIndex(market, false);
        StopAt(-1);
        FreeIntradayStores();
        if (built == 1)
            break;
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing the binary contents
        // of both files.
        EXPECT_TRUE(old == ReadFileBytes(FenPath())) << "stopped at " << stop;
        // Started again with the old list, the day is still there.
        market = Market(Codes(3));
        ASSERT_EQ(1, BuildMarketCodeIndex(market, false)) << stop;
        EXPECT_EQ(2, MinutesOf(key)) << stop;
        FreeIntradayStores();
    }
    // A build that succeeded at stop 0 would have called no hook, and the loop would have tested
    // nothing.
    EXPECT_GT(stop, 0);
    const std::string fresh = ReadFileBytes(FenPath());
    ASSERT_EQ(16u + 4 * 318, fresh.size());
    FenHeader header;
    std::memcpy(&header, fresh.data(), sizeof(header));
    EXPECT_EQ(kDate + 1, header.tradingDate);
    EXPECT_EQ(4, header.count);
    // The break left the new day's four-stock market registered, so this opens the rebuilt file
    // with the list it was made for.
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    EXPECT_EQ(-1, MinutesOf(key));
}

// Each write of a block or a record part, stopped at each of its steps: a fresh reader finds
// the stock as it was before the write or as the whole write left it.
TEST_F(IntradayStoreTest, ABlockWriteStoppedAtAnyStepReadsOldOrNew)
{
    using Write = std::function<int(IntradayStore*, const StockKey&)>;
    const auto block = [](int minutes, uint8_t fill, int used) -> Write {
        // Captures by value, since the returned function runs long after the parameters of block
        // are gone.
        return [=](IntradayStore* store, const StockKey& key) {
            const std::vector<uint8_t> bytes = Block(minutes, fill);
            return store->WriteDataBlock(key, bytes.data(), used, static_cast<int>(bytes.size()));
        };
    };
    // Each case must change what StoredState returns. The used length is given separately from the
    // fill, so that the tick head can be written alone, with 0 minutes.
    const struct {
        const char* name;
        int minutesBefore;  // -1: no block yet
        Write write;
    } cases[] = {
        {"first block", -1, block(2, 0x41, kTickHeadSize + 2 * kMinuteRecordSize)},
        {"more minutes", 2, block(5, 0x41, kTickHeadSize + 5 * kMinuteRecordSize)},
        {"tick head", 2, block(0, 0x47, kTickHeadSize)},
        {"record part", 2,
         [](IntradayStore* store, const StockKey& key) {
             const int32_t state[2] = {7, 8};
             return store->WriteRecordPart(key, state, 4, sizeof(state));
         }},
    };
    const StockKey key = MakeKey(0x1101, "600001");
    for (const auto& c : cases) {
        MarketInfo* market = Market(Codes(3));
        ASSERT_EQ(1, BuildMarketCodeIndex(market, false)) << c.name;
        if (c.minutesBefore >= 0)
            ASSERT_EQ(1, WriteMinutes(market, key, c.minutesBefore, 0x41)) << c.name;
        FreeIntradayStores();
        // The starting bytes are put back before each round, because a stopped write may already
        // have changed part of the file, and the next round must not build on that.
        const std::string before = ReadFileBytes(FenPath());
        const std::string old = StoredState(market, key);
        // The states are only collected here: what a complete write leaves is not known until the
        // loop reaches the round that gets through.
        std::vector<std::string> stopped;
        int stop = 0;
        for (;; ++stop) {
            ASSERT_LT(stop, 20) << c.name;
            FreeIntradayStores();
            WriteFileBytes(FenPath(), before.data(), before.size());
            ASSERT_EQ(1, BuildMarketCodeIndex(market, false)) << c.name;
            // Set after the index build, so that step 0 belongs to the write under test.
            StopAt(stop);
            const int written = c.write(GetIntradayStore(market), key);
            StopAt(-1);
            if (written == 1)
                break;
            stopped.push_back(StoredState(market, key));
        }
        EXPECT_GT(stop, 0) << c.name;
        const std::string fresh = StoredState(market, key);
        // If both states were equal, the comparison below would pass without proving anything.
        ASSERT_NE(old, fresh) << c.name;
        for (size_t s = 0; s < stopped.size(); ++s)
            EXPECT_TRUE(stopped[s] == old || stopped[s] == fresh) << c.name << " stopped at " << s;
    }
}

TEST_F(IntradayStoreTest, MutatedFilesReadNothingPastTheirEnd)
{
    const StockKey key = MakeKey(0x1101, "600001");
    MarketInfo* market = Market(Codes(4));
    ASSERT_EQ(1, BuildMarketCodeIndex(market, false));
    ASSERT_EQ(1, WriteMinutes(market, key, 4, 0x46));
    FreeIntradayStores();
    const std::string good = ReadFileBytes(FenPath());
    // With a fixed seed the engine gives the same numbers on every run, so a failing round can be
    // repeated.
    std::mt19937 random(105);
    for (int round = 0; round < 800; ++round) {
        std::string bytes = good;
        for (int e = 0, n = 1 + static_cast<int>(random() % 6); e < n; ++e)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        // About a quarter of the rounds also cut the file, to any length from 0 up to one byte
        // less than before.
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        WriteFileBytes(FenPath(), bytes.data(), bytes.size());
        // A store of its own for each round, without the registered market. It is destroyed at the
        // end of the round, before the file is written again.
        IntradayStore store;
        store.Open(FenPath().c_str(), false);
        std::vector<StockKey> keys;
        for (int i = 0; i < 4; ++i)
            keys.push_back(MakeKey(0x1101, Digits(600000 + i).c_str()));
        int count = 0;
        const std::vector<uint8_t> entries = store.ReadAllEntries(count);
        ASSERT_EQ(entries.size(), static_cast<size_t>(count) * 318);
        // The entries returned must lie within the file whatever count its header claims. A file
        // shorter than the header may yield none at all.
        ASSERT_LE(entries.size() + 16, bytes.size() < 16 ? 16 : bytes.size());
        const FenHeader expected{kFenMarker, kDate, kFenVersion, 0};
        // A damaged file may be refused here, which is a valid outcome. Only an accepted one has
        // to return either no block or one that holds at least the whole tick head.
        if (store.BuildIndex(expected, keys, false) == 1) {
            uint8_t record[kFenRecordSize];
            const std::vector<uint8_t> block = store.ReadDataBlock(key, record, sizeof(record));
            ASSERT_TRUE(block.empty() || block.size() >= static_cast<size_t>(kTickHeadSize));
        }
    }
}

}  // namespace
