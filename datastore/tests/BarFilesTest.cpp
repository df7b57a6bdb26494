#include <cstring>
#include <thread>
#include <gtest/gtest.h>
#include "StoreFixture.h"
#include "datastore/BarFileCache.h"
#include "datastore/DataBuffer.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/ExRightBars.h"
#include "shared/market/ExRightFile.h"

namespace {

class BarFilesTest : public ::testing::Test {
protected:
    BarBlock Read(const StockKey& key, int mode, uint16_t held, int16_t wanted, int16_t kind = 16, int exRights = 0)
    {
        const std::vector<uint8_t> packet = HistoryRequest(key, held, wanted, kind);
        BarRequest body;
        std::memcpy(&body, packet.data() + 20, sizeof(body));
        return source_.ReadBars(packet.data(), &body, mode, exRights);
    }
    static void ExpectSame(const BarRecord* expected, const BarBlock& got, size_t count)
    {
        ASSERT_EQ(count, got.size());
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(0, std::memcmp(&expected[i], &got[i], sizeof(BarRecord))) << i;
    }

    StoreFolders folders_;
    LocalDataSource source_;
    const StockKey key_ = MakeKey(0x1101, "600000");
};

TEST_F(BarFilesTest, OlderBarsBeforeThoseHeld)
{
    const std::vector<BarRecord> bars = MakeBars(10);
    folders_.WriteDayBars(key_, bars);
    // Ten bars, four held, ten wanted: the file is shorter than the span, so the six oldest.
    ExpectSame(bars.data(), Read(key_, 0, 4, 10), 6);
    // Two held, three wanted: the three before the held ones.
    ExpectSame(bars.data() + 5, Read(key_, 0, 2, 3), 3);
    EXPECT_TRUE(Read(key_, 0, 10, 10).empty());
    EXPECT_TRUE(Read(key_, 0, 2, -3).empty());
    ExpectSame(bars.data(), Read(key_, 1, 10, 0), 10);  // mode 1 ignores the held count
    ExpectSame(bars.data(), Read(key_, 2, 0, 1), 10);
    EXPECT_TRUE(Read(key_, 2, 1, 1).empty());
}

TEST_F(BarFilesTest, EachReadHasItsOwnBars)
{
    const StockKey other = MakeKey(0x1101, "600001");
    const std::vector<BarRecord> first = MakeBars(4, 20200101);
    const std::vector<BarRecord> second = MakeBars(7, 20210101);
    folders_.WriteDayBars(key_, first);
    folders_.WriteDayBars(other, second);
    const BarBlock a = Read(key_, 1, 0, 0);
    const BarBlock b = Read(other, 1, 0, 0);
    ExpectSame(first.data(), a, 4);  // not overwritten by the second read
    ExpectSame(second.data(), b, 7);

    // Readers on two threads at once (the background calculation reads bars too).
    bool good[2] = {true, true};
    auto reader = [&](int which) {
        LocalDataSource source;
        for (int i = 0; i < 200; ++i) {
            const BarBlock got = Read(which ? other : key_, 1, 0, 0);
            const std::vector<BarRecord>& want = which ? second : first;
            if (got.size() != want.size() || std::memcmp(got.data(), want.data(), want.size() * sizeof(BarRecord)) != 0)
                good[which] = false;
        }
    };
    std::thread t0(reader, 0), t1(reader, 1);
    t0.join();
    t1.join();
    EXPECT_TRUE(good[0]);
    EXPECT_TRUE(good[1]);
}

// Reading only reads: a read-only file is read, and a period without a file leaves no
// folder behind (a screening run looks up thousands of files).
TEST_F(BarFilesTest, ReadsOpenForReadingOnlyAndCreateNoFolder)
{
    const std::vector<BarRecord> bars = MakeBars(5);
    const std::string path = folders_.WriteDayBars(key_, bars);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectSame(bars.data(), Read(key_, 1, 0, 0), 5);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    CString week;
    const int16_t period = 7;
    GetLocalDataFilePath(week, &key_, 16, 0, "", &period);
    const std::string folder = std::string(week).substr(0, std::string(week).find_last_of('\\'));
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.c_str()));
    const std::vector<uint8_t> packet = HistoryRequest(key_, 0, 100, 16, period);
    BarRequest body;
    std::memcpy(&body, packet.data() + 20, sizeof(body));
    EXPECT_TRUE(source_.ReadBars(packet.data(), &body, 1, 0).empty());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.c_str())) << folder;
    EXPECT_EQ(std::string(week), folders_.DayFile(key_, 16, period)) << "the same path as the writers'";
}

// A file held open by a writer that shares nothing cannot be opened: what is read then came
// from memory.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~ExclusiveHold() { Release(); }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (Held())
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

FILETIME WrittenAt(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

void SetWrittenAt(const std::string& path, FILETIME at)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &at));
    CloseHandle(file);
}

// A screening run again reads the files it read before: those unchanged are not opened, those
// changed (in size or write time) are read anew, and a file gone reads as none.
TEST_F(BarFilesTest, UnchangedFilesAreNotOpenedAgainAndChangedOnesAreRead)
{
    const std::vector<BarRecord> bars = MakeBars(5, 20200101);
    const std::string path = folders_.WriteDayBars(key_, bars);
    ExpectSame(bars.data(), Read(key_, 1, 0, 0), 5);
    {
        ExclusiveHold hold(path);
        ASSERT_TRUE(hold.Held());
        ExpectSame(bars.data(), Read(key_, 1, 0, 0), 5);
        ExpectSame(bars.data() + 2, Read(key_, 0, 1, 2), 2);  // the older window of the same bars
    }
    // The same size, written later: read anew.
    const FILETIME first = WrittenAt(path);
    const std::vector<BarRecord> other = MakeBars(5, 20210101);
    folders_.WriteDayBars(key_, other);
    FILETIME later = first;
    later.dwHighDateTime += 1;
    SetWrittenAt(path, later);
    ExpectSame(other.data(), Read(key_, 1, 0, 0), 5);
    // Another size at the same write time: read anew.
    const std::vector<BarRecord> longer = MakeBars(6, 20220101);
    folders_.WriteDayBars(key_, longer);
    SetWrittenAt(path, later);
    ExpectSame(longer.data(), Read(key_, 1, 0, 0), 6);
    // Part of a bar: none.
    WriteFileBytes(path, longer.data(), sizeof(BarRecord) * 2 + 3);
    EXPECT_TRUE(Read(key_, 1, 0, 0).empty());
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_TRUE(Read(key_, 1, 0, 0).empty());
}

TEST_F(BarFilesTest, TheCacheKeepsTheMostRecentlyReadFilesWithinItsBound)
{
    BarFileCache cache(2 * 10 * sizeof(BarRecord));  // two files of ten bars
    const StockKey keys[] = {MakeKey(0x1101, "600010"), MakeKey(0x1101, "600011"), MakeKey(0x1101, "600012")};
    std::string paths[3];
    for (int i = 0; i < 3; ++i)
        paths[i] = folders_.WriteDayBars(keys[i], MakeBars(10, 20200101 + 10000 * i));
    EXPECT_EQ(10u, cache.Read(paths[0].c_str())->size());
    EXPECT_EQ(10u, cache.Read(paths[1].c_str())->size());
    EXPECT_EQ(10u, cache.Read(paths[0].c_str())->size());  // 0 is now the most recent
    EXPECT_EQ(10u, cache.Read(paths[2].c_str())->size());  // 1 goes
    EXPECT_EQ(2 * 10 * sizeof(BarRecord), cache.BytesKept());
    ExclusiveHold hold0(paths[0]), hold1(paths[1]), hold2(paths[2]);
    EXPECT_EQ(10u, cache.Read(paths[0].c_str())->size());
    EXPECT_EQ(10u, cache.Read(paths[2].c_str())->size());
    EXPECT_TRUE(cache.Read(paths[1].c_str())->empty()) << "no longer kept, and it cannot be opened";
    // A file larger than the bound is read but not kept.
    BarFileCache small(5 * sizeof(BarRecord));
    hold0.Release();
    EXPECT_EQ(10u, small.Read(paths[0].c_str())->size());
    EXPECT_EQ(0u, small.BytesKept());
}

TEST_F(BarFilesTest, ExRightsAdjustDayBarsOnly)
{
    std::vector<BarRecord> bars = {MakeBar(20240102, 10000), MakeBar(20240103, 10000), MakeBar(20240110, 5000)};
    folders_.WriteDayBars(key_, bars);
    ExRightItem item{};
    item.kind = 1;
    item.date = 20240110;
    item.bonusShares = 1.0f;  // ten for ten: earlier prices halve
    item.ComputeTerms();
    LoadExRightFile("");  // an empty map: there is no ex-rights file
    ASSERT_NE(nullptr, FindExRightList(&key_));
    FindExRightList(&key_)->push_back(item);

    const BarBlock adjusted = Read(key_, 1, 0, 0, 16, 1);
    ASSERT_EQ(3u, adjusted.size());
    EXPECT_EQ(5000, adjusted[0].close);
    EXPECT_EQ(5000, adjusted[1].close);
    EXPECT_EQ(5000, adjusted[2].close);
    ExpectSame(bars.data(), Read(key_, 1, 0, 0, 16, 0), 3);

    // Five-minute bars with an ex-rights mode come back as stored.
    const std::string minutePath = folders_.DayFile(key_, 48, 1);
    std::vector<BarRecord> minutes = {MakeBar(static_cast<int32_t>(3401021000u), 10000)};
    WriteFileBytes(minutePath, minutes.data(), sizeof(BarRecord));
    ExpectSame(minutes.data(), Read(key_, 1, 0, 0, 48, 1), 1);
    FreeExRightMap(false);
}

TEST_F(BarFilesTest, LoadHistoryRecordsReadsTheWholeDayFile)
{
    const std::vector<BarRecord> bars = MakeBars(12);
    folders_.WriteDayBars(key_, bars);
    uint8_t packet[28] = {};
    std::memcpy(packet + 20, &key_, sizeof(key_));
    ExpectSame(bars.data(), LoadHistoryRecords(source_, packet), 12);
    const StockKey missing = MakeKey(0x1101, "600002");
    std::memcpy(packet + 20, &missing, sizeof(missing));
    EXPECT_TRUE(LoadHistoryRecords(source_, packet).empty());
}

TEST(DataBufferTest, LargeBlocksComeFromGlobalMemory)
{
    DataBuffer buffer;
    EXPECT_EQ(nullptr, buffer.Allocate(0));
    EXPECT_EQ(0, buffer.Size());
    ASSERT_NE(nullptr, buffer.Allocate(20000));
    EXPECT_FALSE(buffer.IsGlobalMemory());
    EXPECT_EQ(nullptr, GlobalHandle(buffer.Data()));
    ASSERT_NE(nullptr, buffer.Allocate(20001));
    EXPECT_TRUE(buffer.IsGlobalMemory());
    EXPECT_NE(nullptr, GlobalHandle(buffer.Data()));
    std::memset(buffer.Data(), 0x5A, 20001);
    buffer.Free();
    EXPECT_EQ(nullptr, buffer.Data());
    EXPECT_EQ(0, buffer.Size());
}

// Day bars handed with a weekly body come out as weeks; bars already of the period, and the
// groups of N days that cannot be told from days, pass unchanged.
TEST(PrepareBarsTest, DayBarsBecomeTheBodysPeriod)
{
    const int dates[] = {20240102, 20240103, 20240105, 20240108, 20240110, 20240115};
    std::vector<BarRecord> days;
    for (int i = 0; i < 6; ++i) {
        BarRecord bar{};
        bar.date = dates[i];
        bar.open = 100 + i;
        bar.high = 110 + i * (i == 1 ? 9 : 1);
        bar.low = 90 - i;
        bar.close = 105 + i;
        bar.volume = 10;
        bar.amount = 1000;
        days.push_back(bar);
    }
    BarRequest body{};
    body.kind = kDataDayBars;
    body.multiplier = 7;
    body.key = MakeKey(0x1101, "600000");
    const BarBlock weeks = PrepareBarsWithExRights(days.data(), 6, &body, 0, 0);
    ASSERT_EQ(3u, weeks.size());
    EXPECT_EQ(20240105, weeks[0].date);
    EXPECT_EQ(100, weeks[0].open);
    EXPECT_EQ(119, weeks[0].high);
    EXPECT_EQ(88, weeks[0].low);
    EXPECT_EQ(107, weeks[0].close);
    EXPECT_EQ(30u, weeks[0].volume);
    EXPECT_EQ(3000, weeks[0].amount);
    EXPECT_EQ(20240110, weeks[1].date);
    EXPECT_EQ(20240115, weeks[2].date);
    // Weeks again: unchanged.
    const BarBlock again = PrepareBarsWithExRights(weeks.data(), 3, &body, 0, 0);
    ASSERT_EQ(3u, again.size());
    EXPECT_EQ(0, std::memcmp(weeks.data(), again.data(), 3 * sizeof(BarRecord)));
    for (int16_t multiplier : {int16_t(1), int16_t(10)}) {
        body.multiplier = multiplier;
        const BarBlock same = PrepareBarsWithExRights(days.data(), 6, &body, 0, 0);
        ASSERT_EQ(6u, same.size()) << multiplier;
        EXPECT_EQ(0, std::memcmp(days.data(), same.data(), 6 * sizeof(BarRecord))) << multiplier;
    }
}

}  // namespace
