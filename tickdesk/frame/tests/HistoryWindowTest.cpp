// The history window with stand-in pages: the title of the day, the 200-pixel right column,
// day steps through the main window's chart or by calendar date, hiding and the saved
// placement, and answers only while it is shown.
#include <gtest/gtest.h>
#include <windows.h>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>
#include "FixtureMarketsScope.h"
#include "FrameFixture.h"
#include <memory>
#include "chartlib/objects/CutBase.h"
#include "platform/classlib/SplitterWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/HisFrameWnd.h"
#include "tickdesk/frame/HisMainWnd.h"
#include "tickdesk/frame/HistoryWindow.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "ScreenCapture.h"
#include "StandInPagePaint.h"

namespace {

// Messages compare by all three values, so a whole recorded sequence can be checked against an
// expected vector in one EXPECT_EQ, order included.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};

// The number comes from Windows at run time and is the same for everyone registering this string,
// so it can't be a case label and is compared with an if.
UINT CommDataMessage() { return ::RegisterWindowMessageA("VEL Comm Data"); }

// The two panes of the history window, recording what reaches them.
class HistoryStandInPage : public CViewCutPage {
    DECLARE_DYNCREATE(HistoryStandInPage)
public:
    // A registered data message and a WM_PAINT end here and never reach the real page's handling;
    // anything else goes on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CommDataMessage()) {
            ++answers;
            return 0;
        }
        if (message == WM_PAINT) {
            PaintStandInPage(m_hWnd);
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    // Shares its counter with the registered message above, so a test sees how many answers came,
    // not by which of the two ways.
    int ProcessAnswer(int, CommNotify*) override { return ++answers; }
    int RouteMouseWheel(UINT, short zDelta, CPoint) override
    {
        wheels.push_back(zDelta);
        return 1;
    }
    // The pane an opened request leaves current, as a real minute trend page would.
    void AfterOpenChart(int) override
    {
        if (pinnedPane != nullptr) {
            SetPaneKind(pinnedKind);
            activePane = pinnedPane;
        }
    }
    int answers = 0;
    std::vector<int> wheels;
    // Not owned. The tests point it at a pane on their stack and must set it back to null before
    // that pane goes; null makes AfterOpenChart do nothing.
    CCutBase* pinnedPane = nullptr;
    int pinnedKind = 0;
};
IMPLEMENT_DYNCREATE(HistoryStandInPage, CViewCutPage)

// The main window's chart page, recording keys and characters.
class ChartPage : public CViewCutPage {
public:
    // Key messages are recorded and swallowed, so the chart itself doesn't react to them and the
    // test sees exactly what the history window sent.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_CHAR) {
            seen.push_back({message, wParam, lParam});
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    std::vector<Seen> seen;
};

// The picker is passed as a plain function without any context, so the test leaves the time to be
// picked here beforehand.
time_t g_pickedTime = 0;
// Takes the place of the date dialog: no window opens, and returning true counts as a day having
// been chosen.
bool PickFriday(CWnd*, time_t& time)
{
    time = g_pickedTime;
    return true;
}

std::string Caption(HWND window)
{
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

class HistoryWindow : public ::testing::Test {
protected:
    // The page classes must be registered before the first history frame is made, because the
    // frame creates its two panes from them. The profile call with a null key deletes the whole
    // placement section, so no test starts from a place saved by an earlier one.
    void SetUp() override
    {
        markets = std::make_unique<FixtureMarketsScope>();
        SetHistoryPageClasses(RUNTIME_CLASS(HistoryStandInPage), RUNTIME_CLASS(HistoryStandInPage));
        ::WritePrivateProfileStringA(kHistoryPlacementSection, nullptr, nullptr, AfxGetApp()->m_pszProfileName);
        const StockKey key = FixtureKey(0x1101, "600000");
        stock = FindStock(&key, false);
        ASSERT_NE(stock, nullptr);
    }
    // The history window closes first, while the chart frame and the markets it may still refer to
    // exist; the markets go last. The picker is a static setting and would otherwise stay in force
    // for later tests.
    void TearDown() override
    {
        CloseHistory();
        CHisMainWnd::SetDatePicker(nullptr);
        if (chartFrame != nullptr)
            chartFrame->DestroyWindow();
        markets.reset();
    }
    // The history frame sits inside an outer frame, which carries the caption, the placement and
    // the commands. AfxGetParentFrame starts at the parent, so it finds that outer frame and not
    // the argument itself. A null frame gives NULL.
    static HWND HistoryMain(CHisFrameWnd* frame)
    {
        CFrameWnd* main = frame != nullptr ? AfxGetParentFrame(frame) : nullptr;
        return main != nullptr ? main->m_hWnd : NULL;
    }
    void CloseHistory()
    {
        // Argument 0 asks for an existing frame without making one, so closing twice is harmless;
        // 1, as in Show, makes it when there is none. The message is sent, not posted, so the
        // close has been handled on return.
        if (CHisFrameWnd* frame = GetHistoryFrame(0))
            ::SendMessageA(HistoryMain(frame), WM_CLOSE, 0, 0);
    }
    // Opens the given day (20120305 is 5 March 2012) the way a page command would. The same frame
    // is reused while it exists. A null cursor means the day was not opened from a chart position,
    // and a null result means that no frame could be made.
    CHisFrameWnd* Show(int day, int32_t* cursor = nullptr)
    {
        CHisFrameWnd* frame = GetHistoryFrame(1);
        if (frame == nullptr)
            return nullptr;
        PageCommandRecord record;
        // Cleared before the fields are filled, so those not set below hold no stack garbage.
        ClearPageCommandRecord(&record);
        record.command = kHistoryDayCommand;
        record.day = day;
        record.cursorIndex = cursor;
        record.stock = stock;
        frame->ShowHistoryDay(kHistoryDayCommand, &record);
        return frame;
    }
    // A frame of the main window with a chart page, made the active one.
    ChartPage* MakeChartPage()
    {
        // Held by a raw pointer and ended with DestroyWindow in TearDown, not with delete, as is
        // usual for MFC frames.
        chartFrame = new TestPageFrame;
        chartFrame->Create(NULL, "chart", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        auto* page = new ChartPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), chartFrame, 0xE900, nullptr);
        // The page has to be the frame's main page and active view, and the frame the active MDI
        // child, for the history window's keys to arrive at it.
        chartFrame->SetMainCutPage(page, FALSE);
        chartFrame->SetActiveViewQuiet(page);
        World().main->MDIActivate(chartFrame);
        return page;
    }
    std::unique_ptr<FixtureMarketsScope> markets;
    StockEntry* stock = nullptr;
    // Stays null in tests that make no chart page; TearDown checks for that.
    TestPageFrame* chartFrame = nullptr;
};

}  // namespace

TEST_F(HistoryWindow, TheDaysTitleAndTheRightColumn)
{
    CHisFrameWnd* frame = Show(20120305);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDayTitle(), CString("2012/03/05 一"));
    EXPECT_EQ(Caption(HistoryMain(frame)), "2012/03/05 一");
    EXPECT_TRUE(::IsWindowVisible(HistoryMain(frame)));
    ASSERT_NE(frame->GetSplitter(), nullptr);
    ASSERT_NE(frame->GetLeftPage(), nullptr);
    ASSERT_NE(frame->GetRightPage(), nullptr);
    // The ideal widths the layout gives, and the left pane as it stands.
    auto columns = [&] {
        // Measures afresh on each call, so the same lambda serves before and after the resize. The
        // pane's rectangle is in screen coordinates, but just its width is used.
        CRect client, pane;
        frame->GetClientRect(&client);
        frame->GetSplitter()->GetPane(0, 0)->GetWindowRect(&pane);
        return std::make_tuple(client.Width(), frame->GetSplitter()->GetColumnIdeal(0),
                               frame->GetSplitter()->GetColumnIdeal(1), pane.Width());
    };
    auto [width, left, right, leftPane] = columns();
    // The sums below hold only when there is room for the right column: a client width of 600
    // would give 400 and 200.
    ASSERT_GT(width, 200);
    EXPECT_EQ(right, 200);
    EXPECT_EQ(left, width - 200);
    EXPECT_EQ(leftPane, width - 200);
    // A narrow window leaves the minute trend no width and the right column its 200.
    ::MoveWindow(HistoryMain(frame), 0, 0, 150, 300, TRUE);
    // The inner frame is sized directly as well, so its width is below 200 whatever the outer
    // frame made of its own new size.
    frame->MoveWindow(0, 0, 150, 200);
    // Assigns into the four names bound above, replacing the wide window's numbers.
    std::tie(width, left, right, leftPane) = columns();
    EXPECT_LT(width, 200);
    // At a width of 150 the subtraction would give -50; the left column stops at 0 instead.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 200);
    EXPECT_EQ(leftPane, 0);
}

// For a person: the window of 2012-03-05 with its two stand-in pages (history_window.bmp).
TEST_F(HistoryWindow, ScreenshotOfTheDay)
{
    CHisFrameWnd* frame = Show(20120305);
    ASSERT_NE(frame, nullptr);
    // Painting happens through messages, so they must run for a while before the screen is
    // captured.
    PumpMessagesFor(500);
    EXPECT_EQ(frame->GetSplitter()->GetColumnIdeal(1), 200) << "the right column, its border included";
    EXPECT_TRUE(SaveScreen("history_window.bmp"));
}

TEST_F(HistoryWindow, PageDownMovesTheChartCursorAndAPickedDayStepsByCalendar)
{
    ChartPage* chart = MakeChartPage();
    int32_t cursor = 7;
    CHisFrameWnd* frame = Show(20120309, &cursor);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetCursorIndex(), 7);
    // Page Down goes to the history frame, which doesn't step the day itself while it has a cursor
    // but passes the step to the chart.
    frame->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    // The chart gets a Right key whose lParam is not the usual key data but the negated cursor
    // index, 7 becoming -7, and then a Return character. The order counts.
    const std::vector<Seen> expected = {{WM_KEYDOWN, VK_RIGHT, -7}, {WM_CHAR, VK_RETURN, 0}};
    EXPECT_EQ(chart->seen, expected);

    // A day picked in the date dialog: later steps count calendar days (a Saturday after a Friday).
    std::tm friday{};
    // A tm counts years from 1900 and months from 0, so this is 112 and the 2 below is March.
    friday.tm_year = 2012 - 1900;
    friday.tm_mon = 2;
    friday.tm_mday = 16;
    // Noon keeps the date clear of midnight, and -1 below lets mktime work out daylight saving for
    // itself.
    friday.tm_hour = 12;
    friday.tm_isdst = -1;
    g_pickedTime = std::mktime(&friday);
    CHisMainWnd::SetDatePicker(&PickFriday);
    ::SendMessageA(HistoryMain(frame), WM_COMMAND, kHistoryChooseDay, 0);
    EXPECT_EQ(frame->GetDayTitle(), CString("2012/03/16 五"));
    // Picking a day drops the cursor 7 taken from the chart, which is what switches the later
    // steps to the calendar.
    EXPECT_EQ(frame->GetCursorIndex(), 0);
    // Forgets the two messages of the Page Down above, so that the emptiness check covers the next
    // step alone.
    chart->seen.clear();
    ::SendMessageA(HistoryMain(frame), WM_COMMAND, kHistoryNextDay, 0);
    EXPECT_EQ(frame->GetDayTitle(), CString("2012/03/17 六"));
    EXPECT_TRUE(chart->seen.empty()) << "no cursor: the chart is not asked";
    ::SendMessageA(HistoryMain(frame), WM_COMMAND, kHistoryPreviousDay, 0);
    ::SendMessageA(HistoryMain(frame), WM_COMMAND, kHistoryPreviousDay, 0);
    // Two steps back from Saturday the 17th: the 16th, then Thursday the 15th.
    EXPECT_EQ(frame->GetDayTitle(), CString("2012/03/15 四"));
}

TEST_F(HistoryWindow, CloseButtonHidesAndAltF4DestroysAndSavesThePlacement)
{
    CHisFrameWnd* frame = Show(20120305);
    ASSERT_NE(frame, nullptr);
    // Kept as a handle, since the frame can't be asked for its outer window once that has been
    // destroyed.
    const HWND main = HistoryMain(frame);
    ::MoveWindow(main, 40, 30, 640, 480, TRUE);
    // Read back from the window and not taken from the numbers passed to MoveWindow, so any
    // adjustment of the size is part of the comparison.
    CRect before;
    ::GetWindowRect(main, &before);
    ::SendMessageA(main, WM_NCLBUTTONDOWN, HTCLOSE, 0);
    EXPECT_FALSE(::IsWindowVisible(main));
    // Hidden, the pages take no answers; shown again, they do.
    auto* left = static_cast<HistoryStandInPage*>(frame->GetLeftPage());
    auto* right = static_cast<HistoryStandInPage*>(frame->GetRightPage());
    // Counted after hiding. The later checks expect exactly one more than this, so showing the
    // window again must not deliver an answer of its own.
    const int leftBefore = left->answers, rightBefore = right->answers;
    frame->OnCommMessage(0, 0);
    EXPECT_EQ(left->answers, leftBefore);
    EXPECT_EQ(right->answers, rightBefore);
    // Hiding keeps the frame object, so the same pointer comes back and left and right stay valid.
    EXPECT_EQ(Show(20120306), frame) << "the same window again";
    EXPECT_TRUE(::IsWindowVisible(main));
    CRect again;
    ::GetWindowRect(main, &again);
    EXPECT_EQ(again, before) << "at the same place";
    frame->OnCommMessage(0, 0);
    EXPECT_EQ(left->answers, leftBefore + 1);
    EXPECT_EQ(right->answers, rightBefore + 1);

    // Alt+F4 closes it for good and saves the 44 bytes.
    ::SendMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(GetHistoryFrame(0), nullptr);
    uint8_t bytes[64] = {};
    // A WINDOWPLACEMENT is 44 bytes (12 for three numbers, 16 for two points, 16 for the
    // rectangle). Each byte is stored as two letters, and the call returns the letters: 88.
    EXPECT_EQ(ReadLetterEncodedProfileString(kHistoryPlacementSection, kHistoryPlacementSection, bytes, sizeof bytes,
                                             AfxGetApp()->m_pszProfileName),
              88);
    CHisFrameWnd* second = GetHistoryFrame(1);
    ASSERT_NE(second, nullptr);
    CRect restored;
    ::GetWindowRect(HistoryMain(second), &restored);
    EXPECT_EQ(restored, before) << "made anew at the saved place";
}

TEST_F(HistoryWindow, AShortOrOffScreenPlacementGivesTheDefaultWindow)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {10, 10, 500, 400};
    const char* file = AfxGetApp()->m_pszProfileName;
    // Writes 40 of the 44 bytes. The rectangle stored is 490 by 390, so the 600 by 500 found below
    // can't have come from it.
    WriteLetterEncodedProfileString(kHistoryPlacementSection, kHistoryPlacementSection,
                                    reinterpret_cast<const uint8_t*>(&placement), 40, file);
    CHisFrameWnd* frame = GetHistoryFrame(1);
    ASSERT_NE(frame, nullptr);
    CRect rect;
    ::GetWindowRect(HistoryMain(frame), &rect);
    EXPECT_EQ(rect.Width(), 600);
    EXPECT_EQ(rect.Height(), 500);
    // Closing saves the window's own placement over the stored one, so each case must close first
    // and write its bytes afterwards.
    CloseHistory();
    // A whole placement whose length says otherwise is no placement either.
    placement.length = 40;
    WriteLetterEncodedProfileString(kHistoryPlacementSection, kHistoryPlacementSection,
                                    reinterpret_cast<const uint8_t*>(&placement), sizeof(placement), file);
    frame = GetHistoryFrame(1);
    ASSERT_NE(frame, nullptr);
    ::GetWindowRect(HistoryMain(frame), &rect);
    EXPECT_EQ(rect.Width(), 600);
    EXPECT_EQ(rect.Height(), 500);
    CloseHistory();
    // Off screen: moved back onto it.
    placement.length = sizeof(placement);
    placement.rcNormalPosition = {30000, 30000, 30600, 30500};
    WriteLetterEncodedProfileString(kHistoryPlacementSection, kHistoryPlacementSection,
                                    reinterpret_cast<const uint8_t*>(&placement), sizeof(placement), file);
    frame = GetHistoryFrame(1);
    ASSERT_NE(frame, nullptr);
    ::GetWindowRect(HistoryMain(frame), &rect);
    // A loose bound, as the screen size differs between machines; it is far below the stored
    // 30000.
    EXPECT_LT(rect.left, 2000);
    EXPECT_LT(rect.top, 2000);
}

TEST_F(HistoryWindow, TheWheelGoesToTheMinuteTrendPageOnly)
{
    CHisFrameWnd* frame = Show(20120305);
    ASSERT_NE(frame, nullptr);
    auto* left = dynamic_cast<HistoryStandInPage*>(frame->GetLeftPage());
    auto* right = dynamic_cast<HistoryStandInPage*>(frame->GetRightPage());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The wheel distance is the high word of wParam. As a WORD -240 becomes 0xFF10, which read
    // back as a short is -240 again.
    frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(10, 10));
    frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 10));
    EXPECT_EQ(left->wheels, (std::vector<int>{-240, 120}));
    EXPECT_TRUE(right->wheels.empty());
}

namespace {

// A pane recording the stock it is handed.
class StockPane : public CCutBase {
public:
    int SetStock(StockEntry* record) override
    {
        stocks.push_back(record);
        return 1;
    }
    std::vector<StockEntry*> stocks;
};

// The day setter gets no context argument, so RecordDay leaves its result in these globals. A test
// resets them before each step to tell a new call from an old one.
CCutBase* g_dayPane = nullptr;
std::vector<uint8_t> g_dayBytes;
void RecordDay(CCutBase* pane, const void* record)
{
    g_dayPane = pane;
    // Copies the bytes, as the record need not outlive the call. It reads kHistoryDayRecordSize
    // bytes, so the caller must pass at least that many.
    g_dayBytes.assign(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + kHistoryDayRecordSize);
}

}  // namespace

TEST_F(HistoryWindow, TheMinuteTrendGetsTheDayAndTheRightPageFollowsIt)
{
    CHisFrameWnd* frame = Show(20120305);
    ASSERT_NE(frame, nullptr);
    auto* left = dynamic_cast<HistoryStandInPage*>(frame->GetLeftPage());
    CViewCutPage* right = frame->GetRightPage();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetMasterPage(), left) << "the right page is linked to the minute trend";

    StockPane trend, manager;
    // The setter is global to the program; the previous one is kept and put back at the end.
    const HistoryDaySetter previous = SetHistoryDaySetter(RecordDay);
    // Opening a day makes the left page current with this kind and pane through AfterOpenChart.
    // Kind 3 is the one that is handed the day.
    left->pinnedKind = 3;
    left->pinnedPane = &trend;
    // singlePanes starts at kind kPanePairCount, so that count is subtracted to get the slot.
    right->singlePanes[kPaneRightGroup - kPanePairCount] = &manager;
    g_dayPane = nullptr;
    g_dayBytes.clear();
    Show(20120306);
    EXPECT_EQ(g_dayPane, &trend);
    std::vector<uint8_t> expected(kHistoryDayRecordSize, 0);
    const int32_t day = 20120306;
    // The day is a 32-bit number in the first four bytes.
    std::memcpy(expected.data(), &day, sizeof day);
    EXPECT_EQ(g_dayBytes, expected) << "124 bytes, zero but the day";
    EXPECT_NE(trend.TestStyle(0x800000), 0u);
    EXPECT_EQ(manager.stocks, std::vector<StockEntry*>{stock}) << "the right-hand manager gets the stock";

    left->pinnedKind = 4;  // not the minute trend: no day handed over
    g_dayPane = nullptr;
    Show(20120307);
    EXPECT_EQ(g_dayPane, nullptr);

    SetHistoryDaySetter(previous);
    // Both panes are locals and die when the test body returns, while TearDown closes the window
    // after that. Every pointer to them has to be cleared here, activePane included, which
    // AfterOpenChart had set.
    left->pinnedPane = nullptr;
    left->activePane = nullptr;
    right->singlePanes[kPaneRightGroup - kPanePairCount] = nullptr;
}
