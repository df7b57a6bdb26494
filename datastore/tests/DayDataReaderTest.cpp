/*
 * Writes .kvt and .dad files byte by byte, opens them and checks what the two readers index and
 * hand out. After a successful Open, BlockCount tells how many blocks were indexed, GetBars takes
 * a request packet with a security's key and returns 40-byte bars, and GetRawRecords takes the key
 * itself and returns 30-byte records. A block that cannot be indexed ends the index without
 * failing Open. CKvtFileReader is used through CDadFileReader where one loop drives both.
 */
#include <random>
#include "DataJobWindow.h"
#include "KvtBytes.h"
#include "StoreFixture.h"
#include "datastore/DadFileReader.h"
#include "datastore/KvtFileReader.h"
#include "shared/market/ProfileDates.h"

namespace {

// Puts the 8 key bytes at offset 20 of a 40-byte packet. The vector returned lives to the end of
// the full expression, so its data can go straight into GetBars.
std::vector<uint8_t> BarRequestFor(const StockKey& key)
{
    std::vector<uint8_t> packet(40, 0);
    packet[0] = 16;
    std::memcpy(packet.data() + 20, &key, 8);
    return packet;
}

// Null gives no bars, and the division drops a partial record at the end. Copying also lets a
// caller use the bars without minding the block's alignment.
std::vector<BarRecord> BarsOf(const ReadBlock* block)
{
    std::vector<BarRecord> bars;
    if (block != nullptr) {
        bars.resize(block->size / sizeof(BarRecord));
        std::memcpy(bars.data(), block->data, bars.size() * sizeof(BarRecord));
    }
    return bars;
}

class DayDataReaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = temp_.File(name);
        TempFolder::WriteBytes(path, bytes);
        return path;
    }
    TempFolder temp_;
};

TEST_F(DayDataReaderTest, KvtOpensOnlyWithItsExtensionLengthAndMagic)
{
    const std::string good = KvtHeader() + KvtBlock(MakeKey(0x1100, "600000"), KvtRecords(MakeBars(2))) + KvtEnd();
    struct Case {
        const char* name;
        std::string bytes;
        int opens;
    };
    // The extension counts in either case, and good content under .dad is refused. Fifteen bytes
    // are one short of the header, a magic one too low is refused, and a header alone is enough to
    // open.
    const std::vector<Case> cases = {
        {"a.kvt", good, 1},
        {"b.KVT", good, 1},
        {"c.dad", good, 0},
        {"d.kvt", good.substr(0, 15), 0},
        {"e.kvt", KvtHeader(12344320) + good.substr(16), 0},
        {"f.kvt", good.substr(0, 16), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvtFileReader reader;
        EXPECT_EQ(c.opens, reader.Open(Write(c.name, c.bytes).c_str(), nullptr));
    }
    CKvtFileReader reader;
    EXPECT_EQ(0, reader.Open(temp_.File("missing.kvt").c_str(), nullptr));
    EXPECT_EQ(1, reader.Open("", nullptr));
}

TEST_F(DayDataReaderTest, KvtBarsCarryTheStoredThirtyBytesAndAnUnsetEighthField)
{
    const auto sh = MakeBars(3, 20240101);
    const auto sz = MakeBars(2, 20230101);
    const std::string bytes = KvtHeader() + KvtBlock(MakeKey(0x1100, "000001"), KvtRecords(sh)) +
                              KvtBlock(MakeKey(0x1200, "000001"), KvtRecords(sz)) + KvtEnd();
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(Write("x.kvt", bytes).c_str(), nullptr));
    EXPECT_EQ(2, reader.BlockCount());
    // Each market's security gets its own block, also when asked with a category word.
    for (const auto& [key, source] : {std::pair{MakeKey(0x1101, "000001"), sh}, std::pair{MakeKey(0x1200, "000001"), sz}}) {
        const ReadBlock* block = reader.GetBars(BarRequestFor(key).data(), 1000);
        ASSERT_NE(nullptr, block);
        // Each stored record of 30 bytes grows to 40: three bars take 120. The first 28 come from
        // the file, the eighth field is filled with 2147483647 and the last eight bytes with zero.
        ASSERT_EQ(source.size() * 40, block->size);
        for (size_t i = 0; i < source.size(); ++i) {
            const uint8_t* bar = block->data + 40 * i;
            EXPECT_EQ(0, std::memcmp(bar, &source[i], 28));
            int32_t eighth;
            std::memcpy(&eighth, bar + 28, 4);
            EXPECT_EQ(2147483647, eighth);
            EXPECT_EQ(std::string(8, '\0'), std::string(reinterpret_cast<const char*>(bar) + 32, 8));
        }
    }
    EXPECT_EQ(nullptr, reader.GetBars(BarRequestFor(MakeKey(0x1100, "600000")).data(), 1));
    const ReadBlock* raw = reader.GetRawRecords(MakeKey(0x1200, "000001"));
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ(KvtRecords(sz), std::string(reinterpret_cast<const char*>(raw->data), raw->size));
}

TEST_F(DayDataReaderTest, KvtBlockOfTwoThousandRecordsReadsWhole)
{
    // 2000 records take 60000 bytes, more than a signed 16-bit length holds. The small block
    // behind them is found only if the index steps over all of them.
    const auto bars = MakeBars(2000, 19950101);
    const std::string bytes = KvtHeader() + KvtBlock(MakeKey(0x1100, "600000"), KvtRecords(bars)) +
                              KvtBlock(MakeKey(0x1100, "600001"), KvtRecords(MakeBars(1))) + KvtEnd();
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(Write("big.kvt", bytes).c_str(), nullptr));
    EXPECT_EQ(2, reader.BlockCount());
    const auto read = BarsOf(reader.GetBars(BarRequestFor(MakeKey(0x1100, "600000")).data(), 1));
    ASSERT_EQ(2000u, read.size());
    EXPECT_EQ(bars[1999].close, read[1999].close);
    EXPECT_EQ(1u, BarsOf(reader.GetBars(BarRequestFor(MakeKey(0x1100, "600001")).data(), 1)).size());
}

TEST_F(DayDataReaderTest, KvtBlockLongerThanTheFileEndsTheIndex)
{
    std::string bytes = KvtHeader() + KvtBlock(MakeKey(0x1100, "600000"), KvtRecords(MakeBars(2)));
    std::string bad = KvtBlock(MakeKey(0x1100, "600001"), KvtRecords(MakeBars(1)));
    const int32_t huge = 1 << 30;
    // The length stands at offset 24 of the 28-byte block head. Claiming 1073741824 bytes must
    // drop this block and leave the one before it readable.
    std::memcpy(&bad[24], &huge, 4);
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(Write("long.kvt", bytes + bad).c_str(), nullptr));
    EXPECT_EQ(1, reader.BlockCount());
    EXPECT_EQ(nullptr, reader.GetBars(BarRequestFor(MakeKey(0x1100, "600001")).data(), 1));
}

TEST_F(DayDataReaderTest, DadCodesAndPricesByTheirPrefixAndUnit)
{
    const int32_t time = static_cast<int32_t>(DateToTime(20240102) + 3600);
    const DadBar bar{time, 12.0f, 12.5f, 11.5f, 12.345f, 1234.9f, 5999.0f};
    // The 12 leading bytes are no block, and the reader has to find the first one behind them. The
    // digits 1234 are padded to 001234, and the block behind XY is lost although its own prefix is
    // good.
    const std::string bytes = std::string(12, 'h') + DadBlock("SZ1234", {bar, bar}) + DadBlock("SH600000", {bar}) +
                              DadBlock("XY000002", {bar}) + DadBlock("SH600001", {bar});
    CDadFileReader reader;
    ASSERT_EQ(1, reader.Open(Write("a.dad", bytes).c_str(), nullptr));
    // The foreign prefix ended the index: the blocks before it stay.
    EXPECT_EQ(2, reader.BlockCount());
    // A share's amount is a float; an index row of the group keeps its raw 32 bits.
    const auto sz = BarsOf(reader.GetBars(BarRequestFor(MakeKey(0x1201, "001234")).data(), 1000));
    ASSERT_EQ(2u, sz.size());
    EXPECT_EQ(20240102, sz[0].date);
    // Prices are multiplied by the unit, here 1000: 12.345 gives 12345. The volume 1234.9 loses
    // its fraction.
    EXPECT_EQ(12345, sz[0].close);
    EXPECT_EQ(12500, sz[0].high);
    EXPECT_EQ(5999, sz[0].amount);
    EXPECT_EQ(1234u, sz[0].volume);
    EXPECT_EQ(0, sz[0].extraPrice);
    const auto index = BarsOf(reader.GetBars(BarRequestFor(MakeKey(0x120E, "001234")).data(), 1000));
    ASSERT_EQ(2u, index.size());
    EXPECT_EQ(0, std::memcmp(&index[0].amount, &bar.amount, 4));
    const auto sh = BarsOf(reader.GetBars(BarRequestFor(MakeKey(0x1100, "600000")).data(), 0));
    ASSERT_EQ(1u, sh.size());
    EXPECT_EQ(12, sh[0].close);  // a unit of 0 counts as 1
    EXPECT_EQ(nullptr, reader.GetBars(BarRequestFor(MakeKey(0x1100, "001234")).data(), 1000));
    EXPECT_EQ(nullptr, reader.GetBars(BarRequestFor(MakeKey(0x1100, "600001")).data(), 1000));
    const ReadBlock* raw = reader.GetRawRecords(MakeKey(0x1200, "001234"));
    ASSERT_NE(nullptr, raw);
    // Two raw records of 30 bytes: the time is already turned into a date, while prices stay
    // floats, the close after date, open, high and low at offset 16.
    ASSERT_EQ(60u, raw->size);
    int32_t date;
    float close;
    std::memcpy(&date, raw->data, 4);
    std::memcpy(&close, raw->data + 16, 4);
    EXPECT_EQ(20240102, date);
    EXPECT_EQ(12.345f, close);
}

TEST_F(DayDataReaderTest, DadValuesOutsideTheIntegerRangeAreClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Casting a float beyond the int range is undefined in C++, so values are limited before the
    // cast: 3e9 ends at INT32_MAX, -3e9 at INT32_MIN and NaN at 0. The unsigned volume stops at
    // INT32_MAX too.
    const DadBar bar{0, 3e9f, -3e9f, nan, 1.0f, 1e20f, -1e20f};
    CDadFileReader reader;
    ASSERT_EQ(1, reader.Open(Write("c.dad", DadBlock("SH600000", {bar})).c_str(), nullptr));
    const auto bars = BarsOf(reader.GetBars(BarRequestFor(MakeKey(0x1101, "600000")).data(), 1000));
    ASSERT_EQ(1u, bars.size());
    EXPECT_EQ(INT32_MAX, bars[0].open);
    EXPECT_EQ(INT32_MIN, bars[0].high);
    EXPECT_EQ(0, bars[0].low);
    EXPECT_EQ(INT32_MIN, bars[0].amount);
    EXPECT_EQ(static_cast<uint32_t>(INT32_MAX), bars[0].volume);
}

TEST_F(DayDataReaderTest, StopBetweenBlocksKeepsTheBlocksRead)
{
    DataJobWindow window;
    int blocks = 0;
    // The counter is raised last, so only step notices with some progress count; the second of
    // them asks for the stop.
    window.stopWhen = [&](const RecordedProgress& p) { return p.code == kProgressStep && p.done > 0 && ++blocks == 2; };
    std::string bytes = KvtHeader();
    for (const char* code : {"600000", "600001", "600002", "600003"})
        bytes += KvtBlock(MakeKey(0x1100, code), KvtRecords(MakeBars(2)));
    CKvtFileReader reader;
    // Open gets the address of the window's own flag, so a change made while a notice is handled
    // is seen before the next block.
    int32_t& flag = window.Flag();
    flag = 1;
    ASSERT_EQ(1, reader.Open(Write("s.kvt", bytes).c_str(), &flag));
    EXPECT_EQ(2, reader.BlockCount());
    ASSERT_FALSE(window.Notices().empty());
    EXPECT_EQ("s.kvt", window.Notices().front().text);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), window.Notices().front().value);
}

// Random and mutated files: the reader neither traps nor hands out more than the file holds.
TEST_F(DayDataReaderTest, RandomAndMutatedFilesStayWithinTheFile)
{
    std::mt19937 random(1103);
    const std::string kvt = KvtHeader() + KvtBlock(MakeKey(0x1100, "600000"), KvtRecords(MakeBars(5))) +
                            KvtBlock(MakeKey(0x1200, "000001"), KvtRecords(MakeBars(3))) + KvtEnd();
    const DadBar bar{1000000000, 1, 2, 3, 4, 5, 6};
    const std::string dad = DadBlock("SH600000", {bar, bar, bar}) + DadBlock("SZ1", {bar});
    const std::string kvtPath = temp_.File("f.kvt"), dadPath = temp_.File("f.dad");
    for (int round = 0; round < 2000; ++round) {
        const bool isKvt = round % 2 == 0;
        std::string bytes = isKvt ? kvt : dad;
        if (round % 7 == 0) {
            bytes.resize(random() % 200);
            for (char& c : bytes)
                c = static_cast<char>(random());
            // Without the magic put back, nearly every random .kvt would be refused at its header
            // and the index walk never tried.
            if (isKvt && bytes.size() >= 4)
                std::memcpy(&bytes[0], &kKvtMagic, 4);
        } else {
            // About a third of the overwritten bytes become 0xFF, which can turn length fields
            // negative or huge.
            for (int flips = 1 + random() % 6; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
            if (random() % 4 == 0)
                bytes.resize(random() % bytes.size());
        }
        const std::string& path = isKvt ? kvtPath : dadPath;
        TempFolder::WriteBytes(path, bytes);
        std::unique_ptr<CDadFileReader> reader(isKvt ? new CKvtFileReader : new CDadFileReader);
        if (!reader->Open(path.c_str(), nullptr))
            continue;
        for (const StockKey& key : {MakeKey(0x1100, "600000"), MakeKey(0x1200, "000001"), MakeKey(0x1200, "001")}) {
            const ReadBlock* bars = reader->GetBars(BarRequestFor(key).data(), 100);
            if (bars != nullptr) {
                EXPECT_EQ(0u, bars->size % 40);
                // Each bar needs at least 30 stored bytes in a .kvt and 32 in a .dad, so 200 bytes
                // can yield at most 6 bars.
                EXPECT_LE(bars->size / 40 * (isKvt ? 30 : 32), bytes.size());
            }
            const ReadBlock* raw = reader->GetRawRecords(key);
            if (raw != nullptr) {
                EXPECT_LE(raw->size, bytes.size());
            }
        }
    }
}

}  // namespace
