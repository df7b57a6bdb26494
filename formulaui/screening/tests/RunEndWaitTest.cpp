// The wait for a run's end: it ends with the flag, and a quit taken from the queue meanwhile
// is put back for the loop outside.
#include <gtest/gtest.h>
#include <windows.h>
#include "formulaui/screening/RunEndWait.h"

namespace {

bool g_running = true;
void CALLBACK EndRun(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(NULL, id);
    g_running = false;
}

}  // namespace

TEST(RunEndWait, EndsWhenTheRunReportsItsEnd)
{
    g_running = true;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &EndRun);
    EXPECT_TRUE(WaitForRunEnd(g_running, 60000));
    ::KillTimer(NULL, timer);
}

TEST(RunEndWait, AQuitTakenWhileWaitingIsPostedAgain)
{
    bool running = true;
    ::PostQuitMessage(7);
    EXPECT_FALSE(WaitForRunEnd(running, 5000)) << "the quit ends the wait, the run still going";
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is there for the outer loop";
    EXPECT_EQ(7u, msg.wParam);
}
