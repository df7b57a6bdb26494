// Drives a modal window that the code under test runs on this thread: a thread timer hands
// the thread's active window to a step until the step says it is done. Message boxes of the
// class library (AfxMessageBox) are recorded and answered with OK on the way.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

struct ModalDriver {
    using Step = std::function<bool(HWND active)>;  // true: nothing more to do

    // Runs run() with the timer in place.
    template <class Run>
    static void During(Step step, Run run)
    {
        Current() = ModalDriver{std::move(step)};
        const UINT_PTR timer = ::SetTimer(NULL, 0, 50, &OnTimer);
        run();
        ::KillTimer(NULL, timer);
        Current().step = nullptr;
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
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalDriver& driver = Current();
        const HWND active = ::GetActiveWindow();
        if (active == NULL || driver.done || !driver.step)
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
