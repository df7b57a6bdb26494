/*
 * Tests the saving of after-hours bars and their reading back through the data source, with real
 * files in the fixture's folders. The save tests compare the file's bytes and search the run log
 * for the reason of a refusal; the read test checks whole records and separate results per thread.
 */
#include <thread>
#include "FilingFixture.h"
#include "datastore/AfterHoursData.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/Periods.h"

namespace {

// SetUp gives the market one stock, 600000, so other codes and markets serve as unknown ones.
// TearDown resets the server options and the failure hook, which are set through global calls and
// would otherwise reach the next test.
class AfterHoursDataTest : public FilingFixture {
protected:
    void SetUp() override { Market(0x1100, 0x1101, {"600000"}); }
    void TearDown() override
    {
        SetQuoteServerOptions(0);
        FileWriteAside::SetFailureHook(nullptr);
    }
    static AfterHoursHead Head(uint16_t kind, int16_t period = 0, const StockKey& key = MakeKey(0x1101, "600000"))
    {
        AfterHoursHead head{};
        head.periodCode = period;
        head.fileKind = kind;
        head.key = key;
        return head;
    }
    std::string Log() const { return ReadFileBytes(folders_.Program() + "Setting\\runlog.dat"); }
    static std::string Bytes(const std::vector<BarRecord>& bars)
    {
        return std::string(reinterpret_cast<const char*>(bars.data()), bars.size() * sizeof(BarRecord));
    }
    const StockKey a_ = MakeKey(0x1101, "600000");
};

TEST_F(AfterHoursDataTest, KindsAndPeriodCodesChooseTheFile)
{
    struct Case {
        uint16_t options;
        uint16_t kind;
        int16_t period;
        int16_t filePeriod;  // -1: refused
    };
    // With options 0 the period code is ignored, so code 7 still goes to the period 1 file, and
    // kind 32 is refused. With 0x2000 the code chooses the file: 7 goes to period 7, 5 is refused
    // for kind 16, and kind 32 is accepted with code 30.
    const std::vector<Case> cases = {
        {0, 16, 0, 1}, {0, 48, 0, 1}, {0, 192, 0, 1}, {0, 32, 0, -1}, {0, 16, 7, 1},
        {0x2000, 16, 1, 1}, {0x2000, 16, 7, 7}, {0x2000, 16, 360, 360}, {0x2000, 48, 12, 12},
        {0x2000, 16, 5, -1}, {0x2000, 32, 30, 30},
    };
    int tag = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " kind " << c.kind << " period " << c.period);
        SetQuoteServerOptions(c.options);
        // Each case has its own start date, 20200201 for the first, so a file left by an earlier
        // case cannot pass the comparison.
        const auto bars = MakeBars(3, 20200101 + 100 * ++tag);
        const AfterHoursHead head = Head(c.kind, c.period);
        const int wrote = SaveAfterHoursData(&head, bars.data(), 3);
        if (c.filePeriod < 0) {
            EXPECT_EQ(0, wrote);
            EXPECT_NE(std::string::npos, Log().find("盘后数据保存:类型错误"));
            continue;
        }
        EXPECT_EQ(1, wrote);
        EXPECT_EQ(Bytes(bars), ReadFileBytes(folders_.DayFile(a_, static_cast<int16_t>(c.kind), c.filePeriod)));
    }
}

TEST_F(AfterHoursDataTest, FailuresLeaveTheOldFileAndALogLine)
{
    const auto old = MakeBars(4);
    const std::string path = folders_.WriteDayBars(a_, old);
    const auto bars = MakeBars(2, 20250101);
    const AfterHoursHead head = Head(16);
    EXPECT_EQ(0, SaveAfterHoursData(&head, bars.data(), 0));
    EXPECT_EQ(0, SaveAfterHoursData(&head, nullptr, 2));
    EXPECT_EQ(0, SaveAfterHoursData(nullptr, bars.data(), 2));
    EXPECT_EQ(0, SaveAfterHoursData(&head, bars.data(), -1));
    EXPECT_NE(std::string::npos, Log().find("盘后数据保存:数据为空"));
    const AfterHoursHead unknown = Head(16, 0, MakeKey(0x1101, "699999"));
    EXPECT_EQ(0, SaveAfterHoursData(&unknown, bars.data(), 2));
    const AfterHoursHead noMarket = Head(16, 0, MakeKey(0x1201, "000001"));
    EXPECT_EQ(0, SaveAfterHoursData(&noMarket, bars.data(), 2));
    EXPECT_NE(std::string::npos, Log().find("盘后数据保存:行情数据没有初始化或代码不存在"));
    int steps = 0;
    // Lets the first step of the aside write pass and fails the second. The check on steps below
    // proves that the hook got that far.
    FileWriteAside::SetFailureHook([&](int) { return ++steps == 2; });
    EXPECT_EQ(0, SaveAfterHoursData(&head, bars.data(), 2));
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_GE(steps, 2);
    EXPECT_NE(std::string::npos, Log().find("盘后数据保存:文件不能打开" + path));
    // Comes last, so it covers every refused save above as well as the failed write.
    EXPECT_EQ(Bytes(old), ReadFileBytes(path));
}

TEST_F(AfterHoursDataTest, GetBarsReadsWholeRecordsPerThread)
{
    std::vector<uint8_t> request(28, 0);
    PutValue<uint16_t>(request.data(), 0, 16);
    PutValue(request.data(), 20, a_);
    EXPECT_EQ(nullptr, source_.GetBars(request.data(), 0));  // no file
    const std::string path = folders_.DayFile(a_);
    const auto bars = MakeBars(3);
    // 100 bytes are two records of 40 and a remainder of 20, so the block holds 80.
    WriteFileBytes(path, bars.data(), 100);
    const ReadBlock* block = source_.GetBars(request.data(), 0);
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(80u, block->size);
    EXPECT_EQ(0, std::memcmp(bars.data(), block->data, 80));
    std::thread other([&] {
        // The file is rewritten and read on the other thread while this thread keeps its block;
        // the join comes before the block is checked again.
        WriteFileBytes(path, bars.data() + 1, 40);
        const ReadBlock* own = source_.GetBars(request.data(), 0);
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(40u, own->size);
        EXPECT_NE(block, own);
    });
    other.join();
    EXPECT_EQ(80u, block->size);
    EXPECT_EQ(0, std::memcmp(bars.data(), block->data, 80)) << "another thread's call leaves this one's bars";
    // One byte short of a record leaves no whole bar, which reads like a missing file.
    WriteFileBytes(path, bars.data(), 39);
    EXPECT_EQ(nullptr, source_.GetBars(request.data(), 0));
    EXPECT_EQ(1, source_.Open("anything", 0));
}

}  // namespace
