// A step run inside the modal run of a dialog the code under test opens. Tests run side by side
// on one display, where another program may take the activation at any moment (this thread's
// active window is then none): the dialog is found among this thread's shown windows by a
// control it holds, and looked for again on every tick until it shows.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <utility>

#include "platform/classlib/tests/ThreadWindow.h"

// The first window below top (at any depth) with the control id, or null.
inline HWND FindControl(HWND top, int controlId)
{
    struct Search { int id; HWND found; } search = {controlId, NULL};
    ::EnumChildWindows(top, [](HWND child, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (::GetDlgCtrlID(child) != s->id)
            return TRUE;
        s->found = child;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline bool IsShownDialog(HWND window)
{
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    return ::IsWindowVisible(window) && lstrcmpA(name, "#32770") == 0;
}

// A shown dialog of this thread holding a control with the id.
inline HWND FindShownDialog(int controlId)
{
    return FindThreadWindowIf([controlId](HWND window) {
        return IsShownDialog(window) && FindControl(window, controlId) != NULL;
    });
}

// Any shown dialog of this thread.
inline HWND FindShownDialog()
{
    return FindThreadWindowIf(IsShownDialog);
}

// A step for the dialog that the code under test shows while the object lives: run from the
// thread's message loop (the dialog's modal run) once find answers a window, looked for every
// 50 ms. One step waits at a time. A step still waiting when the object goes fails the test;
// when nothing is found for 30 s, the test fails and every dialog of the thread is
// cancelled, so that a modal run waiting for the step ends instead of hanging.
class ModalStep
{
public:
    ModalStep(std::function<HWND()> find, std::function<void(HWND)> step)
    {
        Pending& p = Current();
        p.Stop();
        p.find = std::move(find);
        p.step = std::move(step);
        p.since = ::GetTickCount();
        p.timer = ::SetTimer(NULL, 0, kTickMs, Tick);
    }
    // The shown dialog holding controlId.
    ModalStep(int controlId, std::function<void(HWND)> step)
        : ModalStep([controlId] { return FindShownDialog(controlId); }, std::move(step))
    {
    }
    ~ModalStep()
    {
        Pending& p = Current();
        if (p.timer)
            ADD_FAILURE() << "the dialog a step waited for was not shown";
        p.Stop();
    }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

private:
    static constexpr DWORD kTickMs = 50;
    static constexpr DWORD kGiveUpMs = 30000;

    struct Pending
    {
        std::function<HWND()> find;
        std::function<void(HWND)> step;
        UINT_PTR timer = 0;
        DWORD since = 0;

        void Stop()
        {
            if (timer)
                ::KillTimer(NULL, timer);
            timer = 0;
            find = nullptr;
            step = nullptr;
        }
    };

    static Pending& Current()
    {
        static Pending pending;
        return pending;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Pending& p = Current();
        if (!p.timer)
            return;
        HWND dialog = p.find();
        if (!dialog && ::GetTickCount() - p.since <= kGiveUpMs)
            return;
        auto step = std::move(p.step);
        p.Stop();
        if (dialog) {
            step(dialog);
            return;
        }
        ADD_FAILURE() << "the dialog a step waited for was not shown within 30 s";
        // Hidden dialogs too: a modal run whose dialog never showed must end as well.
        FindThreadWindowIf([](HWND window) {
            char name[16] = {};
            ::GetClassNameA(window, name, sizeof name);
            if (lstrcmpA(name, "#32770") == 0)
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
    }
};
