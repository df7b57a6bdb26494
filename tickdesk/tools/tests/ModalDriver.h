// Drives a modal window that the code under test runs on this thread: a thread timer hands
// the thread's modal window to a step until the step says it is done. Message boxes of the
// class library (AfxMessageBox) are recorded and answered with OK on the way.
// The modal window is found among this thread's own windows: the active window when it is
// one of them, else the topmost shown and enabled one. Activation alone does not count, as
// another program on a shared display may hold it. A run that has not ended within the bound
// fails the test and has its dialogs cancelled instead of waiting for ever.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

struct ModalDriver {
    using Step = std::function<bool(HWND active)>;  // true: nothing more to do

    // Long enough for a loaded machine, short of the suite's own time-out.
    static constexpr DWORD kBound = 30000;

    // Runs run() with the timer in place.
    template <class Run>
    static void During(Step step, Run run)
    {
        Current() = ModalDriver{std::move(step)};
        Current().start = ::GetTickCount();
        const UINT_PTR timer = ::SetTimer(NULL, 0, 50, &OnTimer);
        run();
        ::KillTimer(NULL, timer);
        Current().step = nullptr;
        if (Current().gaveUp) {
            MSG msg;  // the quit that ended a loop the cancels did not
            while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
            ADD_FAILURE() << "the modal run did not end within " << kBound << " ms; its dialogs were cancelled";
        }
    }
    static std::vector<std::string>& Boxes() { return Current().boxes; }

    static ModalDriver& Current()
    {
        static ModalDriver driver;
        return driver;
    }

    Step step;
    std::vector<std::string> boxes;
    bool done = false;
    DWORD start = 0;
    bool gaveUp = false;

private:
    static std::string Text(HWND hWnd)
    {
        char text[512] = {};
        ::GetWindowTextA(hWnd, text, sizeof text);
        return text;
    }
    // A message box: a dialog window with the static text 0xFFFF and no edit.
    static bool IsMessageBox(HWND hWnd)
    {
        char name[16] = {};
        ::GetClassNameA(hWnd, name, sizeof name);
        return std::string(name) == "#32770" && ::GetDlgItem(hWnd, 0xFFFF) != NULL && ::GetDlgItem(hWnd, IDOK) != NULL &&
               ::GetWindow(hWnd, GW_OWNER) != NULL && ::FindWindowExA(hWnd, NULL, "Edit", nullptr) == NULL;
    }
    static bool Usable(HWND hWnd) { return ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd); }
    // This thread's shown, enabled top-level windows, topmost first.
    static std::vector<HWND> ThreadWindows()
    {
        std::vector<HWND> windows;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lp) -> BOOL {
                if (Usable(hWnd))
                    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hWnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        return windows;
    }
    static HWND ModalWindow(const std::vector<HWND>& windows)
    {
        const HWND active = ::GetActiveWindow();
        for (HWND hWnd : windows)
            if (hWnd == active)
                return active;
        return windows.empty() ? NULL : windows.front();
    }
    static void GiveUp(ModalDriver& driver, const std::vector<HWND>& windows)
    {
        const DWORD waited = ::GetTickCount() - driver.start;
        if (!driver.gaveUp) {
            driver.gaveUp = true;
            driver.done = true;
        }
        for (HWND hWnd : windows) {
            char name[16] = {};
            ::GetClassNameA(hWnd, name, sizeof name);
            if (std::string(name) == "#32770")
                ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }
        // A loop the cancels do not end (a window that refuses them, a plain window) is ended.
        if (waited >= kBound + 5000)
            ::PostQuitMessage(0);
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalDriver& driver = Current();
        if (!driver.step && !driver.gaveUp)
            return;
        const std::vector<HWND> windows = ThreadWindows();
        if (::GetTickCount() - driver.start >= kBound) {
            GiveUp(driver, windows);
            return;
        }
        const HWND active = ModalWindow(windows);
        if (active == NULL || driver.done)
            return;
        if (IsMessageBox(active)) {
            driver.boxes.push_back(Text(::GetDlgItem(active, 0xFFFF)));
            ::PostMessageA(active, WM_COMMAND, IDOK, 0);
            return;
        }
        Step step = driver.step;  // the step may run a nested loop
        driver.done = step(active);
    }
};
