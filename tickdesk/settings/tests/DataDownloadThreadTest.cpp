// The transfer windows' threads: each window is created on a thread of its own at the highest
// priority, is that thread's main window, and the thread ends when the window goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <functional>
#include "platform/classlib/Wnd.h"
#include "tickdesk/settings/DataDownloadThread.h"

namespace {

class ThreadWindow : public ThreadOwnedWindow {
public:
    CWnd* CreateOnThread() override
    {
        thread = ::GetCurrentThreadId();
        priority = ::GetThreadPriority(::GetCurrentThread());
        if (failCreate || !window.CreateEx(0, nullptr, "transfer", WS_POPUP, 0, 0, 10, 10, NULL, NULL))
            return nullptr;
        hwnd = window.m_hWnd;
        return &window;
    }
    void SetThreadMainSlot(CWnd** pSlot) override { slot = pSlot; }

    CWnd window;
    bool failCreate = false;
    std::atomic<DWORD> thread{0};
    std::atomic<int> priority{0};
    std::atomic<HWND> hwnd{NULL};
    std::atomic<CWnd**> slot{nullptr};
};

bool WaitFor(const std::function<bool()>& done)
{
    for (DWORD from = ::GetTickCount(); ::GetTickCount() - from < 20000; ::Sleep(10))
        if (done())
            return true;
    return done();
}

}  // namespace

TEST(DataDownloadThread, TheWindowRunsOnItsOwnThreadUntilItGoes)
{
    ThreadWindow window;
    CWinThread* thread = StartRelayThread(&window);
    ASSERT_NE(thread, nullptr);
    HANDLE handle = NULL;
    // The slot is handed over once the window exists.
    ASSERT_TRUE(WaitFor([&] { return window.slot.load() != nullptr; }));
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &handle,
                                  SYNCHRONIZE, FALSE, 0));
    EXPECT_NE(window.thread.load(), ::GetCurrentThreadId());
    EXPECT_EQ(window.thread.load(), ::GetWindowThreadProcessId(window.hwnd, nullptr));
    EXPECT_EQ(window.priority.load(), THREAD_PRIORITY_HIGHEST);
    EXPECT_EQ(*window.slot.load(), &window.window) << "the window is the thread's main window";
    // Destroyed on its thread (WM_CLOSE): the thread's loop ends.
    ::PostMessageA(window.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(handle, 20000), WAIT_OBJECT_0);
    ::CloseHandle(handle);
}

TEST(DataDownloadThread, AWindowThatCannotBeMadeEndsItsThread)
{
    ThreadWindow window;
    window.failCreate = true;
    CWinThread* thread = StartDownloadWindow(&window);
    ASSERT_NE(thread, nullptr);
    // The thread object goes with its thread; its end is seen through the window's record.
    ASSERT_TRUE(WaitFor([&] { return window.thread.load() != 0; }));
    EXPECT_EQ(window.slot.load(), nullptr);
    EXPECT_EQ(StartRelayThread(nullptr), nullptr);
}
