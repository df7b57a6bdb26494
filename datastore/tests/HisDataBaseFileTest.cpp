/*
 * Tests the file that keeps records by day: a 24-byte header, a directory of 250 entries of 16
 * bytes, then the blocks of records. The helpers Write and Read open and close the file on each
 * call, so each step works from what is on disk, and Directory decodes the entries from the raw
 * bytes without the class under test. The first words of the records tell day and position, which
 * shows whether a block was moved or cut properly. Later tests stop writes midway and damage the
 * file.
 */
#include <cstring>
#include <random>
#include <gtest/gtest.h>
#include "StoreFixture.h"
#include "datastore/HisDataBaseFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr int32_t kDay = 20260101;

// Tick records whose first word is day x 1000 + index.
std::vector<uint8_t> Ticks(int32_t day, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 24, 0);
    for (int i = 0; i < count; ++i) {
        // Only the last five digits of the day are used, as 20260101 x 1000 does not fit in 32
        // bits. For 20260101, record 3 holds 60101 x 1000 + 3 = 60101003.
        const int32_t v = (day % 100000) * 1000 + i;
        std::memcpy(bytes.data() + 24 * i, &v, 4);
    }
    return bytes;
}

int32_t FirstWord(const std::vector<uint8_t>& records, size_t i)
{
    return ValueAt<int32_t>(records.data(), 24 * i);
}

class HisDataBaseFileTest : public ::testing::Test {
protected:
    // The failure hook outlives a test, so it is removed even when an assertion leaves the test
    // early. Otherwise writes in later tests could be stopped too.
    ~HisDataBaseFileTest() override { FileWriteAside::SetFailureHook(nullptr); }
    CString Path() const { return CString((folder_.Path() + "600000.tik").c_str()); }
    // Stores count records as the whole content of the day, replacing what it had. The file object
    // is gone on return, so the caller can look at the raw bytes.
    bool Write(int32_t day, int count, int32_t type = kHisTickType)
    {
        CHisDataBaseFile file(Path(), type);
        const auto records = Ticks(day, count);
        return file.Load() && file.WriteBlock(records.data(), count, nullptr, day);
    }
    // The records read, or -1 entries when the read fails.
    std::vector<uint8_t> Read(int32_t key, int16_t skip, int16_t wanted, int32_t tradingDate, bool* ok = nullptr,
                              HisDayEntry* entry = nullptr)
    {
        // Opened read-only, so looking something up neither creates the file nor repairs one with
        // another layout.
        CHisDataBaseFile file(Path(), kHisTickType, CHisDataBaseFile::Access::ReadOnly);
        std::vector<uint8_t> records;
        HisDayEntry e{};
        const bool read = file.Load() && file.ReadBlock(&records, &e, key, skip, wanted, tradingDate);
        if (ok)
            *ok = read;
        if (entry)
            *entry = e;
        return records;
    }
    // The directory as stored, oldest day first. It trusts the header's count, so it is meant for
    // files that a write has just completed.
    std::vector<HisDayEntry> Directory()
    {
        const std::string bytes = ReadFileBytes(std::string(Path()));
        HisFileHeader header{};
        std::memcpy(&header, bytes.data(), sizeof(header));
        std::vector<HisDayEntry> entries(static_cast<size_t>(header.inUse));
        for (int i = 0; i < header.inUse; ++i)
            std::memcpy(&entries[i], bytes.data() + 24 + 16 * i, 16);
        return entries;
    }

    TempFolder folder_;
};

TEST_F(HisDataBaseFileTest, AFreshFileHasAHeaderAndNoDays)
{
    {
        // The inner block closes the file before its bytes are read. At this point it is the
        // header alone, 24 bytes; the room for the directory comes with the first day written.
        CHisDataBaseFile file(Path(), kHisTickType);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Load());
        std::vector<uint8_t> records;
        EXPECT_FALSE(file.ReadBlock(&records, nullptr, 0, -1, 0, kDay));
        EXPECT_FALSE(file.ReadBlock(nullptr, nullptr, kDay, -1, 0, kDay));
    }
    const std::string bytes = ReadFileBytes(std::string(Path()));
    ASSERT_EQ(24u, bytes.size());
    HisFileHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    EXPECT_EQ(kHisTickType, header.type);
    EXPECT_EQ(2003, header.version);
    EXPECT_EQ(0, header.inUse);
    EXPECT_EQ(24, header.recordSize);
    EXPECT_EQ(16, header.entrySize);
    EXPECT_EQ(250, header.capacity);
    // An answer never creates the file it looks for.
    CHisDataBaseFile missing(CString((folder_.Path() + "none.tik").c_str()), kHisTickType,
                             CHisDataBaseFile::Access::ReadOnly);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folder_.Path() + "none.tik").c_str()));
}

TEST_F(HisDataBaseFileTest, SkipAndCountPickTheNewestRecordsBeforeTheSkipped)
{
    ASSERT_TRUE(Write(kDay, 25));
    struct Case {
        int16_t skip, wanted;
        bool ok;
        int first, count;
    };
    // With n records the range ends at n - skip and starts wanted before it, but not below 0. For
    // skip 10 and wanted 20 it ends at 15 and would start at -5, so records 0 to 14 are returned.
    const Case cases[] = {
        {-1, 0, true, 0, 25},   // the whole day
        {0, 5, true, 20, 5},    // the newest five
        {10, 20, true, 0, 15},  // only the fifteen before the last ten
        {3, 100, true, 0, 22},
        {25, 5, false, 0, 0},   // nothing left before the skipped
        {-2, 5, false, 0, 0},   // a skip below -1
        {0, -1, false, 0, 0},   // a wanted count below 0
    };
    for (const Case& c : cases) {
        bool ok = false;
        const auto records = Read(kDay, c.skip, c.wanted, kDay, &ok);
        EXPECT_EQ(c.ok, ok) << c.skip << " " << c.wanted;
        ASSERT_EQ(static_cast<size_t>(c.count) * 24, records.size()) << c.skip << " " << c.wanted;
        if (c.count > 0) {
            EXPECT_EQ((kDay % 100000) * 1000 + c.first, FirstWord(records, 0));
            EXPECT_EQ((kDay % 100000) * 1000 + c.first + c.count - 1, FirstWord(records, c.count - 1));
        }
    }
}

TEST_F(HisDataBaseFileTest, CountingBackFromTheTradingDate)
{
    ASSERT_TRUE(Write(kDay, 3));
    ASSERT_TRUE(Write(kDay + 1, 4));
    ASSERT_TRUE(Write(kDay + 2, 5));
    struct Case {
        int32_t key, tradingDate;
        int expectedCount;  // records of the day found; 0 for none
    };
    // Negative keys count days back from the trading date, which itself is not counted. With kDay
    // + 2 stored and traded, -1 is kDay + 1 and -2 is kDay, so -3 finds nothing; with a later
    // trading date -1 is already kDay + 2. The smallest 32-bit number is there because it has no
    // positive counterpart.
    const Case cases[] = {
        {-1, kDay + 2, 4},  // newest is the trading date: the day before
        {-1, kDay + 9, 5},  // newest is older: the newest
        {-2, kDay + 9, 4},
        {-3, kDay + 2, 0},  // before the oldest
        {0, kDay + 1, 4},   // key 0 is the trading date
        {0, kDay + 9, 0},
        {kDay, 0, 3},
        {0x7FFF0000, 0, 0},
        {-2147483647 - 1, kDay, 0},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const auto records = Read(c.key, -1, 0, c.tradingDate, &ok);
        EXPECT_EQ(c.expectedCount > 0, ok) << c.key;
        EXPECT_EQ(static_cast<size_t>(c.expectedCount) * 24, records.size()) << c.key;
    }
}

TEST_F(HisDataBaseFileTest, RewritesKeepRoomAndCloseGaps)
{
    ASSERT_TRUE(Write(kDay, 10));
    ASSERT_TRUE(Write(kDay + 1, 10));
    ASSERT_TRUE(Write(kDay + 2, 10));
    // 24 + 250 x 16 + 3 x 240 = 4744 bytes. The later lengths are measured against this.
    const uint64_t length = ReadFileBytes(std::string(Path())).size();
    // Fewer records: the room stays, the count drops, the file does not grow.
    ASSERT_TRUE(Write(kDay + 1, 4));
    auto entries = Directory();
    ASSERT_EQ(3u, entries.size());
    // The count says how many records are valid, the room how many fit before the next block.
    // Keeping the room at 10 lets the day grow back without moving others.
    EXPECT_EQ(4, entries[1].count);
    EXPECT_EQ(10, entries[1].room);
    EXPECT_EQ(length, ReadFileBytes(std::string(Path())).size());
    // More than its room: the day grows where it is, the next day moves on by the growth.
    const int32_t before = entries[2].blockOffset;
    ASSERT_TRUE(Write(kDay + 1, 15));
    entries = Directory();
    EXPECT_EQ(15, entries[1].count);
    EXPECT_EQ(15, entries[1].room);
    // The room grows from 10 to 15 records, so the block behind moves by 5 x 24 = 120 bytes and
    // its offset in the directory must follow.
    EXPECT_EQ(before + 5 * 24, entries[2].blockOffset);
    EXPECT_EQ(length + 5 * 24, ReadFileBytes(std::string(Path())).size());
    // Every day still reads its own records.
    for (int d = 0; d < 3; ++d) {
        const auto records = Read(kDay + d, -1, 0, kDay + 5);
        ASSERT_FALSE(records.empty()) << d;
        EXPECT_EQ(((kDay + d) % 100000) * 1000, FirstWord(records, 0)) << d;
    }
    // A caller's entry keeps its data with the day but cannot claim room.
    std::vector<uint8_t> caller(16, 0);
    // The entry claims a far block offset, 3 records and room for 4000. Only its first word may be
    // stored; the key, offset, count and room must come from the write itself.
    HisDayEntry head{0x55, 0, 999999, 3, 4000};
    std::memcpy(caller.data(), &head, 16);
    {
        CHisDataBaseFile file(Path(), kHisTickType);
        const auto records = Ticks(kDay + 2, 12);
        ASSERT_TRUE(file.Load() && file.WriteBlock(records.data(), 12, caller.data(), kDay + 2));
    }
    entries = Directory();
    EXPECT_EQ(0x55, entries[2].reserved);
    EXPECT_EQ(12, entries[2].count);
    EXPECT_EQ(12, entries[2].room);
    // The last block ends exactly at the end of the file, so the claimed room of 4000 added no
    // bytes.
    EXPECT_EQ(static_cast<uint64_t>(entries[2].blockOffset) + 12 * 24, ReadFileBytes(std::string(Path())).size());
}

TEST_F(HisDataBaseFileTest, AFullDirectoryReusesTheOldestDaysRoom)
{
    for (int d = 0; d < 250; ++d)
        ASSERT_TRUE(Write(kDay + d, 6)) << d;
    const uint64_t length = ReadFileBytes(std::string(Path())).size();
    // The directory holds 250 days, so this one pushes out kDay. It has the same number of records
    // and fits into the freed room.
    ASSERT_TRUE(Write(kDay + 250, 6));
    auto entries = Directory();
    ASSERT_EQ(250u, entries.size());
    EXPECT_EQ(kDay + 1, entries.front().key);
    EXPECT_EQ(kDay + 250, entries.back().key);
    EXPECT_EQ(((kDay + 250) % 100000) * 1000, FirstWord(Read(-1, -1, 0, kDay + 300), 0));
    bool ok = true;
    Read(kDay, -1, 0, kDay + 300, &ok);
    EXPECT_FALSE(ok);
    // With 49 more days of equal size the file must keep its length, so the room of dropped days
    // is really used again and not just left behind.
    for (int d = 251; d < 300; ++d)
        ASSERT_TRUE(Write(kDay + d, 6)) << d;
    EXPECT_EQ(length, ReadFileBytes(std::string(Path())).size());
}

TEST_F(HisDataBaseFileTest, OtherLayoutsAreEmptiedByWritersAndLeftByReaders)
{
    // Writes the day in another record layout. The tick reader must refuse it without touching a
    // byte, while the tick writer after it empties the file and starts over.
    ASSERT_TRUE(Write(kDay, 5, kHisTickRecordType));
    const std::string before = ReadFileBytes(std::string(Path()));
    bool ok = true;
    EXPECT_TRUE(Read(kDay, -1, 0, kDay, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(before, ReadFileBytes(std::string(Path())));
    ASSERT_TRUE(Write(kDay, 5));
    EXPECT_EQ(5u * 24, Read(kDay, -1, 0, kDay).size());
    // A type without a layout never reads or writes.
    CHisDataBaseFile unknown(Path(), 20031005);
    EXPECT_FALSE(unknown.Load());
    EXPECT_EQ(5u * 24, Read(kDay, -1, 0, kDay).size());
}

TEST_F(HisDataBaseFileTest, AWriteStoppedAtAnyStepLeavesTheOldFile)
{
    ASSERT_TRUE(Write(kDay, 10));
    ASSERT_TRUE(Write(kDay + 1, 10));
    const std::string old = ReadFileBytes(std::string(Path()));
    int stop = 0;
    for (;; ++stop) {
        // Fails step number stop of the write and goes one further each round, until the number is
        // past the last step and the write succeeds. So each step is the failing one once, and
        // after each the old bytes must still be there.
        FileWriteAside::SetFailureHook([stop](int step) { return step == stop; });
        const bool written = Write(kDay, 20);  // grows the first day: the second moves
        // Removed before the checks, so that the hook applies to the write alone.
        FileWriteAside::SetFailureHook(nullptr);
        if (written)
            break;
        // Ends the loop if the write never succeeds, for example because it fails for some other
        // reason.
        ASSERT_LT(stop, 20);
        EXPECT_EQ(old, ReadFileBytes(std::string(Path()))) << stop;
        EXPECT_EQ(10u * 24, Read(kDay, -1, 0, kDay + 5).size()) << stop;
    }
    EXPECT_GT(stop, 0) << "no step of the rewrite could be stopped: it did not write aside";
    EXPECT_EQ(20u * 24, Read(kDay, -1, 0, kDay + 5).size());
    EXPECT_EQ(10u * 24, Read(kDay + 1, -1, 0, kDay + 5).size());
}

TEST_F(HisDataBaseFileTest, ARoomPastTheFileIsNotCarriedOver)
{
    ASSERT_TRUE(Write(kDay, 4));
    ASSERT_TRUE(Write(kDay + 1, 4));
    std::string bytes = ReadFileBytes(std::string(Path()));
    const uint16_t huge = 0xFFFF;
    // The room is the last two bytes of a 16-byte entry, at 14. 65535 records of 24 bytes would be
    // over 1.5 million bytes in a file of a few thousand.
    std::memcpy(&bytes[24 + 16 * 0 + 14], &huge, 2);
    std::memcpy(&bytes[24 + 16 * 1 + 14], &huge, 2);
    WriteFileBytes(std::string(Path()), bytes.data(), bytes.size());
    ASSERT_TRUE(Write(kDay + 2, 4));
    // The new file has room for just the four records of each day: 24 + 4000 + 3 x 96 = 4312
    // bytes. Had the false room been taken over, the blocks would lie far apart.
    EXPECT_EQ(24u + 16 * 250 + 3 * 4 * 24, ReadFileBytes(std::string(Path())).size());
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(4u * 24, Read(kDay + d, -1, 0, kDay + 5).size()) << d;
}

// Seeded random damage to a file with days: no read passes the file or returns more than
// the day holds, and a writer afterwards still produces a readable file.
TEST_F(HisDataBaseFileTest, MutatedFilesReadNothingPastTheirEnd)
{
    for (int d = 0; d < 4; ++d)
        ASSERT_TRUE(Write(kDay + d, 5 + d));
    const std::string good = ReadFileBytes(std::string(Path()));
    std::mt19937 random(131);
    for (int round = 0; round < 800; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < changes; ++c) {
            // One change in three hits the 24-byte header. The others fall anywhere in the header
            // and the first five entries, four used and one free, because damage to counts and
            // offsets is what could lead a read astray.
            const size_t at = random() % (random() % 3 == 0 ? 24 : 24 + 16 * 5);
            bytes[at] = static_cast<char>(random());
        }
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        WriteFileBytes(std::string(Path()), bytes.data(), bytes.size());
        // A third of the keys count back by 0 to 5 days, the others name kDay to kDay + 4, the
        // last of which is not stored. Skip runs from -2 to 9 and wanted from -2 to 37, so refused
        // values are among them.
        const int32_t key = random() % 3 == 0 ? -static_cast<int32_t>(random() % 6) : kDay + static_cast<int32_t>(random() % 5);
        const auto records = Read(key, static_cast<int16_t>(static_cast<int>(random() % 12) - 2),
                                  static_cast<int16_t>(static_cast<int>(random() % 40) - 2), kDay + 3);
        // A damaged file may give wrong records or none. What must hold is that a read returns
        // whole records and no more bytes than the file has.
        ASSERT_LE(records.size(), bytes.size()) << round;
        ASSERT_EQ(0u, records.size() % 24) << round;
        // Each fiftieth round also writes a new day to the damaged file and reads it back, so
        // damage must not block later filing.
        if (round % 50 == 0) {
            ASSERT_TRUE(Write(kDay + 7, 3)) << round;
            ASSERT_EQ(3u * 24, Read(kDay + 7, -1, 0, kDay + 7).size()) << round;
        }
    }
}

}  // namespace
