// The history player over a stand-in page: the replay operations it asks of each K-line
// figure (begin, steps, the jump's date lookup, end), the counter and slider, the play timer
// for a speed, and a page without K-line figures.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "tickdesk/tools/ReplayDlg.h"
#include "tickdesk/tools/ReplayPage.h"
#include "ModalDriver.h"

namespace {

// A K-line figure of a number of bars whose replay operations are recorded.
class RecordingFigure : public CDrawTechKLine {
public:
    // bars serves as the last position of the replay, so the position runs from 0 to bars
    // inclusive.
    explicit RecordingFigure(int bars) : m_bars(bars) {}
    bool IsInReplay() const override { return m_replaying; }
    int GetReplayLast() const override { return m_bars; }
    // The current position is reported as the first value; it is the left number of the player's
    // counter.
    int GetReplayFirst() const override { return m_position; }
    void BeginReplay() override
    {
        // The log keeps the order of calls, so a test can compare a whole session as one list.
        ops.push_back("begin");
        m_replaying = true;
        m_position = 0;
    }
    void EndReplay() override
    {
        ops.push_back("end");
        m_replaying = false;
    }
    void ReplayStep(int count) override
    {
        // The count is logged as asked, before clamping, so a step that is too long shows in the
        // log even though the position stops at 0 or at the last bar.
        ops.push_back("step " + std::to_string(count));
        m_position = std::clamp(m_position + count, 0, m_bars);
    }
    int FindNearestByDate(int date) const override
    {
        // Each date is logged, found or not. The lookup is exact: a date missing from known gives
        // -1, never a neighbouring one.
        asked.push_back(date);
        const auto found = known.find(date);
        return found == known.end() ? -1 : found->second;
    }
    std::vector<std::string> ops;
    // Mutable because the lookup that fills it is const.
    mutable std::vector<int> asked;
    std::map<int, int> known;  // date -> position

private:
    int m_bars;
    int m_position = 0;
    bool m_replaying = false;
};

// Another chart object of the page, which the player leaves alone.
class OtherObject : public CZqDrawObj {};

class StandInPage : public ReplayPage {
public:
    int GetChartKind() override { return kind; }
    std::vector<CZqBase*> GetChartObjects() override { return objects; }
    int kind = 6;
    // Plain pointers to objects on the test's stack; the page frees none of them.
    std::vector<CZqBase*> objects;
};

std::string Text(HWND dialog, int id)
{
    char text[64] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Sends the command a click on the tool would raise, and returns after the player has handled it,
// so the counter can be read straight away.
void Tool(HWND dialog, UINT id) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

LRESULT SliderPosition(HWND dialog) { return ::SendDlgItemMessageA(dialog, kReplaySlider, TBM_GETPOS, 0, 0); }

// Runs the player over the page; step sees it once open.
void RunPlayer(ReplayPage& page, const std::function<void(HWND, CReplayDlg&)>& step)
{
    CReplayDlg dialog(&page);
    bool ran = false;
    ModalDriver::During(
        [&](HWND window) {
            // Set before the step runs, so a further call of the driver does not repeat it.
            if (!ran) {
                ran = true;
                step(window, dialog);
                // Ends the modal loop with Esc if the step left the player open; without it
                // DoModal would not return. A step that closed the player itself gets no second
                // cancel.
                if (::IsWindowVisible(window))
                    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
            }
            return true;
        },
        [&] { dialog.DoModal(); });
    // Many assertions sit inside the steps, so a player that never opened would otherwise pass
    // unnoticed.
    EXPECT_TRUE(ran) << "the player never opened";
}

}  // namespace

TEST(ReplayDialog, TheTimerOfASpeedAndNoPlayBelowOne)
{
    // The interval is 60000 ms divided by the speed and cut to a whole number: 60000 / 7 = 8571.4
    // gives 8571, and 60000 / 60000 gives 1. Zero and negative speeds give 0, which means no play.
    const struct {
        int speed;
        UINT interval;
    } cases[] = {{60, 1000}, {120, 500}, {7, 8571}, {0, 0}, {-3, 0}, {60000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CReplayDlg::TimerInterval(c.speed), c.interval) << c.speed;
}

TEST(ReplayDialog, OpeningBeginsEveryKLineAndTheStepsMoveThemAll)
{
    RecordingFigure first(100), second(100);
    OtherObject other;
    StandInPage page;
    // The other object stands between the two figures, so the player has to pass over it and still
    // reach the second one.
    page.objects = {&first, &other, &second};
    std::vector<std::string> seen;
    std::vector<LRESULT> slider;
    int buttons = 0;
    UINT firstButton = 0;
    // Starts as true so that the expectation of false proves the control was looked at.
    bool dateEnabled = true;
    RunPlayer(page, [&](HWND window, CReplayDlg& dialog) {
        seen.push_back(Text(window, kReplayCounter));
        dateEnabled = ::IsWindowEnabled(::GetDlgItem(window, kReplayDate)) != FALSE;
        buttons = dialog.GetToolBar().GetCount();
        firstButton = dialog.GetToolBar().GetItemID(0);
        Tool(window, kReplayForward);
        seen.push_back(Text(window, kReplayCounter));
        slider.push_back(SliderPosition(window));
        // From position 1 the tools go to 11, back to 1 and then to 0, so going to the end asks
        // for the full 100.
        Tool(window, kReplayFastForward);
        Tool(window, kReplayFastBack);
        Tool(window, kReplayBack);
        Tool(window, kReplayToEnd);
        seen.push_back(Text(window, kReplayCounter));
        slider.push_back(SliderPosition(window));
        slider.push_back(::SendDlgItemMessageA(window, kReplaySlider, TBM_GETRANGEMAX, 0, 0));
        // Going to the start steps back by the whole position, here -100.
        Tool(window, kReplayToStart);
        seen.push_back(Text(window, kReplayCounter));
        // Enter changes nothing and keeps the player open.
        ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        seen.push_back(::IsWindowVisible(window) ? "open" : "closed");
        // One begin and six steps make 7; the end is logged only after this step returns.
        EXPECT_EQ(first.ops.size(), 7u) << "Enter steps nothing";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0/100", "1/100", "100/100", "0/100", "open"}));
    // The position after one step, the position at the end and the upper limit of the range.
    EXPECT_EQ(slider, (std::vector<LRESULT>{1, 100, 100}));
    EXPECT_FALSE(dateEnabled) << "the date only for chart kinds 4 and 5";
    EXPECT_EQ(buttons, 9) << "the eight less the pause, and two separators";
    EXPECT_EQ(firstButton, kReplayPlay);
    // The last entry comes from the Esc that RunPlayer sends, not from a tool.
    const std::vector<std::string> expected = {"begin",   "step 1",  "step 10",   "step -10", "step -1",
                                               "step 100", "step -100", "end"};
    EXPECT_EQ(first.ops, expected);
    EXPECT_EQ(second.ops, expected) << "Esc ends every replay";
}

TEST(ReplayDialog, PlayRunsTheTimerOfTheSpeedWithTheEditDisabledAndZeroStartsNothing)
{
    RecordingFigure figure(100);
    StandInPage page;
    page.kind = 4;
    page.objects = {&figure};
    RunPlayer(page, [&](HWND window, CReplayDlg& dialog) {
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, kReplayDate))) << "a chart of kind 4";
        // The speed the player opens with, before any text is set.
        EXPECT_EQ(Text(window, kReplaySpeed), "120");
        const HWND bar = dialog.GetToolBar().GetToolBarCtrl();
        for (const auto& c : std::vector<std::pair<const char*, UINT>>{{"60", 1000}, {"120", 500}, {"7", 8571}}) {
            ::SetDlgItemTextA(window, kReplaySpeed, c.first);
            Tool(window, kReplayPlay);
            EXPECT_TRUE(dialog.IsPlaying()) << c.first;
            EXPECT_EQ(dialog.GetTimerInterval(), c.second) << c.first;
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, kReplaySpeed)));
            // Play and pause take turns in the first place of the bar, so the id to click changes
            // with the state.
            EXPECT_EQ(dialog.GetToolBar().GetItemID(0), kReplayPause);
            EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONCHECKED, kReplayPause, 0));
            // The timer steps like 前进.
            ::SendMessageA(window, WM_TIMER, kReplayTimer, 0);
            // Pausing also gives the speed edit back, which the next round needs for its new text.
            Tool(window, kReplayPause);
            EXPECT_FALSE(dialog.IsPlaying());
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, kReplaySpeed)));
            EXPECT_EQ(dialog.GetToolBar().GetItemID(0), kReplayPlay);
            EXPECT_FALSE(::SendMessageA(bar, TB_ISBUTTONCHECKED, kReplayPlay, 0));
        }
        // One tick sent by hand for each of the three speeds. Real timer messages need a message
        // loop to deliver them, and the step runs none between its calls, so the count is exact.
        EXPECT_EQ(Text(window, kReplayCounter), "3/100");
        // An edit without text has to behave like a speed of 0.
        for (const char* none : {"0", ""}) {
            ::SetDlgItemTextA(window, kReplaySpeed, none);
            Tool(window, kReplayPlay);
            EXPECT_FALSE(dialog.IsPlaying()) << "speed '" << none << "'";
            // The bar still shows play, so a refused start leaves the player ready for another
            // try.
            EXPECT_EQ(dialog.GetToolBar().GetItemID(0), kReplayPlay);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, kReplaySpeed)));
        }
    });
}

TEST(ReplayDialog, AJumpStepsByTheFoundPositionLessTheFirstFiguresAndAnUnknownMomentDoesNothing)
{
    RecordingFigure first(100), second(100);
    StandInPage page;
    page.kind = 6;  // a day K-line: the moment as yyyymmdd
    page.objects = {&first, &second};
    second.known[20090305] = 30;  // only the second figure knows the day
    std::string after;
    RunPlayer(page, [&](HWND window, CReplayDlg&) {
        Tool(window, kReplayFastForward);  // at 10
        SYSTEMTIME moment{};
        // The time is set to show that a day K-line ignores it: the date asked below is 20090305
        // without 10:30.
        moment.wYear = 2009, moment.wMonth = 3, moment.wDay = 5, moment.wHour = 10, moment.wMinute = 30;
        ::SendDlgItemMessageA(window, kReplayDate, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&moment));
        ::SendDlgItemMessageA(window, kReplayTime, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&moment));
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kReplayJump, BN_CLICKED), 0);
        after = Text(window, kReplayCounter);
        // No figure knows 6 March, so every lookup gives -1 and the jump must not turn that into a
        // step.
        moment.wDay = 6;
        ::SendDlgItemMessageA(window, kReplayDate, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&moment));
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kReplayJump, BN_CLICKED), 0);
    });
    // The first figure answers -1 for 5 March, so the position 30 can only come from the second.
    EXPECT_EQ(after, "30/100");
    EXPECT_EQ(first.asked, (std::vector<int>{20090305, 20090306}));
    EXPECT_EQ(second.asked, (std::vector<int>{20090305, 20090306}));
    // Both figures stood at 10, so the jump asks for 30 - 10 = 20. The next entry is already the
    // end: the unknown day added no step.
    EXPECT_EQ(first.ops, (std::vector<std::string>{"begin", "step 10", "step 20", "end"}))
        << "30 less the first figure's 10, and nothing for the unknown day";
}

TEST(ReplayDialog, APageWithoutKLineFiguresKeepsTheCounterAndStepsNothing)
{
    OtherObject other;
    StandInPage page;
    page.objects = {&other};
    std::vector<std::string> seen;
    RunPlayer(page, [&](HWND window, CReplayDlg& dialog) {
        EXPECT_EQ(dialog.GetFigureCount(), 0u);
        // Forward, to the end and the jump each normally start from the first figure's position,
        // which does not exist here.
        Tool(window, kReplayForward);
        Tool(window, kReplayToEnd);
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kReplayJump, BN_CLICKED), 0);
        seen.push_back(Text(window, kReplayCounter));
    });
    EXPECT_EQ(seen, std::vector<std::string>{"0/0"});
}
