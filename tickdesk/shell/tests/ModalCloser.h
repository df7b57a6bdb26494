// Acts on a modal dialog from another thread: waits for a visible window of this process
// with the caption (or one the given test picks), hands it to the action (which sends or
// posts to it) and ends.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>

class ModalCloser {
public:
    ModalCloser(std::string caption, std::function<void(HWND)> action)
        : ModalCloser([caption](HWND hwnd) { return TextOf(hwnd) == caption; }, std::move(action))
    {
    }
    ModalCloser(std::function<bool(HWND)> match, std::function<void(HWND)> action)
        : m_match(std::move(match)), m_action(std::move(action)), m_thread([this] { Run(); })
    {
        // An earlier case's closed main window left its quit message: it would end the
        // dialog's modal loop at once.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    ~ModalCloser()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Acted() const { return m_acted; }

private:
    struct Search {
        const std::function<bool(HWND)>* match;
        const std::set<HWND>* done;
        HWND found;
    };
    static std::string TextOf(HWND hwnd)
    {
        // Never wait on a window whose thread does not answer.
        char text[256] = "";
        DWORD_PTR got = 0;
        ::SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 200, &got);
        return text;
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
    // Acts on every matching window once, for as long as the scope lasts: a window of an
    // earlier case that matches too must not use up the action meant for the one that comes.
    void Run()
    {
        std::set<HWND> done;
        while (!m_stop) {
            Search s{&m_match, &done, nullptr};
            ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
            if (s.found) {
                // ZQ_SCREENSHOT_PAUSE (ms) leaves the dialog up for a picture of the screen.
                if (const char* pause = std::getenv("ZQ_SCREENSHOT_PAUSE"))
                    ::Sleep(static_cast<DWORD>(std::atoi(pause)));
                m_action(s.found);
                m_acted = true;
                done.insert(s.found);
                continue;
            }
            ::Sleep(10);
        }
    }

    std::function<bool(HWND)> m_match;
    std::function<void(HWND)> m_action;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_acted{false};
    std::thread m_thread;
};
