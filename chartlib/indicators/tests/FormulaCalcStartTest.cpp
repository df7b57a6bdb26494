/*
 * Drives the background formula calculation through start, refusal, replacement, stop and exit,
 * then checks the bar lookup by date and the snapshot of a single bar. The fixture puts a
 * controllable worker into the technical-sort slot, so a test decides whether a running
 * calculation heeds a stop. Tests and worker share the state behind GetCalcState(): the test fills
 * in request, window and range before the start, and the worker writes running, sends its end
 * message and writes idle. Waiting for idle therefore comes before messages are counted or shared
 * data is cleared.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include "CalcTestSupport.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/CodeMatches.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/UnionItem.h"

namespace {

// A worker of the technical-sort slot that runs until stopped, or for a fixed time whatever
// is asked of it.
std::atomic<int> g_stubbornMs{0};
std::atomic<int> g_runs{0};

// The end message goes out before the state turns idle, so a test that has waited for idle can
// count it. While g_stubbornMs is above 0 the loop looks at the clock alone and ignores stop
// requests.
DWORD WINAPI StoppableRun(LPVOID) {
    CalcState& calc = GetCalcState();
    calc.state.store(kCalcRunning);
    ++g_runs;
    const DWORD start = GetTickCount();
    // The unsigned tick difference stays right even if the tick count wraps to 0 during the run.
    while (g_stubbornMs > 0 ? GetTickCount() - start < static_cast<DWORD>(g_stubbornMs.load()) : CalcKeepsRunning())
        Sleep(2);
    SendCalcMessage(kCalcEndMessage, calc.request != nullptr ? calc.request->flags : 0);
    calc.state.store(kCalcIdle);
    return 0;
}

HANDLE FailingCreator(LPTHREAD_START_ROUTINE, void*, DWORD*) { return nullptr; }

class FormulaCalcStart : public ::testing::Test {
protected:
    void SetUp() override {
        SetCalcRoutine(CalcRoutineKind::TechSort, &StoppableRun);
        g_stubbornMs = 0;
        g_runs = 0;
    }
    // Stop and wait come before the resets, because a running worker still reads the request and
    // the window for its end message.
    void TearDown() override {
        RequestCalcStop();
        EXPECT_TRUE(WaitForCalcIdle());
        SetCalcRoutine(CalcRoutineKind::TechSort, nullptr);
        SetCalcThreadCreator(nullptr);
        GetCalcState().request = nullptr;
        GetCalcState().window = nullptr;
        GetCalcState().range.RemoveAll();
    }
    CalcWindow window;
};

TEST_F(FormulaCalcStart, RefusalsStartNoThread) {
    StockEntry stock;
    CPtrArray blocks;
    struct Case {
        const char* name;
        // Here range decides whether the request points to a list, and stocks whether the shared
        // state holds an entry. The first missing gives -1, the second -2.
        bool request, range, stocks;
        int expected;
    } cases[] = {
        {"no request", false, true, true, -1},
        {"null range", true, false, true, -1},
        {"empty range", true, true, false, -2},
    };
    for (const Case& c : cases) {
        CalcRequest request;
        request.flags = kCalcSingle;
        request.range = c.range ? &blocks : nullptr;
        GetCalcState().request = c.request ? &request : nullptr;
        GetCalcState().window = window.Handle();
        GetCalcState().range.RemoveAll();
        if (c.stocks) GetCalcState().range.Add(&stock);
        EXPECT_EQ(c.expected, StartFormulaCalc()) << c.name;
        EXPECT_EQ(kCalcIdle, GetCalcState().state.load()) << c.name;
        // Gives a worker started by mistake time to send its message, which the next check would
        // otherwise miss.
        WaitForCalcIdle();
        EXPECT_TRUE(window.messages.empty()) << c.name;
    }
}

TEST_F(FormulaCalcStart, DefaultKindWithoutConditionEndsAtOnce) {
    StockEntry stock;
    CPtrArray blocks;
    CalcRequest request;
    request.flags = kCalcKeepCodeMatches;  // neither single nor combined
    request.range = &blocks;
    RequestScope scope(&request, window.Handle());
    GetCalcState().range.Add(&stock);
    EXPECT_EQ(1, StartFormulaCalc());
    ASSERT_TRUE(WaitForCalcIdle());
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_EQ(5u, window.messages[0].code);
    EXPECT_TRUE(window.messages[0].inProcess);  // sent through the process's register
}

TEST_F(FormulaCalcStart, FailedThreadLeavesIdleAndNextStartWorks) {
    CalcRequest request;
    request.flags = kCalcTechSort;
    RequestScope scope(&request, window.Handle());
    SetCalcThreadCreator(&FailingCreator);
    EXPECT_EQ(0, StartFormulaCalc());
    EXPECT_EQ(kCalcIdle, GetCalcState().state.load());
    SetCalcThreadCreator(nullptr);
    EXPECT_EQ(1, StartFormulaCalc());
    // Checked straight after the start, when the new thread may not have run yet, so the state has
    // to be running by the time StartFormulaCalc returns.
    EXPECT_EQ(kCalcRunning, GetCalcState().state.load());
    RequestCalcStop();
    ASSERT_TRUE(WaitForCalcIdle());
    EXPECT_EQ(1, window.Count(5));
}

TEST_F(FormulaCalcStart, RunningCalculationIsReplacedWhenItStopsInTime) {
    CalcRequest request;
    request.flags = kCalcTechSort;
    // Without a window: a worker's end message to a window of this thread would wait for the
    // thread, which sleeps through the 100 ms.
    RequestScope scope(&request, nullptr);
    ASSERT_EQ(1, StartFormulaCalc());
    EXPECT_EQ(1, StartFormulaCalc());  // the old one noticed the stop within the 100 ms
    EXPECT_EQ(2, g_runs.load());
    EXPECT_EQ(kCalcRunning, GetCalcState().state.load());
}

TEST_F(FormulaCalcStart, CalculationThatDoesNotStopInTimeRefusesTheNewOne) {
    CalcRequest request;
    request.flags = kCalcTechSort;
    RequestScope scope(&request, window.Handle());
    // 400 ms outlasts the 100 ms grace, so the second start gives up with -1. The stop request
    // then stays in the state until the old worker itself writes idle.
    g_stubbornMs = 400;
    ASSERT_EQ(1, StartFormulaCalc());
    EXPECT_EQ(-1, StartFormulaCalc());
    EXPECT_EQ(kCalcStopRequested, GetCalcState().state.load());
    ASSERT_TRUE(WaitForCalcIdle());
    EXPECT_EQ(1, g_runs.load());
    EXPECT_EQ(1, window.Count(5));
}

TEST_F(FormulaCalcStart, StopRequestOnlyTurnsRunningIntoStopping) {
    GetCalcState().state.store(kCalcIdle);
    RequestCalcStop();
    EXPECT_EQ(kCalcIdle, GetCalcState().state.load());
    CalcRequest request;
    request.flags = kCalcTechSort;
    RequestScope scope(&request, window.Handle());
    ASSERT_EQ(1, StartFormulaCalc());
    // The grace is timed on the fine clock: the tick count moves in steps of 10-16 ms.
    const auto start = std::chrono::steady_clock::now();
    RequestCalcStop();
    // The worker sees the stop soon, but its end message to a window of this thread waits while
    // the thread sleeps, so the grace runs out in full. The bound of 90 leaves some slack below
    // 100 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    ASSERT_TRUE(WaitForCalcIdle());
    EXPECT_EQ(1, window.Count(5));
}

TEST_F(FormulaCalcStart, ExitFreesTheSourcesOnlyOnceTheWorkerHasEnded) {
    CalcRequest request;
    request.flags = kCalcTechSort;
    RequestScope scope(&request, window.Handle());
    EnsureCalcDataSources();
    g_stubbornMs = 4000;  // longer than the exit waits
    ASSERT_EQ(1, StartFormulaCalc());
    EXPECT_TRUE(IsSharedCompileRefused());
    ReleaseCalcDataSources();
    EXPECT_NE(nullptr, GetCalcDataSource());  // still read by the worker: left alone
    ASSERT_TRUE(WaitForCalcIdle());
    EXPECT_FALSE(IsSharedCompileRefused());
    // The earlier call freed nothing and the worker's end does not free the sources either, so the
    // release is asked for again.
    ReleaseCalcDataSources();
    EXPECT_EQ(nullptr, GetCalcDataSource());
    EXPECT_EQ(1, EnsureCalcDataSources());
    EXPECT_NE(nullptr, GetCalcDataSource());
}

TEST(FindBarByDate, Table) {
    const std::vector<BarRecord> bars = MakeBars({1, 2, 3, 4});  // 20260105 .. 20260108
    const BarRecord one[1] = {bars[1]};
    struct Case {
        const char* name;
        const BarRecord* bars;
        int count;
        int32_t date;
        // Direction 0 gives the last bar at or before the date, direction 1 the first at or after
        // it, each -1 if there is none. FindBarAtOrAfter gives the bar count instead when the date
        // lies past the end, but -1 when there are no bars.
        int direction0, direction1, atOrAfter;
    } cases[] = {
        {"no bars", bars.data(), 0, 20260105, -1, -1, -1},
        {"null bars", nullptr, 4, 20260105, -1, -1, -1},
        {"one bar, its date", one, 1, 20260106, 0, 0, 0},
        {"one bar, before it", one, 1, 20260101, -1, 0, 0},
        {"one bar, after it", one, 1, 20260110, -1, -1, 1},
        {"exact first", bars.data(), 4, 20260105, 0, 0, 0},
        {"exact inner", bars.data(), 4, 20260107, 2, 2, 2},
        {"exact last", bars.data(), 4, 20260108, 3, 3, 3},
        {"before the first", bars.data(), 4, 20260101, -1, 0, 0},
        {"after the last", bars.data(), 4, 20260120, -1, -1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.direction0, FindBarByDate(c.date, 0, c.bars, c.count, 0)) << c.name;
        EXPECT_EQ(c.direction1, FindBarByDate(c.date, 0, c.bars, c.count, 1)) << c.name;
        EXPECT_EQ(c.atOrAfter, FindBarAtOrAfter(c.date, 0, c.bars, c.count)) << c.name;
    }
    // Between two bars, with a gap: bars of 5, 7, 9 and 11 January.
    std::vector<BarRecord> gaps = MakeBars({1, 2, 3, 4});
    for (int i = 0; i < 4; ++i) gaps[static_cast<size_t>(i)].date = 20260105 + 2 * i;
    for (int32_t date : {20260106, 20260108, 20260110}) {
        // For 20260108 this is (3 + 1) / 2 = 2, the bar of 9 January; the bar before it, index 1,
        // is 7 January.
        const int later = (date - 20260105 + 1) / 2;
        EXPECT_EQ(later - 1, FindBarByDate(date, 0, gaps.data(), 4, 0)) << date;
        EXPECT_EQ(later, FindBarByDate(date, 0, gaps.data(), 4, 1)) << date;
        EXPECT_EQ(later, FindBarAtOrAfter(date, 0, gaps.data(), 4)) << date;
    }
}

TEST(BarSnapshotTest, FortyEightBytesOfTheBarAndItsPredecessor) {
    const std::vector<BarRecord> bars = MakeBars({12000, 12500, 11800});
    LoadCalcBars(bars);
    std::unique_ptr<BarSnapshot> first(GetBarSnapshot(CalcMatch{bars[0].date, 0}));
    ASSERT_NE(nullptr, first);
    // Prices are stored in thousandths, so 12000 reads as 12.0. The first bar has no predecessor
    // and leaves fields 8 and 9 at zero. A float cannot hold the odd number 20260105 exactly, but
    // both sides round alike.
    const float expectFirst[12] = {20260105.0f, 12.0f, 12.01f, 11.99f, 12.0f, 1000.0f, 500.0f, 0, 0, 0, 0, 0};
    std::unique_ptr<BarSnapshot> second(GetBarSnapshot(CalcMatch{bars[1].date, 1}));
    ASSERT_NE(nullptr, second);
    const float expectSecond[12] = {20260106.0f, 12.5f, 12.51f, 12.49f, 12.5f, 1001.0f, 501.0f, 0, 12.0f, 12.01f, 0, 0};
    // Reads the snapshot as twelve consecutive floats from date on, 12 x 4 = 48 bytes, so date
    // must stay the first field and no other type may come between.
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(expectFirst[i], (&first->date)[i]) << "bar 0 field " << i;
        EXPECT_FLOAT_EQ(expectSecond[i], (&second->date)[i]) << "bar 1 field " << i;
    }
    // No snapshot for a zero date, a negative index, or index 3, one past the last of three bars.
    EXPECT_EQ(nullptr, GetBarSnapshot(CalcMatch{0, 0}));
    EXPECT_EQ(nullptr, GetBarSnapshot(CalcMatch{20260105, -1}));
    EXPECT_EQ(nullptr, GetBarSnapshot(CalcMatch{20260105, 3}));
    GetCalcDataSource()->SetBars(nullptr, 0, 0, 0, -1, 0, -1, 0, false);
}

}  // namespace
