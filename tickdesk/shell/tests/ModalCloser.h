// Acts on a modal dialog from another thread: waits for a visible window with the caption (or
// one the given test picks), hands it to the action (which sends or posts to it) and goes on
// watching. The windows of the thread that made the closer are searched first, then the rest of
// this process's; neither the foreground nor activation counts, which another program on a shared
// display may hold. A dialog that never shows fails the test instead of leaving its modal loop
// waiting for ever.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>

class ModalCloser {
public:
    // Long enough for a loaded machine, short of the suite's own time-out.
    static constexpr DWORD kBound = 60000;

    ModalCloser(std::string caption, std::function<void(HWND)> action)
        : ModalCloser([caption](HWND hwnd) { return TextOf(hwnd) == caption; }, std::move(action))
    {
    }
    ModalCloser(std::function<bool(HWND)> match, std::function<void(HWND)> action)
        : m_match(std::move(match)), m_action(std::move(action)), m_owner(::GetCurrentThreadId()),
          m_thread([this] { Run(); })
    {
        // An earlier case's closed main window left its quit message: it would end the
        // dialog's modal loop at once.
        DropQuit();
    }
    ~ModalCloser()
    {
        m_stop = true;
        m_thread.join();
        if (m_gaveUp) {
            DropQuit();  // the one that ended the modal loop
            ADD_FAILURE() << "no window the closer waited for showed within " << kBound << " ms";
        }
    }
    bool Acted() const { return m_acted; }

    // A dialog box (message boxes are ones) with the caption.
    static std::function<bool(HWND)> DialogTitled(std::string caption)
    {
        return [caption](HWND hwnd) { return ClassOf(hwnd) == "#32770" && TextOf(hwnd) == caption; };
    }
    // Read without a message: the window's thread may be busy, or slow on a loaded machine.
    static std::string TextOf(HWND hwnd)
    {
        WCHAR wide[256] = L"";
        const int length = ::InternalGetWindowText(hwnd, wide, 256);
        char text[512] = "";
        if (length > 0)
            ::WideCharToMultiByte(CP_ACP, 0, wide, length, text, sizeof text - 1, nullptr, nullptr);
        return text;
    }
    static std::string ClassOf(HWND hwnd)
    {
        char name[64] = "";
        ::GetClassNameA(hwnd, name, sizeof name);
        return name;
    }

private:
    struct Search {
        const std::function<bool(HWND)>* match;
        const std::set<HWND>* done;
        HWND found;
    };
    static void DropQuit()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lp)
    {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(hwnd))
            return TRUE;
        if (s->done->count(hwnd) == 0 && (*s->match)(hwnd)) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    HWND Find(const std::set<HWND>& done) const
    {
        Search s{&m_match, &done, nullptr};
        ::EnumThreadWindows(m_owner, Visit, reinterpret_cast<LPARAM>(&s));
        if (s.found == nullptr)
            ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    // Acts on every matching window once, for as long as the scope lasts: a window of an
    // earlier case that matches too must not use up the action meant for the one that comes.
    void Run()
    {
        std::set<HWND> done;
        const DWORD start = ::GetTickCount();
        while (!m_stop) {
            if (HWND found = Find(done)) {
                // ZQ_SCREENSHOT_PAUSE (ms) leaves the dialog up for a picture of the screen.
                if (const char* pause = std::getenv("ZQ_SCREENSHOT_PAUSE"))
                    ::Sleep(static_cast<DWORD>(std::atoi(pause)));
                m_action(found);
                m_acted = true;
                done.insert(found);
                continue;
            }
            if (!m_acted && ::GetTickCount() - start > kBound) {
                // Nothing came: a modal loop on the owner thread may wait for an answer that
                // will not come. Its quit message ends it; the destructor reports.
                m_gaveUp = true;
                ::PostThreadMessageA(m_owner, WM_QUIT, 0, 0);
                return;
            }
            ::Sleep(10);
        }
    }

    std::function<bool(HWND)> m_match;
    std::function<void(HWND)> m_action;
    DWORD m_owner;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_acted{false};
    std::atomic<bool> m_gaveUp{false};
    std::thread m_thread;
};
