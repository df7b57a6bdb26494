// Acts on a modal dialog from another thread: waits for a visible window with the caption (or
// one the given test picks), hands it to the action (which sends or posts to it) and goes on
// watching. The windows of the thread that made the closer are searched first, then the rest of
// this process's; neither the foreground nor activation counts, which another program on a shared
// display may hold.
// A window that still shows, enabled, a while after its answer did not take it (on a loaded
// machine a box may show before it takes input): it gets the answer again (the action, or the
// given `again` where the action must run once), at growing intervals. A dialog that never shows,
// or one that no answer closes within the bound, fails the test instead of leaving its modal loop
// waiting for ever: the one that stays is cancelled first.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

class ModalCloser {
public:
    // Long enough for a loaded machine, short of the suite's own time-out.
    static constexpr DWORD kBound = 60000;
    // The first wait before an answer goes again; each further one doubles it.
    static constexpr DWORD kAgain = 2000;

    ModalCloser(std::string caption, std::function<void(HWND)> action, std::function<void(HWND)> again = {})
        : ModalCloser([caption](HWND hwnd) { return TextOf(hwnd) == caption; }, std::move(action), std::move(again))
    {
    }
    ModalCloser(std::function<bool(HWND)> match, std::function<void(HWND)> action, std::function<void(HWND)> again = {})
        : m_match(std::move(match)), m_action(std::move(action)), m_again(again ? std::move(again) : m_action),
          m_owner(::GetCurrentThreadId())
    {
        // An earlier case's closed main window left its quit message: it would end the
        // dialog's modal loop at once.
        DropQuit();
        m_thread = std::thread([this] { Run(); });
    }
    ~ModalCloser()
    {
        m_stop = true;
        // The closer may be sending to a window of this thread: its sends are taken meanwhile.
        while (!m_done) {
            MSG msg;
            ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        }
        m_thread.join();
        if (m_quitPosted)
            DropQuit();  // the one that ended the modal loop
        if (m_gaveUp == kNothingShowed)
            ADD_FAILURE() << "no window the closer waited for showed within " << m_bound.load() << " ms";
        else if (m_gaveUp == kStayed)
            ADD_FAILURE() << "the window \"" << m_stayed << "\" still showed " << m_bound.load() << " ms after its first answer ("
                          << m_answers << " answers); it was cancelled";
    }
    bool Acted() const { return m_acted; }
    // Answers given, the first ones and the repeated ones.
    int Answers() const { return m_answers; }
    // A shorter bound, for a check of the closer itself.
    void SetBound(DWORD ms) { m_bound = ms; }

    // A dialog box (message boxes are ones) with the caption.
    static std::function<bool(HWND)> DialogTitled(std::string caption)
    {
        return [caption](HWND hwnd) { return ClassOf(hwnd) == "#32770" && TextOf(hwnd) == caption; };
    }
    // The answer that posts the command (IDOK, IDCANCEL, IDYES, ...).
    static std::function<void(HWND)> Command(WPARAM id)
    {
        return [id](HWND hwnd) { ::PostMessageA(hwnd, WM_COMMAND, id, 0); };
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
    enum GaveUp { kNo, kNothingShowed, kStayed };
    struct Answered {
        DWORD first;  // when the first answer was given
        DWORD last;
        DWORD wait;   // before the next one
    };
    using AnsweredMap = std::map<HWND, Answered>;
    struct Search {
        const std::function<bool(HWND)>* match;
        const AnsweredMap* answered;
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
        if (s->answered->count(hwnd) == 0 && (*s->match)(hwnd)) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    HWND Find(const AnsweredMap& answered) const
    {
        Search s{&m_match, &answered, nullptr};
        ::EnumThreadWindows(m_owner, Visit, reinterpret_cast<LPARAM>(&s));
        if (s.found == nullptr)
            ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    bool Shows(HWND hwnd) const { return ::IsWindow(hwnd) && ::IsWindowVisible(hwnd) && m_match(hwnd); }
    void Act(const std::function<void(HWND)>& answer, HWND hwnd)
    {
        // ZQ_SCREENSHOT_PAUSE (ms) leaves the dialog up for a picture of the screen.
        if (const char* pause = std::getenv("ZQ_SCREENSHOT_PAUSE"))
            ::Sleep(static_cast<DWORD>(std::atoi(pause)));
        answer(hwnd);
        ++m_answers;
    }
    // Answers every matching window, for as long as the scope lasts: a window of an earlier case
    // that matches too must not use up the action meant for the one that comes.
    void Run()
    {
        AnsweredMap answered;
        const DWORD start = ::GetTickCount();
        while (!m_stop) {
            if (HWND found = Find(answered)) {
                Act(m_action, found);
                m_acted = true;
                const DWORD now = ::GetTickCount();
                answered[found] = Answered{now, now, std::min<DWORD>(kAgain, m_bound / 4)};
                continue;
            }
            if (!m_acted && ::GetTickCount() - start > m_bound) {
                // Nothing came: a modal loop on the owner thread may wait for an answer that
                // will not come. Its quit message ends it; the destructor reports.
                m_gaveUp = kNothingShowed;
                QuitOwner();
                break;
            }
            if (!AnswerAgain(answered))
                break;
            ::Sleep(10);
        }
        m_done = true;
    }
    // False once a window stayed past the bound (it was cancelled).
    bool AnswerAgain(AnsweredMap& answered)
    {
        for (auto it = answered.begin(); it != answered.end();) {
            const HWND hwnd = it->first;
            if (!::IsWindow(hwnd)) {
                it = answered.erase(it);  // gone: a new window may come with its handle
                continue;
            }
            Answered& a = it->second;
            const DWORD now = ::GetTickCount();
            if (Shows(hwnd) && now - a.first > m_bound) {
                m_stayed = TextOf(hwnd);
                m_gaveUp = kStayed;
                Cancel(hwnd);
                return false;
            }
            // Disabled, it waits on a window of its own (a box over it): that is no lost answer.
            if (Shows(hwnd) && ::IsWindowEnabled(hwnd) && now - a.last >= a.wait) {
                Act(m_again, hwnd);
                a.last = ::GetTickCount();
                a.wait *= 2;
            }
            ++it;
        }
        return true;
    }
    // Cancel and close; a window that takes neither leaves the owner's modal loop to its quit.
    void Cancel(HWND hwnd)
    {
        ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
        ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
        const DWORD start = ::GetTickCount();
        while (Shows(hwnd) && ::GetTickCount() - start < 2000)
            ::Sleep(10);
        if (Shows(hwnd))
            QuitOwner();
    }
    void QuitOwner()
    {
        m_quitPosted = true;
        ::PostThreadMessageA(m_owner, WM_QUIT, 0, 0);
    }

    std::function<bool(HWND)> m_match;
    std::function<void(HWND)> m_action;
    std::function<void(HWND)> m_again;
    DWORD m_owner;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_acted{false};
    std::atomic<bool> m_quitPosted{false};
    std::atomic<int> m_gaveUp{kNo};
    std::atomic<int> m_answers{0};
    std::atomic<DWORD> m_bound{kBound};
    std::string m_stayed;  // written before m_done
    std::thread m_thread;
};
