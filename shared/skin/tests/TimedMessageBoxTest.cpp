// The timed message box: its countdown text, the answer at the timeout and the user's answer,
// and that only the box it opened is changed and answered.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "shared/skin/TimedMessageBox.h"

namespace {

const char kText[] = "系统快速隐藏，您可以按下相同的快捷键还原窗口";
const char kCountdown[] = "\n等待时间: %i 秒";
const char kCaption[] = "等待";

std::string TextOf(HWND hWnd)
{
    char text[512] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

// The message box's text: the static child of the box whose id is above 9.
std::string BoxText(HWND hBox)
{
    for (HWND h = ::GetWindow(hBox, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[16] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        if (lstrcmpiA(cls, "STATIC") == 0 && ::GetDlgCtrlID(h) > 9 && !TextOf(h).empty())
            return TextOf(h);
    }
    return "";
}

// The watcher's bound: past it, it closes a box still up with Cancel.
constexpr DWORD kGiveUpMs = 15000;

// Watches the test thread's message box from another thread: its text at given times, and
// optionally answers it.
struct Watcher {
    DWORD thread = ::GetCurrentThreadId();
    HWND decoy = NULL;
    std::vector<DWORD> at;          // ms after the box showed
    std::vector<std::string> seen;  // the box's text at those times
    UINT answerAt = 0;              // 0: never
    WPARAM answer = 0;
    DWORD gone = 0;                 // ms after start at which the box was no longer shown
    std::atomic<bool> stop{false};
    std::thread worker;

    HWND FindBox() const
    {
        struct Find { HWND decoy, found; } find = {decoy, NULL};
        ::EnumThreadWindows(
            thread,
            [](HWND h, LPARAM p) -> BOOL {
                auto* f = reinterpret_cast<Find*>(p);
                char cls[16] = "";
                ::GetClassNameA(h, cls, sizeof(cls));
                if (h != f->decoy && lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(h)) {
                    f->found = h;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.found;
    }

    void Start()
    {
        seen.resize(at.size());
        worker = std::thread([this] {
            const DWORD start = ::GetTickCount();
            size_t next = 0;
            bool answered = false, shown = false;
            DWORD shownAt = 0;
            while (!stop) {
                const DWORD now = ::GetTickCount() - start;
                const bool up = FindBox() != NULL;
                if (shown && !up && gone == 0)
                    gone = now;
                if (up && !shown)
                    shownAt = now;
                shown = shown || up;
                // The texts are read at times after the box showed: on a loaded machine it may
                // show late.
                if (shown && next < at.size() && now - shownAt >= at[next])
                    seen[next++] = BoxText(FindBox());
                // The answer goes to a box that is up: on a loaded machine it may show late.
                if (answerAt != 0 && !answered && now >= answerAt && up) {
                    answered = true;
                    ::PostMessageA(FindBox(), WM_COMMAND, answer, 0);
                }
                if (now > kGiveUpMs) {  // never hang the run: close the box with Cancel
                    ::PostMessageA(FindBox(), WM_COMMAND, IDCANCEL, 0);
                    break;
                }
                ::Sleep(20);
            }
        });
    }
    ~Watcher()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
    }
};

std::string WithSeconds(int seconds)
{
    char line[64];
    std::snprintf(line, sizeof(line), kCountdown, seconds);
    return std::string(kText) + line;
}

TEST(TimedMessageBox, CountsDownAndAnswersWithTheCommandLeavingAnotherBoxOfItsCaptionAlone)
{
    // A top-level dialog of the same caption with the same text, which the box must not touch.
    HWND decoy = ::CreateWindowExA(0, "#32770", kCaption, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    ASSERT_NE(decoy, (HWND)NULL);
    HWND decoyText = ::CreateWindowExA(0, "STATIC", WithSeconds(5).c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 200, 50,
                                       decoy, reinterpret_cast<HMENU>(100), NULL, NULL);
    Watcher watch;
    watch.decoy = decoy;
    watch.at = {300, 1400};
    watch.Start();
    int answered = -1;
    const DWORD start = ::GetTickCount();
    const int result = TimedMessageBox(MB_ICONQUESTION, kText, kCaption, 5000, IDYES, kCountdown, NULL, &answered);
    const DWORD elapsed = ::GetTickCount() - start;
    watch.stop = true;
    watch.worker.join();
    EXPECT_EQ(result, IDYES);
    EXPECT_EQ(answered, 0) << "the timeout answered";
    EXPECT_GE(elapsed, 4900u);
    EXPECT_GE(watch.gone, 4900u);
    EXPECT_LT(watch.gone, kGiveUpMs) << "closed by its timeout, not by the watcher";
    EXPECT_EQ(watch.seen[0], WithSeconds(5));
    EXPECT_EQ(watch.seen[1], WithSeconds(4));
    EXPECT_TRUE(::IsWindow(decoy)) << "the other window was not closed";
    EXPECT_EQ(TextOf(decoyText), WithSeconds(5)) << "nor its text changed";
    ::DestroyWindow(decoy);
}

TEST(TimedMessageBox, TheUserAnswerReturnsAndReportsOne)
{
    Watcher watch;
    watch.answerAt = 500;
    watch.answer = IDNO;
    watch.Start();
    int answered = -1;
    const int result = TimedMessageBox(MB_YESNO, kText, kCaption, 5000, IDYES, kCountdown, NULL, &answered);
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(answered, 1);
}

TEST(TimedMessageBox, AnEmptyCountdownShowsTheTextAloneAndStillCloses)
{
    Watcher watch;
    watch.at = {300, 1300};
    watch.Start();
    int answered = -1;
    const DWORD start = ::GetTickCount();
    const int result = TimedMessageBox(MB_OK, kText, "计时", 2000, IDYES, "", NULL, &answered);
    EXPECT_GE(::GetTickCount() - start, 1900u);
    watch.stop = true;
    watch.worker.join();
    EXPECT_EQ(result, IDYES);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(watch.seen[0], kText);
    EXPECT_EQ(watch.seen[1], kText);
    EXPECT_GT(watch.gone, 1900u);
    EXPECT_LT(watch.gone, kGiveUpMs);
}

}  // namespace
