// The report tables' one-shot delayed timer: it fires once, for a live table only.
#include <gtest/gtest.h>
#include <memory>
#include "tickdesk/grid/GridDelayedTimer.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {

class CDelayCountingTable : public CZqGridTable {
public:
    void OnDelayedTimer(int a, int b) override
    {
        ++calls;
        args = a | b;
    }
    int calls = 0;
    int args = -1;
};

// Serves the thread's messages until the table's work ran or two seconds passed, then a
// little longer so that a second firing would be seen.
void PumpUntilCalled(const CDelayCountingTable& table)
{
    const DWORD start = ::GetTickCount();
    DWORD calledAt = 0;
    while (::GetTickCount() - start < 2000 && (calledAt == 0 || ::GetTickCount() - calledAt < 300)) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        if (table.calls > 0 && calledAt == 0)
            calledAt = ::GetTickCount();
        ::Sleep(10);
    }
}

}  // namespace

TEST(GridDelayedTimerTest, FiresOnceForTheLiveTableThatSetIt)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "delayed timer", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    CDelayCountingTable table;
    table.SetAutoDelete(false);
    ASSERT_NE(0, table.Create(CRect(0, 0, 200, 200), &host, 1));
    EXPECT_EQ(GridDelayedTimerId(&table) & 0xFFFFFFFF, table.RequesterId());
    EXPECT_GT(GridDelayedTimerId(&table), UINT_PTR{0xFFFFFFFF}) << "never a fixed timer id of the table";
    ASSERT_TRUE(StartGridDelayedTimer(&table));
    PumpUntilCalled(table);
    EXPECT_EQ(table.calls, 1) << "one shot";
    EXPECT_EQ(table.args, 0);
    table.DestroyWindow();
    host.DestroyWindow();
}

TEST(GridDelayedTimerTest, AStaleOrForeignIdCallsNoTable)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "delayed timer", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    auto table = std::make_unique<CDelayCountingTable>();
    table->SetAutoDelete(false);
    ASSERT_NE(0, table->Create(CRect(0, 0, 200, 200), &host, 1));
    const HWND window = table->m_hWnd;
    const UINT_PTR id = GridDelayedTimerId(table.get());
    // An id without the tag, or one naming the table from another window, does nothing.
    GridTimerProc(window, WM_TIMER, table->RequesterId(), 0);
    GridTimerProc(host.m_hWnd, WM_TIMER, id, 0);
    EXPECT_EQ(table->calls, 0);
    GridTimerProc(window, WM_TIMER, id, 0);
    EXPECT_EQ(table->calls, 1);
    table->DestroyWindow();
    table.reset();
    // The table is gone: its id names nothing now.
    GridTimerProc(window, WM_TIMER, id, 0);
    GridTimerProc(NULL, WM_TIMER, 0, 0);
    EXPECT_FALSE(StartGridDelayedTimer(nullptr));
    host.DestroyWindow();
}

TEST(GridDelayedTimerTest, TempIntPtrKeepsTheLastValueInOnePlace)
{
    int* first = TempIntPtr(7);
    EXPECT_EQ(*first, 7);
    int* second = TempIntPtr(-3);
    EXPECT_EQ(second, first);
    EXPECT_EQ(*first, -3);
}
