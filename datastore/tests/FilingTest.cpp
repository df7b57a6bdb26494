/*
 * Builds answer packets byte by byte, passes them to the filing code and compares the bytes that
 * end up in the files under a temporary program folder. A packet is a 16-byte head followed by a
 * body, and most blocks in it are made by Pattern with a tag, so a block filed from the wrong
 * place or for the wrong stock shows as a mismatch. The fixture's stock tables decide which keys
 * can be filed, so they are set up before each test. Many tests check the opposite case: a packet
 * with a bad count, type or key must leave the files as they were.
 */
#include <bit>
#include "FilingFixture.h"
#include "datastore/HisDataBaseFile.h"
#include "shared/market/QuoteSize.h"
#include "datastore/ReceivedDataFiling.h"

namespace {

class FilingTest : public FilingFixture {
protected:
    // The tests use code 699999 as a stock that is missing from the tables, so it must not be
    // added here.
    void SetUp() override
    {
        Market(0x1100, 0x1101, {"600000", "600001", "1A0001"});
        Market(0x8100, 0x8100, {"USDJPY"});
    }
    // A 0x0201 item: key, common part (tag), 160 bytes, market part (tag + 100).
    static std::vector<uint8_t> QuoteItem(const StockKey& key, int tag)
    {
        std::vector<uint8_t> item;
        Append(item, key);
        const auto common = Pattern(24, tag);
        item.insert(item.end(), common.begin(), common.end());
        // Key 8, common part 24 and the skipped 160 bytes make 192. The 0xEE filler is in no
        // expected record, so a filing that took the market part from too early would fail the
        // comparison.
        item.resize(192, 0xEE);
        const auto part = Pattern(static_cast<size_t>(QuoteSizeOf(key.type)), tag + 100);
        item.insert(item.end(), part.begin(), part.end());
        return item;
    }
    static std::vector<uint8_t> QuoteList(uint16_t type, const std::vector<std::vector<uint8_t>>& items)
    {
        std::vector<uint8_t> body;
        // The count takes two bytes and the body is padded to four before the first item. Items
        // follow each other without gaps or lengths, so a reader can find the next one only from
        // the market type in the current key.
        Append<uint16_t>(body, static_cast<uint16_t>(items.size()));
        body.resize(4, 0);
        for (const auto& item : items)
            body.insert(body.end(), item.begin(), item.end());
        return Answer(type, StockKey{}, body);
    }
    // The bytes a stock's record must hold after QuoteItem with the same key and tag was filed:
    // the common part directly followed by the market part, without the key and the 160 bytes
    // between them.
    static std::vector<uint8_t> Filed(const StockKey& key, int tag)
    {
        std::vector<uint8_t> expected = Pattern(24, tag);
        const auto part = Pattern(static_cast<size_t>(QuoteSizeOf(key.type)), tag + 100);
        expected.insert(expected.end(), part.begin(), part.end());
        return expected;
    }
    // Cuts out of the stored record what Filed builds: the common part starts at 16, the market
    // part at 40, and its length depends on the key's type.
    static std::vector<uint8_t> RecordPart(const StockKey& key)
    {
        const auto record = Record(key);
        return std::vector<uint8_t>(record.begin() + 16, record.begin() + 40 + QuoteSizeOf(key.type));
    }
    // The quote files are named by the market word in decimal: 0x1100 is 4352 and 0x8100 is 33024.
    // Joining both lets one comparison cover the two markets.
    std::string FenFiles() const
    {
        return TempFolder::ReadBytes(folders_.Program() + "FenshiDat\\4352.fen") +
               TempFolder::ReadBytes(folders_.Program() + "FenshiDat\\33024.fen");
    }
    const StockKey a_ = MakeKey(0x1101, "600000");
    const StockKey b_ = MakeKey(0x1101, "600001");
    const StockKey fx_ = MakeKey(0x8100, "USDJPY");
};

TEST_F(FilingTest, QuoteListsStepByEachItemsOwnMarketPart)
{
    for (uint16_t type : {0x0201, 0x0203}) {
        SCOPED_TRACE(type);
        // The tags are 1, 2, 3 in the first pass and 3, 4, 5 in the second. Each stock thus gets
        // new bytes the second time, and records left by 0x0201 cannot satisfy the checks for
        // 0x0203.
        const int tag = type & 0xFF;
        // The item of a code not in the stock tables is skipped, the walk goes on.
        File(QuoteList(type, {QuoteItem(a_, tag), QuoteItem(MakeKey(0x1101, "699999"), 7), QuoteItem(fx_, tag + 1),
                              QuoteItem(b_, tag + 2)}));
        EXPECT_EQ(Filed(a_, tag), RecordPart(a_));
        EXPECT_EQ(Filed(fx_, tag + 1), RecordPart(fx_));
        // b_ is the last item, behind an unknown code and an item of another market. It is right
        // only if the walk stepped over both by their own sizes.
        EXPECT_EQ(Filed(b_, tag + 2), RecordPart(b_));
    }
}

TEST_F(FilingTest, PacketsThatClaimMoreThanTheyHoldChangeNothing)
{
    const std::string before = FenFiles();
    auto list = QuoteList(0x0201, {QuoteItem(a_, 1), QuoteItem(fx_, 2)});
    list.pop_back();  // the last item cut by one byte: the first is not filed either
    File(list);
    auto claims = QuoteList(0x0201, {QuoteItem(a_, 1)});
    // Offset 16 is the first body word, the item count. It now says two while the packet holds one
    // item, so even the complete item must not be filed.
    PutValue<uint16_t>(claims.data(), 16, 2);
    File(claims);
    EXPECT_EQ(before, FenFiles());

    auto ranking = Answer(0x0205, StockKey{0x1101, {}}, {5, 0, 10, 0, 3, 0, 0, 0});
    // Mask 5 has two bits set, so ten rows take 10 x 2 x 16 = 320 bytes after the 24 of head and
    // body start. The packet ends one byte short of these 344.
    ranking.resize(24 + 10 * 2 * 16 - 1);
    File(ranking);
    EXPECT_FALSE(TempFolder::Exists(MarketFolder(0x1100) + "OTHER\\1101.GEN3"));
}

TEST_F(FilingTest, MaskedQuotesFileStockKindsAndKeepTheFieldsNotSent)
{
    const StockKey index = MakeKey(0x1100, "1A0001");
    WriteQuote(a_, 10, 500);
    WriteQuote(index, 20, 600);
    // Both records are copied before filing, because the expectation below is the old record with
    // just the sent words changed.
    const std::vector<uint8_t> a0 = Record(a_), index0 = Record(index);
    // Masks: fields 1 and 3, extra 0; every item: key, two field words, one extra word.
    std::vector<uint8_t> items;
    for (const StockKey& key : {a_, index}) {
        Append(items, key);
        Append<int32_t>(items, 7001);
        Append<int32_t>(items, 7003);
        Append<int32_t>(items, 7100);
    }
    std::vector<uint8_t> body;
    // A set bit names a field by its position: 0x0A is bits 1 and 3, so 7001 belongs to field 1
    // and 7003 to field 3. The second mask does the same for the extra words, where bit 0 stands
    // for 7100.
    Append<uint32_t>(body, 0x0A);
    Append<uint32_t>(body, 0x01);
    // This word is the length of the items in bytes, not their number: two items of 8 + 3 x 4 = 20
    // bytes give 40.
    Append<uint32_t>(body, static_cast<uint32_t>(items.size()));
    body.insert(body.end(), items.begin(), items.end());
    File(Answer(0x0202, StockKey{}, body));

    std::vector<uint8_t> expected = a0;
    // Extra word 0 lands at the start of the common part, at 16. Field n lands at 40 + 4n in the
    // market part, so field 1 is at 44 and field 3 at 52.
    PutValue<int32_t>(expected.data(), 16, 7100);
    PutValue<int32_t>(expected.data(), 40 + 4, 7001);
    PutValue<int32_t>(expected.data(), 40 + 12, 7003);
    EXPECT_EQ(expected, Record(a_));
    EXPECT_EQ(index0, Record(index));  // an index is not filed
}

TEST_F(FilingTest, RankingFileHoldsItsHeadAndRowsOfTheMaskedColumns)
{
    const struct {
        int16_t mask, rows;
        // The size is 24 + rows x set mask bits x 16: mask 5 with 10 rows gives 24 + 320 = 344. An
        // empty mask, no rows or a negative mask must give no file, even though the packet carries
        // data.
        size_t size;  // 0: no file
    } cases[] = {{0x0005, 10, 344}, {0x0001, 1, 40}, {0x00FF, 2, 24 + 2 * 8 * 16}, {0, 10, 0}, {5, 0, 0}, {-1, 3, 0}};
    int number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(number);
        std::vector<uint8_t> body;
        Append(body, c.mask);
        Append(body, c.rows);
        Append<int16_t>(body, 0);
        // The fourth body word becomes the number in the file's extension. Each case has its own
        // number, so a file written by an earlier case cannot hide a missing one or break a check
        // that none exists.
        Append<int16_t>(body, static_cast<int16_t>(number));
        body.resize(8, 0);
        // std::popcount takes unsigned types only, hence the cast. For mask -1 it counts 16
        // columns, so that packet holds all the rows it claims and is turned down for its mask,
        // not its length.
        const size_t rows = c.rows > 0 ? static_cast<size_t>(c.rows) * std::popcount(static_cast<uint16_t>(c.mask)) * 16 : 0;
        const auto data = Pattern(rows + 40, number);  // more than the rows: only the rows are kept
        body.insert(body.end(), data.begin(), data.end());
        const auto packet = Answer(0x0205, StockKey{0x1101, {}}, body);
        File(packet);
        const std::string path = MarketFolder(0x1100) + "OTHER\\1101.GEN" + std::to_string(number);
        if (c.size == 0) {
            EXPECT_FALSE(TempFolder::Exists(path));
        } else {
            // The file starts with the packet's own 16-byte head and the 8 bytes after it, then
            // the rows. The 40 surplus bytes must not be in it.
            EXPECT_EQ(std::string(packet.begin(), packet.begin() + c.size), TempFolder::ReadBytes(path));
        }
        ++number;
    }
}

TEST_F(FilingTest, FinanceStatementsReplaceTheFile)
{
    const std::string path = StockFile(a_, kDataFinance);
    // The counts go down so that records left over from a longer file would show. With 0 the file
    // must still exist, but be empty.
    for (uint16_t count : {3, 1, 0}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> body;
        Append(body, count);
        body.resize(4, 0);
        const auto records = Pattern(count * 160u, count);
        body.insert(body.end(), records.begin(), records.end());
        File(Answer(0x0802, a_, body));
        EXPECT_EQ(std::string(records.begin(), records.end()), TempFolder::ReadBytes(path));
        EXPECT_TRUE(TempFolder::Exists(path));
    }
    // A count past the bytes received leaves the file.
    TempFolder::WriteBytes(path, "kept");
    // The body claims two records of 160 bytes and ends right after its count word.
    File(Answer(0x0802, a_, {2, 0, 0, 0}));
    EXPECT_EQ("kept", TempFolder::ReadBytes(path));
}

// For the trading date an answer replaces the stored records only when it brings more of them: 5
// are stored, 4 change nothing, 6 replace them. An earlier day takes whatever comes, so there 1
// record replaces 2.
TEST_F(FilingTest, TodaysDayHistoryOnlyGrows)
{
    // Body layout: four zero bytes, the day, the count, then records of 96 bytes.
    const auto answer = [&](int32_t day, int32_t count, int tag) {
        std::vector<uint8_t> body(4, 0);
        Append(body, day);
        Append(body, count);
        const auto records = Pattern(static_cast<size_t>(count) * 96, tag);
        body.insert(body.end(), records.begin(), records.end());
        return Answer(0x0602, a_, body);
    };
    // Reads a day as a whole, since skip -1 with wanted 0 applies no limit. A failed read gives an
    // empty vector, which no expectation here accepts.
    const auto stored = [&](int32_t day) {
        std::vector<uint8_t> records;
        CHisDataBaseFile file(StockFile(a_, kDataDayHistory).c_str(), kHisDayBaseType, CHisDataBaseFile::Access::ReadOnly);
        if (!file.Load() || !file.ReadBlock(&records, nullptr, day, -1, 0, kFixtureDate))
            records.clear();
        return records;
    };
    File(answer(0, 5, 1));  // 0: the trading date
    EXPECT_EQ(Pattern(5 * 96, 1), stored(kFixtureDate));
    const std::string before = TempFolder::ReadBytes(StockFile(a_, kDataDayHistory));
    File(answer(kFixtureDate, 4, 2));
    EXPECT_EQ(before, TempFolder::ReadBytes(StockFile(a_, kDataDayHistory)));
    File(answer(kFixtureDate, 6, 3));
    EXPECT_EQ(Pattern(6 * 96, 3), stored(kFixtureDate));
    File(answer(kFixtureDate - 1, 2, 4));  // an earlier day is always written
    File(answer(kFixtureDate - 1, 1, 5));
    EXPECT_EQ(Pattern(96, 5), stored(kFixtureDate - 1));
}

TEST_F(FilingTest, TicksAndTrendsGoToTheirHistoryFiles)
{
    const auto read = [&](int16_t kind, int32_t type, int32_t day, std::vector<uint8_t>* entry = nullptr) {
        std::vector<uint8_t> records;
        // A trend entry is 140 bytes, the 16-byte directory entry plus the 124-byte head stored
        // with the day. The buffer must have the full size because ReadBlock gets no length for
        // it.
        std::vector<uint8_t> e(type == kHisTrendType ? 140 : 16, 0);
        CHisDataBaseFile file(StockFile(a_, kind).c_str(), type, CHisDataBaseFile::Access::ReadOnly);
        if (!file.Load() || !file.ReadBlock(&records, e.data(), day, -1, 0, kFixtureDate))
            records.clear();
        if (entry)
            *entry = e;
        return records;
    };
    std::vector<uint8_t> ticks;
    Append<uint16_t>(ticks, 3);
    ticks.resize(4, 0);
    const auto t = Pattern(3 * 24, 9);
    ticks.insert(ticks.end(), t.begin(), t.end());
    File(Answer(0x0601, a_, ticks));
    EXPECT_EQ(t, read(kDataTicks, kHisTickType, kFixtureDate));

    // 0x0305: the quote parts, then the ticks.
    std::vector<uint8_t> quote = Pattern(136, 40);
    Append<uint16_t>(quote, 2);
    quote.resize(140, 0);
    const auto t2 = Pattern(2 * 24, 50);
    quote.insert(quote.end(), t2.begin(), t2.end());
    File(Answer(0x0305, a_, quote));
    // Two ticks replace the three filed just before under the same day, so a shorter answer wins
    // here, unlike in the day history.
    EXPECT_EQ(t2, read(kDataTicks, kHisTickType, kFixtureDate));
    EXPECT_EQ(std::vector<uint8_t>(quote.begin(), quote.begin() + 24 + 112), RecordPart(a_));

    // Trend: the 124-byte head (its first word the day) kept with the day.
    std::vector<uint8_t> trend(124, 0);
    PutValue<int32_t>(trend.data(), 0, kFixtureDate - 3);
    // A marker in the middle of the head, to prove that the head is kept whole and not just its
    // day and count.
    trend[50] = 0x77;
    PutValue<uint16_t>(trend.data(), 120, 2);  // +136, the head's last word
    const auto minutes = Pattern(40, 60);
    trend.insert(trend.end(), minutes.begin(), minutes.end());
    File(Answer(0x0309, a_, trend));
    std::vector<uint8_t> entry;
    EXPECT_EQ(minutes, read(kDataTrendHistory, kHisTrendType, kFixtureDate - 3, &entry));
    EXPECT_EQ(std::vector<uint8_t>(trend.begin(), trend.begin() + 124), std::vector<uint8_t>(entry.begin() + 16, entry.end()));
}

TEST_F(FilingTest, UnknownTypesStocksAndMarketWordZeroChangeNothing)
{
    // Taken as a whole, the snapshot also catches a file created in an unexpected place.
    const auto snapshot = [&] { return folders_.Files(); };
    std::vector<uint8_t> body;
    Append<uint16_t>(body, 1);
    body.resize(4 + 160, 1);
    const auto before = snapshot();
    // The body is a complete finance answer with one record, so the key alone is the reason to
    // refuse it here. The calls after it change one thing at a time: an unlisted code, an unknown
    // type, an empty key, and a zero market word inside a quote item.
    File(Answer(0x0802, StockKey{0, {'6', '0', '0', '0', '0', '0'}}, body));
    File(Answer(0x0802, MakeKey(0x1101, "699999"), body));
    File(Answer(0x0899, a_, body));
    File(Answer(0x0601, StockKey{}, body));
    File(QuoteList(0x0201, {QuoteItem(StockKey{0, {'6', '0', '0', '0', '0', '0'}}, 3)}));
    EXPECT_EQ(before, snapshot());
}

TEST_F(FilingTest, AWindowlessSourceFilesUnderTheDataRoot)
{
    ResetDataFolders();  // as before any source with a window was made
    LocalDataSource windowless;
    std::vector<uint8_t> body;
    Append<uint16_t>(body, 1);
    body.resize(4 + 160, 0x42);
    const auto finance = Answer(0x0802, a_, body);
    windowless.WriteReceivedData(finance.data(), static_cast<int>(finance.size()), 0);
    const auto mass = MassAnswer({MassRecord(a_, 1)});
    windowless.WriteReceivedData(mass.data(), static_cast<int>(mass.size()), 0);
    EXPECT_EQ(std::string(160, 0x42), TempFolder::ReadBytes(StockFile(a_, kDataFinance)));
    // Position 0 means that the path begins with the data root, so the check fails if the folder
    // falls back to another place.
    EXPECT_EQ(0u, StockFile(a_, kDataFinance).find(folders_.Data()));
    EXPECT_TRUE(TempFolder::Exists(MassFile(0x1100)));
}

TEST_F(FilingTest, InformationFilesAreFiledByTheirTypesOnly)
{
    const auto before = folders_.Files();
    // The low byte of the type serves as the body length, so the bodies are one to eight bytes
    // long.
    for (uint16_t type : {0x0506, 0x0A07, 0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x0A08})
        File(Answer(type, a_, std::vector<uint8_t>(type & 0xFF, 0x41)));  // each too short to store
    EXPECT_EQ(before, folders_.Files());
    // Packet layout: the type at 0, the file name at 224, the content length at 416 and the
    // content from 420. The zero fill also ends the name, as only its five letters are copied in.
    std::vector<uint8_t> file(420, 0);
    PutValue<uint16_t>(file.data(), 0, 0x0505);
    std::memcpy(file.data() + 224, "f.ini", 5);
    PutValue<int32_t>(file.data(), 416, 2);
    file.push_back('o');
    file.push_back('k');
    File(file);
    EXPECT_EQ("ok", ReadFileBytes(folders_.Program() + "Setting\\f.ini"));
    // The same packet with another type word must not reach the Setting folder. The new name keeps
    // the file stored before from hiding the result.
    PutValue<uint16_t>(file.data(), 0, 0x0506);
    std::memcpy(file.data() + 224, "g.ini", 5);
    File(file);
    EXPECT_FALSE(TempFolder::Exists(folders_.Program() + "Setting\\g.ini"));
}

}  // namespace
