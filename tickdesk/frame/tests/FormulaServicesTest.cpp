// The formula library's services of the page frame, as "Compile Data" sent in-process to a
// frame under the virtual display: answers, progress texts and bars, block reads, the alert
// sound and text, and the live-screening requests.
#include <atomic>
#include <gtest/gtest.h>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "FixtureMarketsScope.h"
#include "FrameFixture.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "chartlib/indicators/FormulaFinanceSource.h"
#include "shared/market/FinanceFile.h"
#include "chartlib/settings/BlockFiles.h"
#include "datastore/BarRequest.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "shared/market/BarRecord.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/SharedQuoteArea.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "formula/engine/AlertHit.h"
#include "chartlib/indicators/AlertScan.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/ScreeningResultGrid.h"
#include "tickdesk/reports/GridScreenResult.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/reports/AnalysisFormulaDialog.h"
#include "tickdesk/frame/CommNotifyWindowList.h"

namespace {

// Windows gives the same number for the same registered string, so sender and receiver agree on
// the message without a shared constant.
UINT CompileData() { return ::RegisterWindowMessageA("Compile Data"); }

// A page frame that records message boxes and alert texts instead of showing them, so no service
// call can block a test on a modal box.
class ServiceFrame : public TestPageFrame {
public:
    int FrameMessageBox(LPCSTR text, LPCSTR, UINT) override
    {
        boxes.emplace_back(text);
        return IDOK;
    }
    void ShowAlertText(const CString& text) override { alerts.emplace_back(text.GetString()); }
    std::vector<std::string> boxes;
    std::vector<std::string> alerts;
};

// A window of the library's side: it records the "Compile Data" it gets and answers with a
// set value.
class LibraryWindow : public CWnd {
public:
    // "Compile Data" ends here with the preset answer and does not reach the base class; a
    // communication notice is counted and then passed on as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CompileData()) {
            seen.emplace_back(wParam, lParam);
            return answer;
        }
        if (message == GetCommDataMessage())
            ++commNotices;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    LRESULT answer = 0;
    // The lParams are kept as raw numbers. A record they point to may be gone by the time a test
    // looks, so tests compare the addresses and do not follow them.
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    int commNotices = 0;
};

struct Played {
    std::string sound;
    DWORD flags;
};
// Global because the sound player is a plain function pointer with no room for a context; a test
// that uses it clears it first.
std::vector<Played> g_played;
// A null sound, which is how playing is stopped, is recorded as an empty string.
BOOL RecordSound(LPCSTR sound, DWORD flags)
{
    g_played.push_back({sound != nullptr ? sound : "", flags});
    return TRUE;
}

// One frame and one library window for a test, over the fixture markets. The markets member is
// declared first, so it is built before the windows and removed after the destructor body has
// destroyed them.
struct ServiceWorld {
    ServiceWorld()
    {
        frame = new ServiceFrame;
        frame->Create(NULL, "services", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        library.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    }
    ~ServiceWorld()
    {
        // Service 12 empties the group tree and 14 with null closes the job window. Both live in
        // program-wide state and need the frame to answer, so they are sent before it is
        // destroyed.
        Send(12, 0);
        Send(14, 0);
        frame->CloseCalcProgress();
        library.DestroyWindow();
        frame->DestroyWindow();
    }
    // Tests go through the in-process road here because the frame answers 0 to the same message
    // from a plain SendMessage.
    LRESULT Send(WPARAM code, LPARAM argument)
    {
        return AfxSendInProcess(frame->m_hWnd, CompileData(), code, argument);
    }
    FixtureMarketsScope markets;
    ServiceFrame* frame = nullptr;
    LibraryWindow library;
};

// Every code is stored under market 0x1101, whatever its digits say. That is how a block can be
// given a member such as 000001 that finds no stock when read.
void WriteBlock(const char* name, const std::vector<const char*>& codes)
{
    std::vector<StockKey> keys;
    for (const char* code : codes)
        keys.push_back(FixtureKey(0x1101, code));
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath(name), keys));
}

}  // namespace

TEST(FormulaServices, AnswersAndLookups)
{
    ServiceWorld world;
    CPublicData* data = GetPublicData();
    // Which tests ran earlier decides whether the objects exist; creating them when absent keeps
    // the address comparison from passing as 0 against 0.
    if (data->m_pSharedFormulaObjects == nullptr)
        data->m_pSharedFormulaObjects = new SharedFormulaObjects;
    EXPECT_EQ(world.Send(0, 0), reinterpret_cast<LRESULT>(data->m_pSharedFormulaObjects)) << "the whole address";
    const StockKey key = FixtureKey(0x1101, "600000");
    StockEntry* stock = FindStock(&key, false);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(world.Send(19, reinterpret_cast<LPARAM>(&key)), reinterpret_cast<LRESULT>(stock));
    EXPECT_EQ(world.Send(65544, reinterpret_cast<LPARAM>(&key)), reinterpret_cast<LRESULT>(stock));
    const char* code = "600000";
    // This service takes the address of a pointer to the code, not the code's text itself, unlike
    // 19 and 65544, which take a key.
    EXPECT_EQ(world.Send(65537, reinterpret_cast<LPARAM>(&code)), reinterpret_cast<LRESULT>(stock));
    EXPECT_EQ(world.Send(69, 0), 2);
    EXPECT_EQ(world.Send(68, 0x1101), GetMarketPriceUnit(0x1101));
    EXPECT_EQ(world.Send(19, 0), 0) << "a null record does nothing";
    // 67: the shared range of a range description, by its address.
    RangeItem item;
    item.name = "600001";
    item.code = kRangeItemStockCode;
    CPtrArray items;
    items.Add(&item);
    CalcRequest range;
    range.range = &items;
    EXPECT_EQ(world.Send(67, reinterpret_cast<LPARAM>(&range)), reinterpret_cast<LRESULT>(&RangeStockArray()));
    // The array is shared by the program, so its size shows that the service collected the range's
    // one stock before it returned the address.
    EXPECT_EQ(RangeStockArray().GetSize(), 1) << "the range was collected";
    EXPECT_EQ(world.Send(67, 0), 0);
    EXPECT_EQ(world.Send(3, 0), 0);
    // Another process's "Compile Data" is not heard.
    EXPECT_EQ(world.frame->SendMessage(CompileData(), 19, reinterpret_cast<LPARAM>(&key)), 0);
}

TEST(FormulaServices, ProgressTextsAndBars)
{
    ServiceWorld world;
    world.Send(14, reinterpret_cast<LPARAM>("准备..."));
    CDlgWaitProgress* job = GetActiveProgressWindow();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetCaptionLine(), CString("准备..."));
    EXPECT_EQ(job->m_nStopMode, kWaitProgressDownloadMode);
    // {code, value, text, permille}
    const std::vector<std::tuple<WPARAM, int, const char*, int>> cases = {
        {13, 150, "板块统计...", 500}, {13, 99, "单股计算...", 990}, {13, 0, "单股计算...", 0},
        {36, 150, "导入中: 100%...", 1000}, {36, -5, "导入中: 0%...", 0}, {36, 42, "导入中: 42%...", 420},
    };
    // Code 13 carries two phases in one number: up to 99 it is a percentage of the single-stock
    // phase, and 150 is 50 percent of the block phase, thus 500 permille. Code 36 clamps to 0
    // through 100, so 150 gives 1000 and -5 gives 0.
    for (const auto& [code, value, text, permille] : cases) {
        world.Send(code, value);
        EXPECT_EQ(job->GetCaptionLine(), CString(text)) << code << " " << value;
        EXPECT_EQ(job->GetProgressPermille(), permille) << code << " " << value;
    }
    world.Send(14, 0);
    EXPECT_EQ(GetActiveProgressWindow(), nullptr) << "null closes the job's window";

    // The calculation's own window: code 17 reads done at 28 and total at 24.
    world.frame->ShowCalcProgress(3);
    CDlgWaitProgress* calc = GetFormulaServiceState().calcProgress;
    ASSERT_NE(calc, nullptr);
    // The bytes apart from the two counters stay zero. With 5 at offset 28 and 20 at offset 24 the
    // bar stands at 5 * 1000 / 20 = 250.
    uint8_t record[32] = {};
    int32_t total = 20, done = 5;
    std::memcpy(record + 24, &total, 4);
    std::memcpy(record + 28, &done, 4);
    world.Send(17, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(calc->GetCaptionLine(), CString("进行中: 5 / 20"));
    EXPECT_EQ(calc->GetProgressPermille(), 250);
    // A total of zero must not be divided by: the text still shows both numbers while the bar goes
    // to 0.
    total = 0;
    std::memcpy(record + 24, &total, 4);
    world.Send(17, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(calc->GetCaptionLine(), CString("进行中: 5 / 0"));
    EXPECT_EQ(calc->GetProgressPermille(), 0) << "no total, no fraction";
    world.Send(18, 0);
    EXPECT_EQ(GetFormulaServiceState().calcProgress, nullptr);
}

TEST(FormulaServices, BlockReadsAndGroups)
{
    ServiceWorld world;
    WriteBlock("五只", {"600000", "600001", "600004", "600000", "000001"});
    // 600000 appears once; 000001 is no Shanghai stock: the block reads as three.
    StockEntry* array[3] = {};
    BlockStocksRequest request{"五只", array, 3};
    CPtrArray all;
    GetPublicData()->ReadBlockFile(&all, "五只", FALSE, nullptr, nullptr, nullptr);
    // The expected count is what the block reader itself yields, so the checks below compare the
    // services with the reader and not with a fixed number.
    const INT_PTR members = all.GetSize();
    ASSERT_GE(members, 3);
    const char* name = "五只";
    EXPECT_EQ(world.Send(31, reinterpret_cast<LPARAM>(&name)), members);
    // With room for two of at least three stocks, service 30 refuses and answers 0, while 80 fills
    // what fits and answers the number it stored.
    request.capacity = 2;
    EXPECT_EQ(world.Send(30, reinterpret_cast<LPARAM>(&request)), 0) << "an array smaller than the block";
    EXPECT_EQ(world.Send(80, reinterpret_cast<LPARAM>(&request)), 2) << "at most what the array holds";
    EXPECT_EQ(array[2], nullptr) << "nothing past the capacity";
    request.capacity = 3;
    EXPECT_EQ(world.Send(30, reinterpret_cast<LPARAM>(&request)), members <= 3 ? 1 : 0);

    // The tree: "所有板块" with one block per file name, then the sections, user file first.
    const std::string folder = GetFolderPath(kFolderBlock).GetString();
    // Both definition files are overwritten whole, so the sections in the tree are exactly the
    // ones written here: one from the user file and two from the other.
    std::ofstream(folder + "UsrDefblock.def", std::ios::trunc) << "[我的]\r\n五只=1\r\n";
    std::ofstream(folder + "block.def", std::ios::trunc) << "[行业]\r\n银行=1\r\n钢铁=1\r\n[概念]\r\n军工=1\r\n";
    // Service 22 names the window that hears about the tree, so it has to come before 10. Building
    // the tree then sends that window code 0 with the tree's address.
    world.Send(22, reinterpret_cast<LPARAM>(world.library.m_hWnd));
    EXPECT_EQ(world.Send(10, 0), 1);
    const BlockGroupSet& tree = GetFormulaServiceState().tree;
    ASSERT_EQ(world.library.seen.size(), 1u);
    EXPECT_EQ(world.library.seen[0], std::make_pair(WPARAM(0), reinterpret_cast<LPARAM>(&tree)));
    std::vector<std::string> groups;
    for (const BlockGroup* group : tree.groups)
        groups.emplace_back(group->name.GetString());
    EXPECT_EQ(groups, (std::vector<std::string>{"所有板块", "我的", "行业", "概念"}));
    CStringArray names;
    // The first group is compared with the program's own list of block names, so blocks that
    // already lie in the folder do not upset the count.
    GetPublicData()->GetBlockNames(243, &names, nullptr, nullptr);
    ASSERT_EQ(tree.groups[0]->blocks.GetSize(), names.GetSize());
    bool found = false;
    for (INT_PTR i = 0; i < tree.groups[0]->blocks.GetSize(); ++i) {
        const auto* block = static_cast<const BlockGroupBlock*>(tree.groups[0]->blocks.GetAt(i));
        if (block->name == "五只") {
            found = true;
            EXPECT_EQ(block->stocks.GetSize(), members);
        }
    }
    EXPECT_TRUE(found);
    // Service 10 with a group's index reads that group's blocks and reports code 2 with the index,
    // here 2 for the section 行业.
    EXPECT_EQ(world.Send(10, 2), 1);
    ASSERT_EQ(tree.groups[2]->blocks.GetSize(), 2);
    EXPECT_EQ(static_cast<const BlockGroupBlock*>(tree.groups[2]->blocks.GetAt(1))->name, CString("钢铁"));
    EXPECT_EQ(world.library.seen.back(), std::make_pair(WPARAM(2), LPARAM(2)));

    // A statistics result past the group's stocks ends the run and stores nothing.
    FormulaServiceState& state = GetFormulaServiceState();
    // Service 15 files its results under the current group. The test selects group 1 and gives it
    // stocks by hand, which avoids a real calculation run.
    state.currentGroup = 1;
    tree.groups[1]->stocks.Append(all);
    const double values[3] = {1.5, 2.5, 9.0};
    // Valid indexes run from 0 to members - 1, so with three members this asks for index 4. The
    // receiver is told the run ended, code 1 with the group's index, and no array grows.
    BlockStatResult beyond{static_cast<int32_t>(members) + 1, values, 3};
    EXPECT_EQ(world.Send(15, reinterpret_cast<LPARAM>(&beyond)), 0);
    EXPECT_EQ(world.library.seen.back(), std::make_pair(WPARAM(1), LPARAM(1)));
    EXPECT_TRUE(tree.groups[1]->weights.empty());
    // Each result is filed at its stock's place of the universe, the capital last.
    const int32_t last = static_cast<int32_t>(tree.groups[1]->stocks.GetSize()) - 1;
    // The three numbers are split: 1.5 and 2.5 become the stock's values and 9.0 its weight. With
    // three stocks the index is 2, so both arrays grow to three places and the two before it stay
    // without values.
    BlockStatResult lastStock{last, values, 3};
    EXPECT_EQ(world.Send(15, reinterpret_cast<LPARAM>(&lastStock)), 1);
    ASSERT_EQ(tree.groups[1]->weights.size(), static_cast<size_t>(last) + 1);
    ASSERT_EQ(tree.groups[1]->values.size(), static_cast<size_t>(last) + 1);
    EXPECT_EQ(tree.groups[1]->weights[static_cast<size_t>(last)], 9.0);
    EXPECT_EQ(tree.groups[1]->values[static_cast<size_t>(last)], (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(tree.groups[1]->ValuesOf(0), nullptr) << "a stock not computed has no values";
    world.Send(12, 0);
    EXPECT_TRUE(tree.groups.empty());
    ::DeleteFileA(GetBlockFilePath("五只"));
}

TEST(FormulaServices, ScreeningWithAnEmptyRange)
{
    ServiceWorld world;
    CPtrArray emptyRange;
    CalcRequest request;
    request.range = &emptyRange;
    // Bit 0 of the options keeps the service from telling the user why it did nothing. It is tried
    // first so that the box list is known to be empty before the loud call.
    request.options = 1;
    EXPECT_EQ(world.Send(30074, reinterpret_cast<LPARAM>(&request)), 0);
    EXPECT_TRUE(world.frame->boxes.empty()) << "option bit 0: silence";
    EXPECT_EQ(GetFormulaServiceState().calcProgress, nullptr) << "nothing started";
    request.options = 0;
    world.Send(30074, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(world.frame->boxes, std::vector<std::string>{"股票范围里没有股票列表，不能选股！"});
    world.frame->boxes.clear();
    // The quote update shares the empty-range check with the screening but has a text of its own.
    EXPECT_EQ(world.Send(30077, reinterpret_cast<LPARAM>(&request)), 0);
    EXPECT_EQ(world.frame->boxes, std::vector<std::string>{"股票范围里没有股票列表，不能更新行情数据！"});
}

TEST(FormulaServices, OneScreeningSlotAndTheUpdateNoticesUntilTheDialogGoes)
{
    // The command table, the report tables and the services share one slot.
    EXPECT_EQ(GetScreeningWindowSlot(), &ScreeningWindowSlot());
    EXPECT_EQ(&ScreeningWindowSlot(), &ScreeningDialogPointer());
    ServiceWorld world;
    // The slot names the window that is to hear the update notices; here the library window plays
    // the screening dialog.
    ScreeningWindowSlot() = world.library.m_hWnd;
    RangeItem item{"600000", kRangeItemStockCode};
    CPtrArray range;
    range.Add(&item);
    CalcRequest request;
    request.range = &range;
    // Other windows may be listed already, so the checks count from this number and not from zero.
    const int listed = GetNotifyWindowCount();
    world.Send(30077, reinterpret_cast<LPARAM>(&request));
    // The request is repeated on purpose: a window listed twice would get each notice twice.
    world.Send(30077, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(GetNotifyWindowCount(), listed + 1) << "listed once, by its handle";
    CommNotify notice{};
    notice.size = kCommNotifyDataSize;
    notice.event = kCommReceived;
    BroadcastCommData(0, &notice);
    EXPECT_EQ(world.library.commNotices, 1) << "the library's window hears the notices";
    world.Send(20, 0);
    EXPECT_EQ(GetNotifyWindowCount(), listed);
    BroadcastCommData(0, &notice);
    EXPECT_EQ(world.library.commNotices, 1) << "not after service 20";
    // The slot is program-wide and the library window dies with this test, so a handle left here
    // would be stale for the next one.
    ScreeningWindowSlot() = nullptr;
}

TEST(FormulaServices, TheScansHitGoesToTheManagerWithSoundOnceAndTheAlertText)
{
    ServiceWorld world;
    g_played.clear();
    // The previous player is kept and put back at the end; until then no sound reaches the
    // machine.
    AlertSoundPlayer previous = SetAlertSoundPlayer(&RecordSound);
    world.Send(28, reinterpret_cast<LPARAM>(world.library.m_hWnd));
    // The alert scan's record: the manager fills in the alert's name.
    AlertHit hit;
    // The time packs month, day, hour and minute into decimal digits: 3051432 splits into 3, 05,
    // 14 and 32, which the alert text below prints as 03-05 14:32.
    hit.time = 3051432;
    hit.stock = FixtureKey(0x1101, "600000");
    hit.text = "CLOSE>10";
    hit.alertIndex = 0;
    // The manager answers with bits. 2 | 8 is 10, and 10 & 8 is the 8 that the service hands back
    // to the scan; the looping sound starts on this answer too.
    world.library.answer = 2 | 8;
    EXPECT_EQ(world.Send(27, reinterpret_cast<LPARAM>(&hit)), 8) << "the manager's answer AND 8";
    ASSERT_EQ(world.library.seen.size(), 1u);
    EXPECT_EQ(world.library.seen[0], (std::pair<WPARAM, LPARAM>{0, reinterpret_cast<LPARAM>(&hit)}))
        << "handed on as the manager's request 0";
    // The sound from the first hit is still looping, so a second hit must not start it again.
    world.Send(27, reinterpret_cast<LPARAM>(&hit));
    ASSERT_EQ(g_played.size(), 1u) << "one looping sound";
    // 0x20009 is SND_FILENAME, SND_LOOP and SND_ASYNC: the sound is a file, repeats until stopped,
    // and the call returns at once.
    EXPECT_EQ(g_played[0].flags, 0x20009u);
    EXPECT_EQ(g_played[0].sound, std::string(GetFolderPath(kFolderSetting).GetString()) + "AlarmSound.wav");
    world.Send(29, 0);
    ASSERT_EQ(g_played.size(), 2u);
    EXPECT_EQ(g_played[1].sound, "") << "stopped";
    world.Send(29, 0);
    EXPECT_EQ(g_played.size(), 2u) << "nothing plays: nothing to stop";
    // Bit 4 asks for the alert text. As 4 & 8 is 0, the scan gets 0 back. The hit has no
    // description, so the text says 无.
    world.library.answer = 4;
    EXPECT_EQ(world.Send(27, reinterpret_cast<LPARAM>(&hit)), 0);
    ASSERT_EQ(world.frame->alerts.size(), 1u);
    EXPECT_EQ(world.frame->alerts[0], "股票600000预警提示信息开始\r\n\r\n预警条件:CLOSE>10\r\n预警时间:03-05 14:32\r\n"
                                      "预警描述:无\r\n\r\n股票600000预警提示信息终止\r\n\r\n");
    // The manager's -1 (no such alert) and the scan's closing null record do nothing.
    world.library.answer = -1;
    // -1 has every bit set, so it has to be recognised before the bits are tested; otherwise it
    // would count as a request for sound and text and answer 8.
    EXPECT_EQ(world.Send(27, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(world.Send(27, 0), 0);
    EXPECT_EQ(world.frame->alerts.size(), 1u);
    // The manager is unregistered while its window still exists, since the registration would
    // otherwise outlive the library window.
    world.Send(28, 0);
    SetAlertSoundPlayer(previous);
}

TEST(FormulaServices, StopWaitsUntilTheScanHasLeftItsTasks)
{
    ServiceWorld world;
    AlertScanState& scan = GetAlertScanState();
    // No scan is started; setting the state to running gives the stop service something to wait
    // for.
    scan.state.store(kCalcRunning);
    // The scan leaves on its own thread after the stop request, sending a hit to this thread
    // first: the wait takes it, or the two threads would wait for each other.
    struct Leaving {
        // Atomic because the helper thread writes it and the test's thread reads it.
        std::atomic<bool> sent{false};
        HWND window;
    } leaving;
    leaving.window = world.library.m_hWnd;
    HANDLE thread = ::CreateThread(nullptr, 0, [](LPVOID argument) -> DWORD {
        auto* scan = static_cast<Leaving*>(argument);
        // The thread holds back until the stop request has moved the state away from running, so
        // the message below arrives while the service is already waiting.
        while (GetAlertScanState().state.load() == kCalcRunning)
            ::Sleep(1);
        ::SendMessageA(scan->window, CompileData(), 0, 0);
        // Set before the state goes idle: whoever sees idle can then rely on the hit having been
        // delivered, which is what the last expectation checks.
        scan->sent.store(true);
        GetAlertScanState().state.store(kCalcIdle);
        return 0;
    }, &leaving, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The helper's SendMessage cannot return until this thread takes the message, so a wait that
    // did not serve sent messages would never end.
    world.Send(26, 0);
    EXPECT_EQ(scan.state.load(), kCalcIdle) << "answered only once the scan has left";
    EXPECT_TRUE(leaving.sent.load());
    ::WaitForSingleObject(thread, 10000);
    ::CloseHandle(thread);
}

TEST(FormulaServices, LiveScreeningBatchesAndRequestBytes)
{
    std::vector<std::unique_ptr<StockEntry>> stocks;
    CPtrArray list;
    // The entries are owned by the vector of unique_ptr and the list holds bare addresses. Growing
    // the vector moves the owners but not the entries, so those addresses stay good.
    auto add = [&](MarketType type, const std::string& code) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = type;
        stock->key.SetCode(code.c_str());
        list.Add(stock.get());
        stocks.push_back(std::move(stock));
    };
    for (int i = 0; i < 2600; ++i) {
        char code[8];
        // The first digit cycles through 6, 0 and 3 and the index fills the other five: 0 gives
        // 600000, 1 gives 000001, 2 gives 300002. All 2600 codes differ.
        std::snprintf(code, sizeof code, "%c%05d", "603"[i % 3], i);
        add(i % 2 ? 0x1101 : 0x1201, code);
    }
    add(0x1100, "000300");   // an index
    add(0x1109, "600999");   // low nibble 9
    add(0x1101, "900901");   // a code beginning with 9
    add(0x2101, "000005");   // not domestic
    CPtrArray again;
    again.Add(list.GetAt(0));  // listed twice, counted once
    const auto batches = BuildLiveScreeningBatches({&list, &again});
    std::vector<size_t> sizes;
    for (const auto& batch : batches)
        sizes.push_back(batch.size());
    // The sizes add up to 2600, exactly the stocks made in the loop; the four special entries and
    // the repeated one add nothing.
    EXPECT_EQ(sizes, (std::vector<size_t>{301, 300, 300, 300, 300, 300, 300, 300, 100, 99}));

    const std::vector<StockKey> keys = {FixtureKey(0x1101, "600000"), FixtureKey(0x1201, "000001")};
    const std::vector<uint8_t> packet = BuildSharedMemoryRequest(keys, 0x12345678, 70);
    // A 32-byte head, two keys of 8 bytes, and 16 bytes that stay zero. The head repeats the first
    // key at 8, and holds the key bytes, 2 * 8 = 16, at 24 and the key count at 28.
    std::vector<uint8_t> expected(48 + 16, 0);
    expected[0] = 0x00;
    expected[1] = 0x80;
    const uint32_t requester = 0x12345678;
    std::memcpy(&expected[4], &requester, 4);
    std::memcpy(&expected[8], &keys[0], 8);
    expected[16] = 5;
    expected[20] = 1;
    expected[22] = 70;
    expected[24] = 16;
    expected[28] = 2;
    std::memcpy(&expected[32], keys.data(), 16);
    EXPECT_EQ(packet, expected);
}

TEST(FormulaServices, ScreeningResultGridMadeInTheLibrarysWindowAndCleared)
{
    ServiceWorld world;
    // The library window is made 10 by 10; it gets a real size here so that the check of the grid
    // filling the client area means something.
    world.library.MoveWindow(0, 0, 320, 240);
    // The grid is made only while a screening window is registered, so the first request runs with
    // an empty slot and must leave no trace.
    ScreeningWindowSlot() = nullptr;
    world.Send(37, reinterpret_cast<LPARAM>(world.library.m_hWnd));
    EXPECT_EQ(::GetDlgItem(world.library.m_hWnd, kScreeningGridId), (HWND)NULL) << "no screening window: no grid";
    EXPECT_EQ(FindScreeningResultGrid(), nullptr);

    ScreeningWindowSlot() = world.library.m_hWnd;
    const int listed = GetNotifyWindowCount();
    world.Send(37, reinterpret_cast<LPARAM>(world.library.m_hWnd));
    const HWND grid = ::GetDlgItem(world.library.m_hWnd, kScreeningGridId);
    ASSERT_NE(grid, (HWND)NULL);
    // On none of the frame's answer roads: the grid takes the program-wide answers.
    EXPECT_EQ(GetNotifyWindowCount(), listed + 1);
    // The high word holds the general window styles; the low word belongs to the control class and
    // is masked out of the comparison.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(grid, GWL_STYLE)) & 0xFFFF0000u, kScreeningGridStyle);
    RECT client{}, shown{};
    ::GetClientRect(world.library.m_hWnd, &client);
    ::GetWindowRect(grid, &shown);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height the grid
    // must have.
    EXPECT_EQ(shown.right - shown.left, client.right);
    EXPECT_EQ(shown.bottom - shown.top, client.bottom);
    CZqGridTable* table = FindScreeningResultGrid();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(dynamic_cast<CGridScreenResult*>(table), nullptr) << "the screening result table";
    // The table keeps fixed rows of its own, so stock i is expected at row fixed + i.
    const int fixed = table->GetFixedRowCount();
    // The array's stocks become the rows in array order.
    StockEntry stocks[3];
    const char* codes[] = {"600036", "000001", "600000"};
    CPtrArray array;
    for (int i = 0; i < 3; ++i) {
        stocks[i].key.Clear();
        stocks[i].key.type = i == 1 ? 0x1201 : 0x1101;
        stocks[i].key.SetCode(codes[i]);
        array.Add(&stocks[i]);
    }
    EXPECT_EQ(world.Send(21, reinterpret_cast<LPARAM>(&array)), 1);
    ASSERT_EQ(table->GetRowCount(), fixed + 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table->GetRowStock(fixed + i), &stocks[i]) << i;
    // A null array empties the table. The rows point straight at the entries on this stack frame,
    // so they have to go before the test ends.
    world.Send(21, 0);
    EXPECT_EQ(table->GetRowCount(), fixed) << "only the fixed rows stay";

    ::DestroyWindow(grid);  // the grid goes with its window
    EXPECT_EQ(FindScreeningResultGrid(), nullptr);
    EXPECT_EQ(world.Send(21, 0), 0);
    world.Send(20, 0);  // the screening window is going
    EXPECT_EQ(GetNotifyWindowCount(), listed) << "the grid left the answer list";
    ScreeningWindowSlot() = nullptr;
}

namespace {

// Takes the place of the real wizard library and records each opening. It says it is bound so that
// the frame uses it at all.
class WizardLibrary : public ExpressLibrary {
public:
    bool IsBound() override { return true; }
    LRESULT OpenExpress(int kind, OpenExpressRequest* request) override
    {
        kinds.push_back(kind);
        // The request may be read as the larger wizard record only when its type says so; for
        // other kinds just the kind is noted.
        if (request->type == kRequestKeyboardWizard) {
            const auto* wizard = reinterpret_cast<KeyboardWizardRequest*>(request);
            targets.push_back(wizard->placement.target);
            texts.emplace_back(request->text != nullptr ? request->text : "");
        }
        return 0x4321;
    }
    std::vector<int> kinds;
    std::vector<uint32_t> targets;
    std::vector<std::string> texts;
};

}  // namespace

TEST(FormulaServices, TypedKeyGoesToTheKeyboardWizardForTheNamedWindow)
{
    ServiceWorld world;
    // The previous library comes back as the owner and is restored at the end; the reference taken
    // next is valid until then.
    auto previous = ReplaceExpressLibrary(std::make_unique<WizardLibrary>());
    auto& library = static_cast<WizardLibrary&>(GetExpressLibrary());
    WizardKeyRecord key{world.library.m_hWnd, '6'};
    world.Send(23, reinterpret_cast<LPARAM>(&key));
    ASSERT_EQ(library.kinds, std::vector<int>{kKeyboardWizardKind});
    // The record carries the window as 32 bits. That loses nothing, because Windows keeps the
    // significant part of a window handle within 32 bits.
    EXPECT_EQ(library.targets, std::vector<uint32_t>{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(world.library.m_hWnd))});
    EXPECT_EQ(library.texts, std::vector<std::string>{"6"});
    WizardKeyRecord gone{reinterpret_cast<HWND>(0x7FFF0), '6'};  // no such window: nothing opens
    EXPECT_EQ(world.Send(23, reinterpret_cast<LPARAM>(&gone)), 0);
    EXPECT_EQ(world.Send(23, 0), 0);
    EXPECT_EQ(library.kinds.size(), 1u);
    ReplaceExpressLibrary(std::move(previous));
}

TEST(FormulaServices, ValueObjectsAreCopiesFreedByTheSameServices)
{
    ServiceWorld world;
    CalcAttachment source;
    source.flags[0] = 7;
    source.tag = 20120305;
    const CString text("收盘");
    source.SetText(&text);
    // A negative count means there is nothing to compare with, so both count checks are skipped in
    // that case.
    const int64_t before = OwnServicesAttachments();
    auto* copy = reinterpret_cast<CalcAttachment*>(world.Send(6, reinterpret_cast<LPARAM>(&source)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->flags[0], 7);
    EXPECT_EQ(copy->tag, 20120305.0);
    ASSERT_NE(copy->text, nullptr);
    EXPECT_NE(copy->text, source.text) << "the copy has a text of its own";
    EXPECT_EQ(*copy->text, text);
    if (before >= 0) {
        EXPECT_EQ(OwnServicesAttachments(), before + 1);
    }
    // A copy made by service 6 has to be returned through service 7, which also brings the
    // attachment count back to where it started.
    EXPECT_EQ(world.Send(7, reinterpret_cast<LPARAM>(copy)), 1);
    if (before >= 0) {
        EXPECT_EQ(OwnServicesAttachments(), before);
    }
    EXPECT_EQ(world.Send(6, 0), 0) << "none for a null value";
    EXPECT_EQ(world.Send(7, 0), 0);
}

TEST(FormulaServices, HistoryBarsAndTheRealtimeRecordOfACode)
{
    ServiceWorld world;
    ASSERT_EQ(EnsureCalcDataSources(), 1);
    const StockKey key = FixtureKey(0x1101, "600001");
    ASSERT_NE(FindStock(&key, false), nullptr);
    // Three day bars with everything zero except the date and a close of 1000, 1001 and 1002,
    // enough to recognise their order in the answer.
    std::vector<BarRecord> bars(3);
    for (int i = 0; i < 3; ++i) {
        std::memset(&bars[i], 0, sizeof(BarRecord));
        bars[i].date = 20120305 + i;
        bars[i].close = 1000 + i;
    }
    CString path;
    int16_t period = 1;
    GetLocalDataFileName(path, &key, kDataDayBars, 0, "", &period);
    // The folder may not exist yet, and opening an ofstream does not create one; the part before
    // the last backslash is made first.
    CreateFolderPath(path.Left(path.ReverseFind('\\')), 1);
    {
        // The inner block closes the file, so its contents are written out before the service
        // reads them.
        std::ofstream file(path.GetString(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bars.data()), static_cast<std::streamsize>(bars.size() * sizeof(BarRecord)));
    }
    // The service reads the key at offset 20, and 20 plus the 8 key bytes gives the 28 of the
    // buffer.
    uint8_t request[28] = {};
    std::memcpy(request + 20, &key, sizeof key);
    const auto* answer = reinterpret_cast<const BarRecordsAnswer*>(world.Send(65540, reinterpret_cast<LPARAM>(request)));
    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->count, 3);
    const auto* got = static_cast<const BarRecord*>(answer->records);
    EXPECT_EQ(got[0].date, 20120305);
    EXPECT_EQ(got[2].close, 1002);
    EXPECT_EQ(world.Send(65540, 0), 0);
    ::DeleteFileA(path);

    // Without a stored quote the code has no real-time record; an unknown code neither.
    EXPECT_EQ(world.Send(65543, reinterpret_cast<LPARAM>("699999")), 0);
    EXPECT_EQ(world.Send(65543, 0), 0);
}

TEST(FormulaServices, BlockStatisticsRunOverTheGroupsStocks)
{
    ServiceWorld world;
    WriteBlock("统计甲", {"600000", "600001"});
    WriteBlock("统计乙", {"600004"});
    const std::string folder = GetFolderPath(kFolderBlock).GetString();
    std::ofstream(folder + "UsrDefblock.def", std::ios::trunc) << "[统计]\r\n统计甲=1\r\n统计乙=1\r\n";
    // The other definition file is emptied, so group 1 is the user section written above and no
    // further sections follow it.
    std::ofstream(folder + "block.def", std::ios::trunc) << "";
    world.Send(22, reinterpret_cast<LPARAM>(world.library.m_hWnd));
    // The first call builds the tree and the second reads the blocks of group 1; the group cannot
    // be fetched or calculated before both.
    ASSERT_EQ(world.Send(10, 0), 1);
    ASSERT_EQ(world.Send(10, 1), 1);
    BlockGroup* group = GetFormulaServiceState().tree.groups.at(1);
    ASSERT_EQ(group->blocks.GetSize(), 2);
    world.library.seen.clear();
    const std::vector<CString> itemFormulas{"MA", "VOL"};
    // The group keeps only the address of this local vector, so the vector has to outlive the run.
    group->itemFormulas = &itemFormulas;
    // The weights are the circulating capital the calculation thread reads from the program's
    // finance map (item 11157, in units of ten thousand shares); 600001 has no record.
    InstallFormulaFinanceSource();
    const std::pair<const char*, float> capitals[] = {{"600000", 5000.0f}, {"600004", 1234.0f}};
    for (const auto& [code, capital] : capitals) {
        FinanceRecord record{};
        record.loaded = 1;
        record.items[8] = capital;
        StockKey key{};
        key.type = 0x1101;
        key.SetCode(code);
        // A record left by an earlier test is overwritten, and a new one is inserted only where
        // there was none.
        if (!UpdateFinanceRecord(&key, record))
            InsertFinanceRecord(code, record);
    }
    FinanceRecord none{};
    StockKey bare{};
    bare.type = 0x1101;
    bare.SetCode("600001");
    // Blanks whatever an earlier test stored for 600001. The result is ignored, because having no
    // record at all serves equally well.
    UpdateFinanceRecord(&bare, none);

    ASSERT_EQ(world.Send(11, 1), 1) << "the calculation started";
    const UnionCondition* items = GetCalcState().request->combined;
    ASSERT_NE(items, nullptr) << "one item per item formula";
    ASSERT_EQ(items->GetGroupCount(), 1);
    ASSERT_EQ(items->GetGroup(0)->GetItemCount(), 2);
    EXPECT_EQ(items->GetGroup(0)->GetItem(1)->m_formulaName, CString("VOL"));
    CDlgWaitProgress* job = GetActiveProgressWindow();
    ASSERT_NE(job, nullptr) << "the data-job window came with 准备...";
    const DWORD start = ::GetTickCount();
    // The end of the run is recognised by code 1 at the library window, the same report that a
    // failed result produces.
    auto ended = [&] {
        for (const auto& [code, argument] : world.library.seen)
            if (code == 1)
                return true;
        return false;
    };
    // Both conditions are needed, since the calculation can go inactive before its end is
    // reported. This thread owns the windows, so it must keep dispatching or the results would
    // never arrive; the 20 seconds bound a run that hangs.
    while ((IsCalcActive() || !ended()) && ::GetTickCount() - start < 20000) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(2);
    }
    ASSERT_TRUE(ended()) << "the run ends at the tree receiver";
    EXPECT_EQ(world.library.seen.back(), std::make_pair(WPARAM(1), LPARAM(1)));
    // 600000 and 600001 come from the first block and 600004 from the second.
    EXPECT_EQ(group->stocks.GetSize(), 3) << "the stocks of both blocks";
    ASSERT_EQ(group->weights.size(), 3u) << "one capital per stock";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(group->values[static_cast<size_t>(k)].size(), 2u) << "two items per stock";
        const auto* stock = static_cast<const StockEntry*>(group->stocks.GetAt(k));
        const CString code = stock->key.GetCode();
        // The stored figure is in units of ten thousand, so 5000 becomes 50,000,000 and 1234
        // becomes 12,340,000, while the blanked 600001 gives 0.
        const double expected = code == "600000" ? 5000.0 * 10000 : code == "600004" ? 1234.0 * 10000 : 0.0;
        EXPECT_DOUBLE_EQ(group->weights[static_cast<size_t>(k)], expected) << code.GetString();
    }
    EXPECT_EQ(GetCalcState().window, world.frame->m_hWnd) << "the frame took the results";
    EXPECT_EQ(GetCalcState().request->flags & kCalcUserBlock, kCalcUserBlock);
    ::DeleteFileA(GetBlockFilePath("统计甲"));
    ::DeleteFileA(GetBlockFilePath("统计乙"));
}

namespace {

// Finds the dialog by its caption among this thread's windows. The cancel is posted, so the dialog
// closes from its own loop and not in the middle of the enumeration.
BOOL CALLBACK CancelRangeDialog(HWND window, LPARAM seen)
{
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == "选择范围") {
        *reinterpret_cast<bool*>(seen) = true;
        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
    return TRUE;
}

// Global because a timer callback is given no argument of the test's own.
bool g_rangeDialogSeen = false;
void CALLBACK CloseRangeDialog(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), CancelRangeDialog, reinterpret_cast<LPARAM>(&g_rangeDialogSeen));
}

}  // namespace

TEST(FormulaServices, RangeDialogRunsForTheRequestingWindow)
{
    ServiceWorld world;
    g_rangeDialogSeen = false;
    // The service does not return while the dialog is open, so the timer is started first. It
    // fires inside the dialog's message loop every 200 ms and tries again until it finds the
    // window.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 200, CloseRangeDialog);
    EXPECT_EQ(world.Send(2, reinterpret_cast<LPARAM>(world.library.m_hWnd)), IDCANCEL);
    ::KillTimer(NULL, timer);
    EXPECT_TRUE(g_rangeDialogSeen);
    ASSERT_FALSE(world.library.seen.empty());
    // The library window answers 0 to this question, and the dialog still runs.
    EXPECT_EQ(world.library.seen[0].first, 3u) << "the dialog asked its requester for the current range";
    EXPECT_EQ(world.Send(2, 0), 0) << "no window, no dialog";
}

TEST(FormulaServices, QuoteAlarmListSwitchAndShow)
{
    ServiceWorld world;
    World().main->MDIActivate(world.frame);
    // The alarm switches are program-wide, so they are set to a known state first: -1 is off and 1
    // is on.
    SetAlarmRunning(-1);
    SetAlarmPopupFlag(0);
    EXPECT_EQ(world.Send(41, 0), 0);
    CDlgHQAlarmList* list = GetFormulaServiceState().quoteAlarmList;
    ASSERT_NE(list, nullptr) << "the first alarm service makes the list";
    EXPECT_FALSE(::IsWindowVisible(list->m_hWnd)) << "not shown without the pop-up option";
    world.Send(41, 1);
    EXPECT_TRUE(::IsWindowVisible(list->m_hWnd));
    EXPECT_EQ(GetFormulaServiceState().quoteAlarmList, list) << "one list";
    EXPECT_EQ(GetQuoteAlarmListWindow(), list) << "the watch requests ask this list";
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    world.Send(40, 1);
    EXPECT_EQ(GetAlarmRunning(), 1);
    EXPECT_TRUE(world.frame->IsAlarmOn());
    world.Send(40, 0);
    // Off is stored as -1, although the service is given 0.
    EXPECT_EQ(GetAlarmRunning(), -1);
    // The menu's switch turns them on and off again.
    world.frame->OnMainCommand(30022);
    EXPECT_EQ(GetAlarmRunning(), 1);
    world.frame->OnMainCommand(30022);
    EXPECT_EQ(GetAlarmRunning(), -1);
    list->DestroyWindow();
    // Destroying the window must clear both ways of reaching the list, or a later alarm service
    // would use a dead object.
    EXPECT_EQ(GetFormulaServiceState().quoteAlarmList, nullptr);
    EXPECT_EQ(GetQuoteAlarmListWindow(), nullptr);
}

namespace {

// The report-analysis page's frame as the pages would open it.
class AnalysisPageServices : public FrameDragServices {
public:
    // Hands out the frame set by the test and notes which page type was asked for, so no real page
    // has to be opened.
    CZqChildFrame* FindPageFrame(int nPageType) override
    {
        asked.push_back(nPageType);
        return frame;
    }
    CZqChildFrame* frame = nullptr;
    std::vector<int> asked;
};

}  // namespace

TEST(FormulaServices, IntervalRecordGoesToTheIntervalReportOfTheAnalysisPage)
{
    ServiceWorld world;
    uint8_t record[64] = {};
    const int32_t kind = 3;  // the table's own range comes back for this kind
    std::memcpy(record + 8, &kind, sizeof kind);
    // The frame has no page yet, so even a proper record is answered with 0.
    EXPECT_EQ(world.Send(70, reinterpret_cast<LPARAM>(record)), 0) << "no active page";

    auto* chart = new CViewCutPage;
    chart->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), world.frame, 0xE900, nullptr);
    world.frame->SetMainCutPage(chart, FALSE);
    world.frame->SetActiveViewQuiet(chart);
    auto* target = new TestPageFrame;
    target->Create(NULL, "analysis", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), World().main);
    auto* page = new CViewReportAnalysis;
    page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), target, 0xE900, nullptr);
    target->SetMainCutPage(page, FALSE);
    target->SetActiveViewQuiet(page);
    auto services = std::make_unique<AnalysisPageServices>();
    // Ownership passes to the program below; this bare pointer is valid until the previous
    // services are put back.
    AnalysisPageServices* stand = services.get();
    stand->frame = target;
    auto previous = ReplaceFrameDragServices(std::move(services));
    // Warnings are answered with IDOK without a box, since a modal one would stop the test.
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });

    EXPECT_EQ(world.Send(70, 0), 0) << "no record";
    const LRESULT answer = world.Send(70, reinterpret_cast<LPARAM>(record));
    // A single entry, although service 70 was sent twice since the services were replaced: the
    // null record is turned away before any page is looked for.
    EXPECT_EQ(stand->asked, (std::vector<int>{26024}));
    auto* table = dynamic_cast<CGridPhaseReport*>(page->GetTable());
    ASSERT_NE(table, nullptr) << "the interval report of open type 136";
    EXPECT_NE(answer, 0) << "the table heard the record's kind";
    ReplaceFrameDragServices(std::move(previous));
    target->DestroyWindow();
}
