// The lifetime of the program's globals: releases newest first, the exit road's order
// (workers, the formula library's close, the releases), and bounded waits for workers.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include "shared/market/MarketTables.h"
#include "tickdesk/globals/GlobalReleases.h"
#include "tickdesk/globals/OrderContainerBinder.h"
#include "tickdesk/globals/ProgramExit.h"
#include "tickdesk/globals/ProgramWorkers.h"

namespace {

// Exercises the program's shutdown: releases run in reverse order of registration, RunProgramExit
// joins the workers before it closes the formula library and runs the releases, and JoinAll gives
// up at its bound. The small release functions write their names into g_order, which the test
// compares with the run log. Worker and WorkerMain supply a thread that either obeys the stop or
// ignores it. The tests that start a thread share ProgramWorkers::Instance and call Reset before
// and after, since a stop left set would end the next worker's wait at once.
std::vector<std::string> g_order;
int* g_heapObject = nullptr;

void ReleaseFirst() { g_order.push_back("first"); }
void ReleaseSecond()
{
    g_order.push_back("second");
    // Deleting null does nothing, so clearing the pointer afterwards keeps a second call from
    // freeing the object twice, and it lets the test see that the release ran.
    delete g_heapObject;
    g_heapObject = nullptr;
}
void ReleaseThird() { g_order.push_back("third"); }

TEST(GlobalReleases, RunNewestFirstEachOnce)
{
    // A local instance keeps these names out of the program-wide list and the program's own
    // releases out of this run.
    GlobalReleases releases;
    g_order.clear();
    g_heapObject = new int(5);
    releases.Register("first", ReleaseFirst);
    releases.Register("second", ReleaseSecond);
    releases.Register("third", ReleaseThird);
    // A null function must be neither called nor logged nor left pending: the order and the run
    // log both hold just three names.
    releases.Register("none", nullptr);
    releases.RunAll();
    EXPECT_EQ((std::vector<std::string>{"third", "second", "first"}), g_order);
    EXPECT_EQ(g_order, releases.RunLog());
    EXPECT_EQ(nullptr, g_heapObject) << "a released pointer is null";
    EXPECT_TRUE(releases.Pending().empty());
    releases.RunAll();
    EXPECT_EQ(3u, g_order.size()) << "a release runs once";
}

// The order-container binder's release stands once among the others, however often it is used.
TEST(GlobalReleases, TheOrderContainerBinderReleaseIsRegisteredOnce)
{
    EXPECT_EQ(&UseOrderContainerBinder(), &GetDealcaseLibrary());
    UseOrderContainerBinder();
    const std::vector<std::string> names = GlobalReleases::Instance().Registered();
    EXPECT_EQ(std::count(names.begin(), names.end(), "g_orderContainer"), 1);
}

// The thread reaches this through a raw pointer, so it has to outlive the thread. sawStop is
// atomic because the worker writes it and the test reads it.
struct Worker {
    HANDLE ignoreStopUntil = nullptr;  // when set, the worker waits for this instead of the stop
    std::atomic<bool> sawStop{false};
};

// Both waits end after 20 seconds at the latest, so a stop that never comes cannot keep the thread
// alive for good. When the stop is ignored, sawStop stays false.
DWORD WINAPI WorkerMain(void* parameter)
{
    auto* worker = static_cast<Worker*>(parameter);
    if (worker->ignoreStopUntil != nullptr) {
        ::WaitForSingleObject(worker->ignoreStopUntil, 20000);
        return 0;
    }
    ::WaitForSingleObject(ProgramWorkers::Instance().StopEvent(), 20000);
    worker->sawStop = true;
    ::Sleep(50);  // still busy a little after the stop: the exit must wait for it
    return 0;
}

template <typename F>
F Export(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

TEST(ProgramExit, JoinsARunningWorkerThenClosesTheFormulaLibraryThenReleasesMarketsBeforeTheirTable)
{
    // The exit closes the formula library only if it is already loaded, so the module is loaded
    // here first, under the name given in the options below.
    HMODULE standIn = ::LoadLibraryA("globals_testdll.dll");
    ASSERT_NE(nullptr, standIn);
    auto watch = Export<void (*)(HANDLE)>(standIn, "GlobalsDllWatchThread");
    auto record = Export<void (*)(int*, int*, int*)>(standIn, "GlobalsDllCloseRecord");
    ASSERT_TRUE(watch && record);

    const MarketType word = 0x2340;
    ASSERT_EQ(1, RegisterMarketInfo(new MarketInfo(word)));
    ASSERT_NE(nullptr, FindMarketInfo(word));

    ProgramWorkers::Instance().Reset();
    Worker worker;
    HANDLE thread = ::CreateThread(nullptr, 0, WorkerMain, &worker, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_TRUE(ProgramWorkers::Instance().Add(thread));
    // The library gets the thread's handle so that it can note, at the moment it is closed,
    // whether the worker had ended. Looking after the exit could not show that order.
    watch(thread);

    ProgramExitOptions options;
    options.formulaLibrary = "globals_testdll.dll";
    RunProgramExit(options);

    // A timeout of 0 only asks whether the thread has ended already; a longer one could hide a
    // missing join.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 0)) << "the worker was joined";
    EXPECT_TRUE(worker.sawStop.load());
    int calls = 0, argument = -1, workerEnded = -1;
    record(&calls, &argument, &workerEnded);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, argument);
    EXPECT_EQ(1, workerEnded) << "the library closed before the worker ended";

    const std::vector<std::string> log = GetProgramExitLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ("workers joined", log[0]);
    EXPECT_EQ("VelCloseCompile(0)", log[1]);
    const auto freeAll = std::find(log.begin(), log.end(), "FreeAllMarkets");
    const auto table = std::find(log.begin(), log.end(), "g_mapMarkets");
    ASSERT_NE(log.end(), freeAll);
    ASSERT_NE(log.end(), table);
    // FreeAllMarkets works on the table, so it has to run before the table's own release. It is
    // registered after the table, and newest first puts it ahead.
    EXPECT_LT(freeAll - log.begin(), table - log.begin());
    EXPECT_EQ(nullptr, FindMarketInfo(word)) << "no MarketInfo left behind";

    ::CloseHandle(thread);
    ProgramWorkers::Instance().Reset();
    ::FreeLibrary(standIn);
}

TEST(ProgramExit, AWorkerThatDoesNotStopHoldsTheCloseOnlyForTheBound)
{
    ProgramWorkers::Instance().Reset();
    Worker worker;
    worker.ignoreStopUntil = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = ::CreateThread(nullptr, 0, WorkerMain, &worker, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_TRUE(ProgramWorkers::Instance().Add(thread));
    EXPECT_TRUE(ProgramWorkers::Instance().IsStopping() == false);
    const ULONGLONG start = ::GetTickCount64();
    // The worker ignores the stop, so JoinAll gives up after 150 ms and answers false. The stop
    // stays set and the count drops to 0: a worker that did not end is no longer listed.
    EXPECT_FALSE(ProgramWorkers::Instance().JoinAll(150));
    // Five seconds leaves room for a slow machine, yet is well short of the worker's own 20 second
    // wait, so it still tells a bounded join from one that sat the thread out.
    EXPECT_LT(::GetTickCount64() - start, 5000u);
    EXPECT_TRUE(ProgramWorkers::Instance().IsStopping());
    EXPECT_EQ(0, ProgramWorkers::Instance().Count());
    ::SetEvent(worker.ignoreStopUntil);
    // The thread still uses the worker on this stack and its event, so it is let go and waited for
    // before either disappears.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 10000));
    ::CloseHandle(thread);
    ::CloseHandle(worker.ignoreStopUntil);
    ProgramWorkers::Instance().Reset();
}

TEST(ProgramExit, TheFormulaLibraryIsClosedOnlyWhenLoaded)
{
    EXPECT_FALSE(CloseFormulaLibrary("globals_notloaded.dll"));
    EXPECT_FALSE(CloseFormulaLibrary(nullptr));
}

}  // namespace
