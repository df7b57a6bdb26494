// The cost-distribution settings: the day-count slots stay ascending with -1 behind, and the
// dialog run through the frame's hook lists, adds and deletes the 火焰山 day counts.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/info/MoveCostDlg.h"
#include "tickdesk/tools/PublicInputDialog.h"

namespace {

// Checks the day-count functions on a plain array, then drives the modal dialog from a second
// thread while the test thread is inside the dialog's message loop. A lambda answers the number
// prompt, so no input box opens, and the second thread finds the windows by their visible text.
// The dialog works on the process-wide settings, so the dialog tests copy them first and write
// them back at the end, and also reset the input hooks and the service hook. What the second
// thread reads is compared after the join.
std::vector<int32_t> Slots(const int32_t (&days)[kMoveCostDayCount]) { return {std::begin(days), std::end(days)}; }

TEST(MoveCostDayCounts, AddKeepsThemAscendingWithFreeSlotsBehind)
{
    int32_t days[kMoveCostDayCount];
    std::fill(std::begin(days), std::end(days), -1);
    int32_t count = 0;
    const struct {
        int n;
        DayCountAdd result;
        int32_t count;
    } steps[] = {{5, DayCountAdd::kAdded, 1},  {20, DayCountAdd::kAdded, 2}, {10, DayCountAdd::kAdded, 3},
                 {5, DayCountAdd::kIgnored, 3}, {0, DayCountAdd::kIgnored, 3}, {-4, DayCountAdd::kIgnored, 3}};
    // The steps share one array, so each expected count builds on the rows before: 5, 20 and 10
    // take three slots, and the repeated 5, the 0 and the -4 leave the count at 3.
    for (const auto& step : steps) {
        EXPECT_EQ(AddDayCount(days, count, step.n), step.result) << step.n;
        EXPECT_EQ(count, step.count) << step.n;
    }
    EXPECT_EQ(Slots(days), (std::vector<int32_t>{5, 10, 20, -1, -1, -1, -1, -1, -1, -1}));
    // The last argument is a slot index, not a day count: slot 1 holds 10, so 20 moves down one
    // slot and a -1 fills the end.
    RemoveDayCount(days, count, 1);
    EXPECT_EQ(Slots(days), (std::vector<int32_t>{5, 20, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(count, 2);
    // Two slots are taken, so 100 to 800 fill the other eight and 800, the largest, lands in the
    // last one.
    for (int n = 1; n <= 8; ++n)
        AddDayCount(days, count, n * 100);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(AddDayCount(days, count, 7), DayCountAdd::kFull) << "an eleventh is refused";
    EXPECT_EQ(days[9], 800);
    count = 99;  // a count from the profile beyond the slots
    EXPECT_EQ(AddDayCount(days, count, 7), DayCountAdd::kFull);
    // The refused call still pulls the count back from 99 to the number of slots.
    EXPECT_EQ(count, 10);
}

// LB_GETTEXT is given no buffer size, so a row must fit 127 bytes and the terminator. A row that
// does not exist leaves the text empty.
std::string RowText(HWND list, int row)
{
    char text[128] = "";
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<std::string> Rows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        rows.push_back(RowText(list, i));
    return rows;
}

// Travels through the LPARAM of both enumerations; found stays NULL until a child matches.
struct Wanted {
    const char* child;
    HWND found;
};

// Compares the whole text, not a part of it, and returns FALSE to end the enumeration at the first
// match. The stored window is the direct parent of the matching child.
BOOL CALLBACK HasChildText(HWND child, LPARAM lp)
{
    auto* wanted = reinterpret_cast<Wanted*>(lp);
    char text[128] = "";
    ::GetWindowTextA(child, text, sizeof text);
    if (std::string(text) == wanted->child) {
        wanted->found = ::GetParent(child);
        return FALSE;
    }
    return TRUE;
}

// A visible window of this process whose child shows the text.
HWND FindWindowWithText(const char* text)
{
    Wanted wanted{text, NULL};
    ::EnumWindows(
        [](HWND hwnd, LPARAM lp) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(hwnd, &pid);
            if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd))
                ::EnumChildWindows(hwnd, HasChildText, lp);
            // The inner enumeration cannot stop the outer one, so the outer one looks at found to
            // decide whether to go on.
            return reinterpret_cast<Wanted*>(lp)->found == NULL ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

// Gives NULL while the dialog is not yet visible, so the callers poll it.
HWND FindDialog()
{
    HWND found = NULL;
    ::EnumWindows(
        [](HWND hwnd, LPARAM lp) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(hwnd, &pid);
            char text[64] = "";
            ::GetWindowTextA(hwnd, text, sizeof text);
            // EnumWindows covers the whole desktop, so the process id keeps out an equal title in
            // another program.
            if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) && std::string(text) == "成本分布设置") {
                *reinterpret_cast<HWND*>(lp) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(MoveCostDialog, TheFramesHookAddsAndDeletesTheFlameDayCounts)
{
    MainDataObject main;
    GetPublicData()->m_displayFlags[0] |= kCostOlderLayers;  // the 火焰山 tab first
    MoveCostSettings* settings = GetMoveCostSettings();
    const MoveCostSettings saved = *settings;
    std::fill(std::begin(settings->daysB), std::end(settings->daysB), -1);
    settings->countB = 0;
    std::deque<CString> answers{"5", "20", "10", "5"};
    PublicInputHooks previous = SetPublicInputHooks({[&](CWnd*, const char* title, const char*, CString& text) {
                                                         EXPECT_STREQ(title, "添加成本分布");
                                                         // With the answers used up the prompt reports false,
                                                         // so a fifth click would add nothing.
                                                         if (answers.empty())
                                                             return false;
                                                         text = answers.front();
                                                         answers.pop_front();
                                                         return true;
                                                     },
                                                     {}});
    InstallMoveCostDialog();
    ASSERT_NE(GetServiceCommandHooks().runMoveCostDialog, nullptr);

    // The modal loop runs on this thread; another one clicks and reads as the user would.
    MSG msg;
    // A WM_QUIT still in this thread's queue would end the modal loop before the other thread
    // could act.
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    std::vector<std::string> added, afterDelete;
    // -2 is neither a row nor LB_ERR (-1), so a selection that was not read is recognisable.
    int selection = -2;
    std::atomic<bool> acted{false};
    std::thread user([&] {
        HWND dialog = NULL;
        // 1000 waits of 10 ms give the dialog about ten seconds to appear.
        for (int i = 0; i < 1000 && dialog == NULL; ++i) {
            ::Sleep(10);
            dialog = FindDialog();
        }
        if (dialog == NULL)
            return;
        const HWND list = ::GetDlgItem(dialog, kMoveCostList);
        // The clicks are sent, not posted, so each add with its prompt is finished before the next
        // begins.
        for (int i = 0; i < 4; ++i)
            ::SendMessageA(::GetDlgItem(dialog, kMoveCostAdd), BM_CLICK, 0, 0);
        added = Rows(list);
        ::SendMessageA(list, LB_SETCURSEL, 1, 0);
        ::SendMessageA(::GetDlgItem(dialog, kMoveCostDelete), BM_CLICK, 0, 0);
        // Row 1 of 5, 10, 20 was the 10, so 5 and 20 remain.
        afterDelete = Rows(list);
        // After row 1 is deleted the selection stands on the row before it, 0.
        selection = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
        acted = true;
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    GetServiceCommandHooks().runMoveCostDialog();
    user.join();
    ASSERT_TRUE(acted);
    EXPECT_EQ(added, (std::vector<std::string>{"5天前成本分布", "10天前成本分布", "20天前成本分布"}))
        << "the same number twice leaves one line";
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"5天前成本分布", "20天前成本分布"}));
    EXPECT_EQ(selection, 0);
    // The dialog was closed with IDCANCEL and the settings still hold the changes: adding and
    // deleting write to them at once.
    EXPECT_EQ(Slots(settings->daysB), (std::vector<int32_t>{5, 20, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(settings->countB, 2);
    // The lambda refers to the local answers, so it has to be taken out before they go out of
    // scope.
    SetPublicInputHooks(previous);
    GetServiceCommandHooks().runMoveCostDialog = nullptr;
    *settings = saved;
}

TEST(MoveCostDialog, AnEleventhDayCountIsRefusedWithTheMessage)
{
    MainDataObject main;
    GetPublicData()->m_displayFlags[0] |= kCostOlderLayers;
    MoveCostSettings* settings = GetMoveCostSettings();
    const MoveCostSettings saved = *settings;
    // Fills all ten slots with 3, 6 and so on up to 30. The 7 answered below is none of these, so
    // it is refused for want of room and not as a duplicate.
    for (int i = 0; i < kMoveCostDayCount; ++i)
        settings->daysB[i] = (i + 1) * 3;
    settings->countB = kMoveCostDayCount;
    PublicInputHooks previous = SetPublicInputHooks({[](CWnd*, const char*, const char*, CString& text) {
                                                         text = "7";
                                                         return true;
                                                     },
                                                     {}});
    InstallMoveCostDialog();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    bool refused = false;
    int rows = -1;
    std::thread user([&] {
        HWND dialog = NULL;
        for (int i = 0; i < 1000 && dialog == NULL; ++i) {
            ::Sleep(10);
            dialog = FindDialog();
        }
        if (dialog == NULL)
            return;
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kMoveCostAdd, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kMoveCostAdd)));
        // The click above is posted because a sent one would return only after the message box
        // closed, and this thread is the one that closes it.
        HWND box = NULL;
        for (int i = 0; i < 1000 && box == NULL; ++i) {
            ::Sleep(10);
            // The text belongs to a child of the message box, so the search returns the box
            // itself.
            box = FindWindowWithText("现在最多只能设置10组数据");
        }
        refused = box != NULL;
        if (box != NULL)
            ::SendMessageA(box, WM_COMMAND, IDOK, 0);
        rows = static_cast<int>(::SendMessageA(::GetDlgItem(dialog, kMoveCostList), LB_GETCOUNT, 0, 0));
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    GetServiceCommandHooks().runMoveCostDialog();
    user.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(rows, 10);
    EXPECT_EQ(settings->daysB[0], 3) << "7 was not taken";
    EXPECT_EQ(settings->countB, 10);
    SetPublicInputHooks(previous);
    GetServiceCommandHooks().runMoveCostDialog = nullptr;
    *settings = saved;
}

}  // namespace
