#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>
#include "InitAnswerBuilder.h"
#include "MarketFixture.h"
#include "MarketTempFolder.h"
#include "PinyinFixture.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/RunLog.h"

namespace {
std::vector<uint32_t> g_handedBack;  // the tags of the items the owner got back, in turn

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DataInitApplyMessage()) {
        uint32_t tag = 0;
        if (HandleDataInitApply(wParam, window, &tag) == 1)
            g_handedBack.push_back(tag);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A hidden owner window on the test thread, standing in for the page frame.
class OwnerWindow {
public:
    OwnerWindow()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "DataInitOwnerTest";
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, "DataInitOwnerTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    }
    ~OwnerWindow() { Destroy(); }
    void Destroy()
    {
        if (m_window)
            DestroyWindow(m_window);
        m_window = nullptr;
    }
    HWND Get() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// Runs the test thread's messages until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout = 6000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeout)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    return true;
}

class DataInitWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp.Path().c_str());
        FreeAllMarkets();
        WriteTestPinyinFile();
        SetDataInitPollInterval(20);
        g_handedBack.clear();
        SetKeyboardIndexRebuilder([this] {
            ++applies;
            appliedOnThread = GetCurrentThreadId();
            appliedAt.push_back(GetTickCount());
            const MarketInfo* market = GetMarketInfo(0x1100);
            appliedDates.push_back(market ? market->block.tradingDate : 0);
        });
    }
    void TearDown() override
    {
        StopDataInitThread();
        SetDataInitPollInterval(1000);
        SetDataInitThreadStartHook(nullptr);
        SetKeyboardIndexRebuilder(nullptr);
        SetMarketCodeIndexBuilder(nullptr);
        FreeAllMarkets();
        SetModuleFolder(nullptr);
    }
    void Queue(const std::vector<uint8_t>& answer, HWND owner = nullptr)
    {
        StartDataInitThread(NewInitPacketItem(7, 258, owner ? owner : window.Get(), answer.data(),
                                              static_cast<int>(answer.size())));
    }
    std::string RunLog() { return MarketTempFolder::ReadBytes(std::string(GetRunLogPath())); }

    MarketTempFolder temp;
    OwnerWindow window;
    std::atomic<int> applies{0};
    DWORD appliedOnThread = 0;
    std::vector<DWORD> appliedAt;
    std::vector<int> appliedDates;
};

TEST_F(DataInitWorkerTest, TwoQueuedAnswersAreAppliedOneSecondApartInOrder)
{
    SetDataInitPollInterval(1000);
    Queue(InitAnswer({ShanghaiRecord(20070305, {{"600000", "浦发银行", 1, 0}}).Bytes()}));
    EXPECT_TRUE(IsDataInitThreadRunning());  // the first call returns once the worker runs
    Queue(InitAnswer({ShanghaiRecord(20070306, {{"600000", "浦发银行", 2, 0}}).Bytes()}, -1, true));
    EXPECT_EQ(0, applies.load());
    ASSERT_TRUE(PumpUntil([&] { return applies == 2; }));
    EXPECT_EQ(GetCurrentThreadId(), appliedOnThread);
    ASSERT_EQ(2u, appliedDates.size());
    EXPECT_EQ(20070305, appliedDates[0]);
    EXPECT_EQ(20070306, appliedDates[1]);
    EXPECT_GE(appliedAt[1] - appliedAt[0], 900u);
    const std::string log = RunLog();
    EXPECT_NE(std::string::npos, log.find("收到==请求初始化包==市场个数：1 -包含市场:上海证券(1100)"));
    EXPECT_NE(std::string::npos, log.find("收到==主推初始化包"));
    EXPECT_NE(std::string::npos, log.find("市场1:上海证券(1100), Date:20070306, Count:2, CRC:1234"));
    EXPECT_NE(std::string::npos, log.find("模块：Tickdesk  文件：.\\DataInitThread 行：335"));
    EXPECT_NE(std::string::npos, log.find("当前包初始化==全部==成功!"));
    // The market file follows the last answer, with the virtual categories.
    MarketInfo copy(0x1100);
    ASSERT_EQ(1, ReadMarketFile(&copy));
    EXPECT_EQ(20070306, int{copy.block.tradingDate});
    EXPECT_EQ(0x1140, int{GetMarketInfo(0x1100)->block.categories[30].type});
}

TEST_F(DataInitWorkerTest, RefusedRecordGivesThePartialSummary)
{
    RecordBuilder futures(0x4100, "期货", 20070305);
    futures.Category("铜", 0x4100, {{"CU0703", "沪铜", 1, 0}});
    Queue(InitAnswer({ShanghaiRecord(20070305, {{"600000", "A", 1, 0}}).Bytes(),
                      ShanghaiRecord(0, {{"600001", "B", 1, 0}}).Bytes(), futures.Bytes()}));
    ASSERT_TRUE(PumpUntil([&] { return applies == 1; }));
    EXPECT_NE(nullptr, FindStockByCode("600000", 0x1100, kSearchCode, false));
    EXPECT_EQ(nullptr, FindStockByCode("600001", 0x1100, kSearchCode, false));
    EXPECT_NE(nullptr, FindStockByCode("CU0703", 0x4100, kSearchCode, false));
    const std::string log = RunLog();
    EXPECT_NE(std::string::npos, log.find("市场3:期货(4100)"));
    EXPECT_EQ(std::string::npos, log.find("市场2:"));
    EXPECT_NE(std::string::npos, log.find("行：342"));
    EXPECT_NE(std::string::npos, log.find("当前包初始化--部分(2/3)--成功!"));
    EXPECT_EQ(0, int{GetMarketInfo(0x1100)->block.categories[30].type});  // not complete: no virtual categories
    EXPECT_TRUE(MarketTempFolder::Exists(std::string(GetMarketFilePath(0x4100))));
    // Each new market group of the answer had its categories numbered.
    EXPECT_EQ(GetGroupCommandBase(0x1000), int{GetMarketInfo(0x1100)->block.commandNumbers[0]});
    EXPECT_EQ(GetGroupCommandBase(0x4000), int{GetMarketInfo(0x4100)->block.commandNumbers[0]});
}

TEST_F(DataInitWorkerTest, TruncatedLyingAndEmptyAnswersAreRefused)
{
    const std::vector<uint8_t> good = ShanghaiRecord(20070305, {{"600000", "A", 1, 0}, {"600001", "B", 2, 0}}).Bytes();
    std::vector<uint8_t> cut = InitAnswer({good});
    cut.resize(cut.size() - 1);
    Queue(cut);                                  // the only record does not fit
    Queue(InitAnswer({good}, 5));                // claims five records
    Queue(InitAnswer({good}, 0));                // no market
    Queue(InitAnswer({good}, -3));
    Queue(std::vector<uint8_t>(20, 0));          // a head only: released silently
    StartDataInitThread(NewInitPacketItem(7, 258, nullptr, good.data(), static_cast<int>(good.size())));  // no owner
    StartDataInitThread(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return applies == 2; }));
    Sleep(200);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(2, applies.load());
    const std::string log = RunLog();
    EXPECT_NE(std::string::npos, log.find("部分(0/1)"));
    EXPECT_NE(std::string::npos, log.find("部分(1/5)"));
    size_t invalid = 0;
    for (size_t at = log.find("非法初始化包"); at != std::string::npos; at = log.find("非法初始化包", at + 1))
        ++invalid;
    EXPECT_EQ(2u, invalid);
    EXPECT_NE(std::string::npos, log.find("行：200"));
    EXPECT_EQ(3, GetMarketInfo(0x1100)->GetStockCount());
}

TEST_F(DataInitWorkerTest, EveryItemOfAnOwnerComesBackAppliedOrNot)
{
    const std::vector<uint8_t> good = ShanghaiRecord(20070305, {{"600000", "A", 1, 0}}).Bytes();
    std::vector<uint8_t> none = InitAnswer({}, 0);
    none.resize(none.size() + 4, 0);  // no market record
    std::vector<uint8_t> message = InitAnswer({}, -3);
    message.insert(message.end(), {4, 0, 0, 0, 'b', 'u', 's', 'y'});  // a message instead of markets
    const std::vector<std::vector<uint8_t>> answers = {none, std::vector<uint8_t>(20, 0), message, InitAnswer({good})};
    for (size_t i = 0; i < answers.size(); ++i)
        StartDataInitThread(NewInitPacketItem(7, 258, window.Get(), answers[i].data(),
                                              static_cast<int>(answers[i].size()), static_cast<uint32_t>(100 + i)));
    ASSERT_TRUE(PumpUntil([&] { return g_handedBack.size() == answers.size(); }))
        << g_handedBack.size() << " of " << answers.size() << " came back";
    EXPECT_EQ(g_handedBack, (std::vector<uint32_t>{100, 101, 102, 103}));
    EXPECT_EQ(1, applies.load()) << "only the answer with a market changed the tables";
    EXPECT_EQ(0, HandleDataInitApply(12345, window.Get())) << "nothing is handed back twice";
}

TEST_F(DataInitWorkerTest, LookupsDuringAnApplyNeverSeeAHalfBuiltMarket)
{
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, seen{0};
    std::thread reader([&] {
        while (!stop) {
            MarketTablesLock::ReadGuard guard;
            const MarketInfo* market = GetMarketInfo(0x1100);
            if (!market)
                continue;
            const int count = market->GetStockCount();
            const int expected = market->block.tradingDate % 100;  // answer d lists d stocks (+ the index)
            if (count != expected + 1)
                ++bad;
            for (int i = 0; i < count; ++i) {
                const StockEntry* entry = market->GetStock(i);
                if (!entry || market->FindStockIndex(entry->GetCode(), 0, kSearchCode) != i)
                    ++bad;
            }
            ++seen;
        }
    });
    int checkedInApply = 0;
    SetMarketCodeIndexBuilder([&](MarketInfo* market, int mode) {
        // On the owner's thread, mid-apply: the market is whole.
        EXPECT_EQ(1, mode);
        EXPECT_EQ(market->block.tradingDate % 100 + 1, market->GetStockCount());
        ++checkedInApply;
    });
    for (int d = 1; d <= 12; ++d) {
        std::vector<RecordStock> stocks;
        for (int i = 0; i < d; ++i)
            stocks.push_back({std::to_string(600000 + (i * 7 + d) % 13), "X", i, 0});
        Queue(InitAnswer({ShanghaiRecord(20070300 + d, stocks).Bytes()}));
    }
    EXPECT_TRUE(PumpUntil([&] { return applies == 12; }, 20000));
    stop = true;
    reader.join();
    EXPECT_EQ(0, bad.load());
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(12, checkedInApply);
}

TEST_F(DataInitWorkerTest, ClosingBeforeTheApplyEndsCleanly)
{
    RegisterFixtureMarkets();
    const int before = GetMarketInfo(0x1100)->GetStockCount();
    // The owner goes away while its answer waits: the worker drops it.
    OwnerWindow doomed;
    Queue(InitAnswer({ShanghaiRecord(20070309, {{"600009", "X", 1, 0}}).Bytes()}), doomed.Get());
    Sleep(300);  // built and posted, never pumped
    doomed.Destroy();
    Sleep(300);
    PumpUntil([] { return false; }, 100);
    // The program closes while another waits.
    Queue(InitAnswer({ShanghaiRecord(20070310, {{"600010", "X", 1, 0}}).Bytes()}));
    Sleep(300);
    const DWORD start = GetTickCount();
    StopDataInitThread();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(IsDataInitThreadRunning());
    PumpUntil([] { return false; }, 100);  // the stale message finds nothing to apply
    EXPECT_EQ(0, applies.load());
    EXPECT_EQ(before, GetMarketInfo(0x1100)->GetStockCount());
    EXPECT_EQ(nullptr, FindStockByCode("600010", 0x1100, kSearchCode, false));
    // Freeing the tables stops a running worker first.
    Queue(InitAnswer({ShanghaiRecord(20070311, {{"600011", "X", 1, 0}}).Bytes()}));
    FreeAllMarkets();
    EXPECT_FALSE(IsDataInitThreadRunning());
}

TEST_F(DataInitWorkerTest, OnlyTheOwnersThreadAppliesTheWorkersOwnAnswer)
{
    Queue(InitAnswer({ShanghaiRecord(20070305, {{"600000", "A", 1, 0}}).Bytes()}));
    Sleep(300);
    int fromOtherThread = 0;
    std::thread other([&] {
        for (WPARAM number = 0; number < 8; ++number)
            fromOtherThread += HandleDataInitApply(number);
    });
    other.join();
    EXPECT_EQ(0, fromOtherThread);
    EXPECT_EQ(0, HandleDataInitApply(12345));  // not the worker's number
    EXPECT_EQ(0, applies.load());
    ASSERT_TRUE(PumpUntil([&] { return applies == 1; }));
}

TEST_F(DataInitWorkerTest, AFailedThreadStartIsLoggedAndRetried)
{
    int starts = 0;
    SetDataInitThreadStartHook([&] { return ++starts > 1; });
    Queue(InitAnswer({ShanghaiRecord(20070305, {{"600000", "A", 1, 0}}).Bytes()}));
    EXPECT_FALSE(IsDataInitThreadRunning());
    EXPECT_NE(std::string::npos, RunLog().find("初始化线程启动失败"));
    Queue(InitAnswer({ShanghaiRecord(20070306, {{"600000", "A", 1, 0}}).Bytes()}));
    EXPECT_TRUE(IsDataInitThreadRunning());
    ASSERT_TRUE(PumpUntil([&] { return applies == 2; }));
    EXPECT_EQ(20070305, appliedDates[0]);  // the item queued before the start was kept
    EXPECT_EQ(2, starts);
}
}  // namespace
