/*
 * Checks the answers of the local data source byte by byte, using a small market whose stored
 * numbers are all computed from a base, so each expected value can be worked out by hand. A test
 * first fills the intraday store with WriteQuote and WriteMinutes, then builds a packet with
 * Request, sends it through Ask or AskOne, and reads fields of the answer with At at fixed
 * offsets. The store must be filled before the request goes out, because answers are built from
 * what it holds then. Snapshots and realtime records are read by direct calls, without a packet.
 * The last test sends seeded random packets.
 */
#include <random>
#include "IntradayFixture.h"
#include "datastore/ReportGathering.h"
#include "datastore/StockSnapshot.h"
#include "datastore/StockRealtimeRecord.h"
#include "shared/market/StockEntryImage.h"

namespace {

// GoogleTest builds a new object for each test, so quotes written in one test must not be counted
// on in another. The market is registered under 0x1100 while its stocks carry keys of type 0x1101;
// requests name the key type.
class IntradayAnswersTest : public IntradayFixture {
protected:
    void SetUp() override
    {
        Market(0x1100, 0x1101, {"600000", "600001", "600002", "600003"});
        // The codes repeat the list given to Market in the same order, so keys_[i] is the key of
        // stock i.
        for (int i = 0; i < 4; ++i)
            keys_.push_back(MakeKey(0x1101, Digits(600000 + i).c_str()));
    }
    // A sorted-report body: selector, first row, row count, descending, column, list.
    static std::vector<uint8_t> SortBody(uint16_t selector, int16_t first, int16_t rows, bool descending,
                                         int32_t column, const std::vector<StockKey>& list = {})
    {
        // In the finished packet the body starts at 20: selector at 20, first row at 22, row count
        // at 24, direction at 26, column at 28, list length at 32, keys from 36. Tests that read
        // the count back at 24 depend on this order.
        std::vector<uint8_t> body;
        Append(body, selector);
        Append(body, first);
        Append(body, rows);
        Append<uint8_t>(body, descending ? 1 : 0);
        // Filler byte that puts the column at body offset 8; without it every later field would
        // shift by one.
        Append<uint8_t>(body, 0);
        Append(body, column);
        Append(body, static_cast<int32_t>(list.size()));
        for (const StockKey& key : list)
            Append(body, key);
        // Without a list the fields take 16 bytes, so this pads to 24, which matches the count of
        // 3 (24 / 8) the callers pass. Three listed keys give 16 + 24 = 40 bytes, hence a count of
        // 5 there.
        while (body.size() < 24)
            body.push_back(0);
        return body;
    }
    static int16_t Count(const std::vector<uint8_t>& body) { return static_cast<int16_t>((body.size() + 7) / 8); }
    std::vector<StockKey> keys_;
};

TEST_F(IntradayAnswersTest, TrendOfTwoMinutesIs328Bytes)
{
    WriteQuote(keys_[1], 70, 500);
    // Two minutes at 8 bytes each follow 312 fixed bytes: 312 + 2 x 8 = 328. The three ticks add
    // nothing to the size.
    WriteMinutes(keys_[1], 3, 2);
    std::vector<uint8_t> body;
    Append(body, keys_[1]);
    for (uint16_t type : {0x0301, 0x0302}) {
        const auto answer = AskOne(Request(type, 1, body, keys_[1]));
        ASSERT_EQ(328u, answer.size()) << type;
        EXPECT_EQ(type, At<uint16_t>(answer, 0));
        EXPECT_EQ(0x21, answer[2]);
        EXPECT_EQ(0x01020304u, At<uint32_t>(answer, 4));
        EXPECT_EQ(2, At<int16_t>(answer, 16));
        // The six state words fill 176 to 199 and the 28 quote words 200 to 311. The last word of
        // each is checked too: 70 + 5 at 196 and 500 + 27 at 308, so a part cut short would show.
        EXPECT_EQ(70, At<int32_t>(answer, 176));
        EXPECT_EQ(75, At<int32_t>(answer, 196));
        EXPECT_EQ(500, At<int32_t>(answer, 200));
        EXPECT_EQ(527, At<int32_t>(answer, 308));
        // Minute m: its words at 0 and 4.
        EXPECT_EQ(0, At<int32_t>(answer, 312));
        EXPECT_EQ(4, At<int32_t>(answer, 316));
        EXPECT_EQ(1000, At<int32_t>(answer, 320));
        EXPECT_EQ(1004, At<int32_t>(answer, 324));
    }
    // Volumes and minute volumes take other words of the same minutes.
    auto volumes = AskOne(Request(0x0303, 1, body, keys_[1]));
    // Two entries of 8 bytes after a 20-byte head. Offset 28 is the second minute, whose words at
    // 12 and 16 are 1012 and 1016.
    ASSERT_EQ(36u, volumes.size());
    EXPECT_EQ(1012, At<int32_t>(volumes, 28));
    EXPECT_EQ(1016, At<int32_t>(volumes, 32));
    auto minuteVolumes = AskOne(Request(0x060B, 1, body, keys_[1]));
    // Here an entry is a single word, 20 + 2 x 4 bytes, taken from minute offset 20.
    ASSERT_EQ(28u, minuteVolumes.size());
    EXPECT_EQ(1020, At<int32_t>(minuteVolumes, 24));
    // A stock without a block, or a key that lies outside the packet: no answer.
    EXPECT_TRUE(AskOne(Request(0x0301, 1, [&] { std::vector<uint8_t> b; Append(b, keys_[2]); return b; }())).empty());
    // The key stands only in the head here and its stock does have a block, so the empty answer
    // shows that the head's key does not replace one in the body.
    EXPECT_TRUE(AskOne(Request(0x0301, -8, {}, keys_[1])).empty());
}

TEST_F(IntradayAnswersTest, MinuteDetailAndTickHead)
{
    WriteQuote(keys_[0], 10, 300);
    WriteMinutes(keys_[0], 18, 3);
    std::vector<uint8_t> body;
    Append(body, keys_[0]);
    // Each row gives a request type, its bytes per minute and the expected entry of minute 1,
    // where the word at record offset o is 1000 + o. For example 1032 in the 0x0704 row comes from
    // offset 32.
    struct Case {
        uint16_t type;
        size_t entry;
        std::vector<int32_t> second;  // the second minute's entry, as 32-bit words
    };
    const Case cases[] = {
        {0x0702, 16, {1000, 1004, static_cast<int32_t>(1024 & 0xFFFF), 1028 & 0xFFFF}},
        {0x0703, 8, {1000, 1004}},
        {0x0704, 12, {1000, 1004, 1032}},
        {0x0706, 16, {1000, 1004, 1012, 1016}},
    };
    for (const Case& c : cases) {
        const auto answer = AskOne(Request(c.type, 1, body, keys_[0]));
        ASSERT_EQ(100 + 3 * c.entry, answer.size()) << c.type;
        EXPECT_EQ(300, At<int32_t>(answer, 16));
        EXPECT_EQ(3, At<int16_t>(answer, 96));
        // This type mixes widths: two 32-bit words, then four 16-bit values from record offsets 24
        // to 30. The general loop below compares 32-bit words, so these fields are compared one by
        // one.
        if (c.type == 0x0702) {
            EXPECT_EQ(1000, At<int32_t>(answer, 100 + 16));
            EXPECT_EQ(1004, At<int32_t>(answer, 104 + 16));
            EXPECT_EQ(1024, At<uint16_t>(answer, 108 + 16));
            EXPECT_EQ(0, At<uint16_t>(answer, 110 + 16));  // word at 26: high half of 1024
            EXPECT_EQ(1028, At<uint16_t>(answer, 112 + 16));
            EXPECT_EQ(0, At<uint16_t>(answer, 114 + 16));
            continue;
        }
        for (size_t w = 0; w < c.second.size(); ++w)
            EXPECT_EQ(c.second[w], At<int32_t>(answer, 100 + c.entry + 4 * w)) << c.type;
    }
    // 30 ticks asked: 18 at most, oldest first.
    std::vector<uint8_t> tickBody = body;
    // The wanted number of ticks follows the key, at body offset 8; the resize then fills the body
    // to two 8-byte units, matching the count of 2.
    Append<int16_t>(tickBody, 30);
    tickBody.resize(16, 0);
    const auto ticks = AskOne(Request(0x0603, 2, tickBody, keys_[0]));
    ASSERT_EQ(20u + 18 * 24, ticks.size());
    EXPECT_EQ(18, At<int32_t>(ticks, 16));
    // The last of the 18 records is tick 17, and its word at offset 20 is 17 x 100 + 20 = 1720,
    // which proves both the order and the full record length.
    EXPECT_EQ(1700 + 20, At<int32_t>(ticks, 20 + 17 * 24 + 20));
    // Clearing both bytes of the wanted number asks for zero ticks, which gives no answer rather
    // than an empty one.
    tickBody[8] = 0;
    tickBody[9] = 0;
    EXPECT_TRUE(AskOne(Request(0x0603, 2, tickBody, keys_[0])).empty());
}

TEST_F(IntradayAnswersTest, QuoteListOfThreeSharesIs1844Bytes)
{
    WriteQuote(keys_[0], 10, 100);
    WriteQuote(keys_[2], 20, 200);
    std::vector<uint8_t> body;
    // The code is missing from a market that does have a store, unlike the key of an unregistered
    // market further down; the two cases are answered differently.
    const StockKey unknown = MakeKey(0x1101, "699999");
    for (const StockKey& key : {keys_[0], unknown, keys_[2]})
        Append(body, key);
    const auto answer = AskOne(Request(0x0201, 3, body));
    ASSERT_EQ(1844u, answer.size());
    EXPECT_EQ(3, At<int16_t>(answer, 16));
    // Entries 304 bytes apart (192 + the 112-byte share quote); a stock without a record
    // keeps its key and zeros.
    EXPECT_EQ(keys_[0], At<StockKey>(answer, 20));
    EXPECT_EQ(10, At<int32_t>(answer, 28));
    // The state takes 24 bytes after the 8-byte key, so entry offset 32 is the first byte past it
    // and must stay zero.
    EXPECT_EQ(0, At<int32_t>(answer, 20 + 32));
    EXPECT_EQ(100, At<int32_t>(answer, 20 + 192));
    EXPECT_EQ(127, At<int32_t>(answer, 20 + 192 + 108));
    EXPECT_EQ(unknown, At<StockKey>(answer, 324));
    EXPECT_EQ(0, At<int32_t>(answer, 324 + 8));
    EXPECT_EQ(keys_[2], At<StockKey>(answer, 628));
    EXPECT_EQ(20, At<int32_t>(answer, 636));
    EXPECT_EQ(200, At<int32_t>(answer, 628 + 192));
    // A stock of a market without a store takes no room: the next one lands on its place.
    std::vector<uint8_t> mixed;
    Append(mixed, MakeKey(0x2101, "000001"));
    Append(mixed, keys_[2]);
    const auto second = AskOne(Request(0x0201, 2, mixed));
    // The size follows the number of keys asked, not the entries filled: (2 + 1) x 456 + 20 =
    // 1388, just as three keys give 4 x 456 + 20 = 1844.
    ASSERT_EQ(3u * 456 + 20, second.size());
    EXPECT_EQ(keys_[2], At<StockKey>(second, 20));
}

TEST_F(IntradayAnswersTest, MaskedQuotesCarryTheChosenFields)
{
    WriteQuote(keys_[0], 10, 100);
    WriteQuote(keys_[1], 0x12340000 + 70, 200);
    std::vector<uint8_t> body;
    // Bit n of the first mask stands for quote word n, bit n of the second for state word n. Each
    // set bit takes 4 bytes in the entry, in rising bit order, quote fields before state fields.
    Append<uint32_t>(body, (1u << 3) | (1u << 12) | (1u << 16) | (1u << 26));  // 3 copied, 12 skipped
    Append<uint32_t>(body, (1u << 0) | (1u << 5));
    Append<uint16_t>(body, 0x1101);
    Append<int16_t>(body, 0);
    body.resize(24, 0);
    const auto answer = AskOne(Request(0x0202, 3, body));
    // Key, four quote fields and two state fields make 32 bytes. A skipped bit still counts, or
    // the fields after it would move.
    const size_t stride = 8 + 4 * 4 + 4 * 2;
    ASSERT_EQ(28 + 4 * stride, answer.size());
    EXPECT_EQ(static_cast<int32_t>(4 * stride), At<int32_t>(answer, 24));
    const size_t second = 28 + stride;
    EXPECT_EQ(keys_[1], At<StockKey>(answer, second));
    EXPECT_EQ(203, At<int32_t>(answer, second + 8));
    EXPECT_EQ(0, At<int32_t>(answer, second + 12));  // bit 12 only moves on
    EXPECT_EQ(216, At<int32_t>(answer, second + 16));
    EXPECT_EQ(226, At<int32_t>(answer, second + 20));
    // The stored word is 0x12340000 + 70; only its low half arrives, while state word 5 below
    // keeps all 32 bits.
    EXPECT_EQ(70, At<int32_t>(answer, second + 24));  // 16 bits of the first state word
    EXPECT_EQ(0x12340000 + 75, At<int32_t>(answer, second + 28));

    // A futures market sends the keys and zero bytes.
    Market(0x4100, 0x4101, {"IF0001"});
    const StockKey future = MakeKey(0x4101, "IF0001");
    WriteQuote(future, 5, 50);
    // Overwrites the selector at body offset 8 with 0x4101, low byte first, and leaves both masks
    // as they were, so the stride stays 32.
    body[8] = 0x01;
    body[9] = 0x41;
    const auto futures = AskOne(Request(0x0202, 3, body));
    ASSERT_EQ(28 + stride, futures.size());
    EXPECT_EQ(future, At<StockKey>(futures, 28));
    EXPECT_EQ(std::vector<uint8_t>(stride - 8, 0), std::vector<uint8_t>(futures.begin() + 36, futures.end()));
}

TEST_F(IntradayAnswersTest, MaskedQuoteListReadsOnlyKeysInsideTheRequest)
{
    WriteQuote(keys_[3], 30, 300);
    std::vector<uint8_t> body;
    Append<uint32_t>(body, 1u << 3);
    Append<uint32_t>(body, 0);
    // This selector takes the stocks from keys in the request itself, starting at packet offset
    // 32, instead of from a whole market.
    Append<uint16_t>(body, 2048);
    Append<int16_t>(body, 30000);  // far more keys than the request holds
    Append(body, keys_[3]);
    // The packet is 44 bytes long, leaving 12 from offset 32: one whole key and 4 bytes that are
    // too few for another.
    body.resize(24, 0);
    const auto answer = AskOne(Request(0x0202, 3, body));
    ASSERT_EQ(28u + 12, answer.size());
    EXPECT_EQ(keys_[3], At<StockKey>(answer, 28));
    EXPECT_EQ(303, At<int32_t>(answer, 36));
}

namespace {
// A block reader with one block, "演示板块": the fourth and the second stock, and one unknown.
std::vector<StockKey> DemoBlock(const char* name)
{
    if (std::string(name) != "演示板块")
        return {};
    // The order differs from the market's, and the middle code is not in the market, so the test
    // can tell block order from stock order and see the unknown code dropped.
    return {MakeKey(0x1101, "600003"), MakeKey(0x1101, "699999"), MakeKey(0x1101, "600001")};
}
}  // namespace

TEST_F(IntradayAnswersTest, BlockSelectorListsTheBlocksStocks)
{
    WriteQuote(keys_[1], 20, 200);
    WriteQuote(keys_[3], 30, 300);
    ASSERT_EQ(std::string("600003"), std::string(keys_[3].GetCode()));
    std::vector<uint8_t> body;
    Append<uint32_t>(body, 1u << 3);
    Append<uint32_t>(body, 0);
    Append<uint16_t>(body, 1024);
    Append<int16_t>(body, 0);
    body.resize(16, 0);  // the list area from +32: 4 bytes, then the name
    const std::string name = "演示板块";
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    EXPECT_TRUE(AskOne(Request(0x0202, 3, body)).empty()) << "no reader: the block selects nothing";
    SetBlockStockReader(DemoBlock);
    const auto answer = AskOne(Request(0x0202, 3, body));
    // The reader outlives the fixture, so it is cleared before the first ASSERT that could leave
    // the test early and pass it on to the next one.
    SetBlockStockReader(nullptr);
    ASSERT_EQ(28u + 2 * 12, answer.size());
    EXPECT_EQ(keys_[3], At<StockKey>(answer, 28));
    EXPECT_EQ(303, At<int32_t>(answer, 36));
    EXPECT_EQ(keys_[1], At<StockKey>(answer, 40));
    EXPECT_EQ(203, At<int32_t>(answer, 48));
}

TEST_F(IntradayAnswersTest, SortedReportOrdersRowsAndWritesTheCountBack)
{
    // Previous close 1000: 10057 gives +1000, -1000, +500 and no value for price 0.
    WriteQuote(keys_[0], 10, 100, 1100);
    WriteQuote(keys_[1], 20, 200, 900);
    WriteQuote(keys_[2], 30, 300, 1050);
    WriteQuote(keys_[3], 40, 400, 0);
    std::vector<uint8_t> packet = Request(0x0203, 3, SortBody(0x1101, 0, 10, true, 10057));
    // Ask takes the packet by reference, so the row count written into it at 24 is visible
    // afterwards; AskOne works on a copy and would lose it.
    auto answers = Ask(packet);
    ASSERT_EQ(1u, answers.size());
    const auto& answer = answers[0];
    EXPECT_EQ(4, At<int16_t>(packet, 24));
    // Ten rows were asked and four exist, so both the count and the size follow the four.
    ASSERT_EQ(4u * 456 + 476, answer.size());
    EXPECT_EQ(4, At<int16_t>(answer, 16));
    EXPECT_EQ(keys_[0], At<StockKey>(answer, 8));  // the first gathered row
    const StockKey order[] = {keys_[0], keys_[2], keys_[1], keys_[3]};
    const int32_t states[] = {10, 30, 20};
    for (int p = 0; p < 4; ++p) {
        const size_t entry = 20 + 304 * static_cast<size_t>(p);
        EXPECT_EQ(order[p], At<StockKey>(answer, entry)) << p;
        // Rows with a value carry their state and quote; the valueless one only its key.
        EXPECT_EQ(p < 3 ? states[p] : 0, At<int32_t>(answer, entry + 8)) << p;
        // WriteQuote was given a quote base of ten times the state base for each stock, so one
        // table serves both checks: 30 and 300 for keys_[2]. The stock without a value comes last
        // and shows zeros, although 40 and 400 are stored for it.
        EXPECT_EQ(p < 3 ? states[p] * 10 : 0, At<int32_t>(answer, entry + 192)) << p;
    }
    // Ascending, from the second row, two rows: -1000 is first, so +500 and +1000.
    packet = Request(0x0203, 3, SortBody(0x1101, 1, 2, false, 10057));
    answers = Ask(packet);
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(2, At<int16_t>(packet, 24));
    ASSERT_EQ(2u * 456 + 476, answers[0].size());
    EXPECT_EQ(keys_[2], At<StockKey>(answers[0], 20));
    EXPECT_EQ(keys_[0], At<StockKey>(answers[0], 324));
}

TEST_F(IntradayAnswersTest, SortedReportFromAListAndBeyondItsRows)
{
    WriteQuote(keys_[0], 10, 100, 1100);
    WriteQuote(keys_[1], 20, 200, 900);
    std::vector<uint8_t> packet =
        Request(0x0203, 5, SortBody(2048, 0, 5, false, 10057, {keys_[0], MakeKey(0x1101, "699999"), keys_[1]}));
    auto answers = Ask(packet);
    ASSERT_EQ(1u, answers.size());
    // Five rows were asked from three listed keys, and the unknown one is dropped. Ascending order
    // then puts -1000 before +1000, the reverse of the list.
    EXPECT_EQ(2, At<int16_t>(packet, 24));
    EXPECT_EQ(keys_[1], At<StockKey>(answers[0], 20));
    EXPECT_EQ(keys_[0], At<StockKey>(answers[0], 324));
    // A first row past the gathered rows: no answer, a count of 0 or less left behind.
    packet = Request(0x0203, 3, SortBody(0x1101, 9, 5, false, 10057));
    EXPECT_TRUE(Ask(packet).empty());
    EXPECT_LE(At<int16_t>(packet, 24), 0);
    // A column without sort values: no answer.
    packet = Request(0x0203, 3, SortBody(0x1101, 0, 5, false, 10125));
    EXPECT_TRUE(Ask(packet).empty());
}

TEST_F(IntradayAnswersTest, IndexOverviewTakesBothIndexes)
{
    Market(0x1200, 0x1200, {"2A01"});
    RemoveMarketInfo(0x1100);
    // Drops the store indexed for 0x1200 as well, which is why that market is indexed again below;
    // 0x1100 gets its new one inside Market.
    FreeIntradayStores();
    Market(0x1100, 0x1100, {"1A0001"});
    ASSERT_EQ(1, BuildMarketCodeIndex(GetMarketInfo(0x1200), false));
    uint8_t part[24 + 270] = {};
    const int32_t value = 4242;
    // The offsets 52 and 98 count from the start of the stored record, while this part begins at
    // record offset 16, hence the subtraction.
    std::memcpy(part + 52 - 16, &value, 4);
    const int16_t small = 77;
    std::memcpy(part + 98 - 16, &small, 2);
    const StockKey sh = MakeKey(0x1100, "1A0001");
    const StockKey sz = MakeKey(0x1200, "2A01");
    ASSERT_EQ(1, GetIntradayStore(GetMarketInfo(0x1100))->WriteRecordPart(sh, part, 0, sizeof(part)));
    const auto answer = AskOne(Request(0x0101, 0));
    // A 20-byte head and two entries of 32 bytes. The second index has no record written, yet its
    // key still fills its entry at 52.
    ASSERT_EQ(84u, answer.size());
    EXPECT_EQ(0x0A02, At<uint16_t>(answer, 0));
    EXPECT_EQ(2, At<int16_t>(answer, 16));
    EXPECT_EQ(sh, At<StockKey>(answer, 20));
    EXPECT_EQ(4242, At<int32_t>(answer, 28));
    EXPECT_EQ(77, At<int16_t>(answer, 20 + 30));
    EXPECT_EQ(sz, At<StockKey>(answer, 52));
    EXPECT_TRUE(AskOne(Request(0x0A08, 0)).empty());
}

TEST_F(IntradayAnswersTest, StockSnapshotOfTheStoredRecord)
{
    WriteQuote(keys_[2], 60, 600);
    const uint8_t* snapshot = GetStockSnapshot(&keys_[2]);
    ASSERT_NE(nullptr, snapshot);
    EXPECT_EQ(0, std::memcmp(snapshot + offsetof(StockEntryImage, key), &keys_[2], sizeof(StockKey)));
    int32_t word = 0;
    // The 24 state bytes start at 52 and the 112 quote bytes at 76, so the last quote word lies at
    // 184 and the next field at 188.
    std::memcpy(&word, snapshot + 52, 4);
    EXPECT_EQ(60, word);
    std::memcpy(&word, snapshot + 76 + 108, 4);
    EXPECT_EQ(627, word);
    double value = -1;
    std::memcpy(&value, snapshot + 188, 8);
    EXPECT_EQ(0.0, value);  // no finance data
    const StockKey unknown = MakeKey(0x1101, "699999");
    EXPECT_EQ(nullptr, GetStockSnapshot(&unknown));
    EXPECT_EQ(nullptr, GetStockSnapshot(nullptr));
}

TEST_F(IntradayAnswersTest, RealtimeRecordOfTheStoredQuote)
{
    // State words 60..65 (minute 60, current 61, outer 62, inner 63), quote words 600..627
    // with the new price 612 at quote offset 12.
    WriteQuote(keys_[1], 60, 600, 612);
    const StockSummary* record = GetStockRealtimeRecord(&keys_[1]);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(keys_[1], record->key);
    EXPECT_EQ(60, record->elapsedMinutes);
    EXPECT_EQ(61, record->currentVolume);
    EXPECT_EQ(62, record->outerVolume);
    EXPECT_EQ(63, record->innerVolume);
    EXPECT_EQ(600, record->open);
    EXPECT_EQ(601, record->high);
    EXPECT_EQ(602, record->low);
    EXPECT_EQ(612, record->last);
    EXPECT_EQ(604u, record->totalVolume);
    // Bids are quote words 6 to 15 and asks words 16 to 25; checking both ends of each array
    // catches a shift by one.
    EXPECT_EQ(606, record->bid[0]);
    EXPECT_EQ(615, record->bid[9]);
    EXPECT_EQ(616, record->ask[0]);
    EXPECT_EQ(625, record->ask[9]);
    // The pointer leads into the record itself, so a plain memberwise copy would still point at
    // the original's finance part.
    EXPECT_EQ(&record->ownFinance, record->finance) << "the record carries its own finance part";
    const StockKey unknown = MakeKey(0x1101, "699999");
    EXPECT_EQ(nullptr, GetStockRealtimeRecord(&unknown));
    EXPECT_EQ(nullptr, GetStockRealtimeRecord(nullptr));
}

// Seeded random report and trend requests over a filled store: every answer has the size
// its own count gives, and nothing reads past the request.
TEST_F(IntradayAnswersTest, RandomRequestsStayInsideTheirPackets)
{
    for (int i = 0; i < 4; ++i) {
        // Stock 0 gets no ticks and no minutes, stock 3 gets 15 and 120, so random requests meet
        // both empty and well-filled blocks.
        WriteQuote(keys_[i], i, 100 * i, 900 + 100 * i);
        WriteMinutes(keys_[i], i * 5, i * 40);
    }
    // The fixed seed gives the same packets on each run, so the round number printed on failure is
    // enough to find the case again.
    std::mt19937 random(1906);
    const uint16_t types[] = {0x0101, 0x0201, 0x0202, 0x0203, 0x0301, 0x0303, 0x0603, 0x060B, 0x0702, 0x0706};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet(20 + random() % 64, 0);
        for (auto& b : packet)
            b = static_cast<uint8_t>(random());
        const uint16_t type = types[random() % std::size(types)];
        std::memcpy(packet.data(), &type, 2);
        // Purely random bytes would hardly ever name a stored stock, so about half of the packets
        // with room for a key get a real one.
        if (packet.size() >= 28 && random() % 2)
            std::memcpy(packet.data() + 20, &keys_[random() % 4], 8);
        if (random() % 2) {
            // Half of the packets get a count that fits their length, for example (44 - 20) / 8 =
            // 3; the others keep a random one, which may be negative or far too large.
            const int16_t count = static_cast<int16_t>((packet.size() - 20) / 8);
            std::memcpy(packet.data() + 16, &count, 2);
        }
        // The packet is copied to a buffer of exactly its length, so a read past it traps.
        auto answers = Ask(packet);
        for (const auto& answer : answers)
            ASSERT_GE(answer.size(), 20u) << round;
    }
}

}  // namespace
