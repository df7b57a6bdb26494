// What a chart object asks of its page: the small HTML view's window kinds and its page
// option, the figures' menus with the line-kind mark, the detail-report query and the
// interval statistics' date forms.
#include <gtest/gtest.h>
#include <string>
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/settings/MainWndTip.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Static.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenuTracking.h"
#include "shared/skin/ZqDataTip.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The empty PostNcDestroy matters because the fixture holds the frame as a plain member: a frame
// window of the class library deletes itself there, which must not happen to an object that was
// not made with new.
class RequestsFrame : public CFrameWnd {
public:
    RequestsFrame() { Create(NULL, "chart requests", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)); }
    void PostNcDestroy() override {}
};

std::string g_madePage;
// Stands in for the maker of the HTML view. It notes the page name and returns a heap CStatic
// built with the parent and id it was given, so a test can check both on the window.
CWnd* MakeStatic(CWnd* parent, UINT id, LPCSTR page)
{
    g_madePage = page;
    auto* view = new CStatic;
    view->Create("html", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
    return view;
}

class PageChartRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder comes first, since GetFolderPath builds the settings path under it.
        SetModuleFolder(folder.Path().c_str());
        filterMenu = std::string(GetFolderPath(kFolderSetting)) + "FilterMenu.cfg";
        page = new CViewCutPage;
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &frame, 0xE900, nullptr));
    }
    void TearDown() override
    {
        // The hooks outlive a test, and the menu chooser holds references to a test's locals, so
        // they are taken out before the next test can call them.
        SetSmallHtmlViewMaker(nullptr);
        SetMainLineKindQuery(nullptr);
        SetVelMenuChooser(nullptr);
        frame.DestroyWindow();
        SetModuleFolder("");
    }
    // Declared before the frame, so it is destroyed after it.
    MarketTempFolder folder;
    std::string filterMenu;
    RequestsFrame frame;
    CViewCutPage* page = nullptr;
};

// One record goes through the four kinds in turn: 2 makes the view, 4 hides and disables it, 3
// shows and enables it again, 1 destroys its window. The view travels in request.window, so the
// order of the steps matters.
TEST_F(PageChartRequestsTest, TheSmallViewIsMadeShownHiddenAndDestroyed)
{
    SmallViewRequest request{};
    request.kind = 2;
    EXPECT_EQ(page->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&request)), 0) << "no maker";
    SetSmallHtmlViewMaker(MakeStatic);
    EXPECT_EQ(page->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&request)), 1);
    ASSERT_NE(request.window, nullptr);
    EXPECT_EQ(request.window->GetDlgCtrlID(), 10163);
    EXPECT_EQ(::GetParent(request.window->GetSafeHwnd()), page->GetSafeHwnd());
    // No page option has been written in this test's folder, so the name is the fallback.
    EXPECT_EQ(g_madePage, "right.htm");
    request.kind = 4;
    page->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&request));
    EXPECT_FALSE(request.window->IsWindowVisible());
    EXPECT_FALSE(request.window->IsWindowEnabled());
    request.kind = 3;
    page->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&request));
    EXPECT_TRUE(request.window->IsWindowVisible());
    EXPECT_TRUE(request.window->IsWindowEnabled());
    // The handle is kept aside because the object no longer gives it once its window is destroyed.
    const HWND made = request.window->GetSafeHwnd();
    request.kind = 1;
    page->ChartCommand(kRequestSmallView, reinterpret_cast<LPARAM>(&request));
    EXPECT_FALSE(::IsWindow(made));
    // Kind 1 ends the window, not the C++ object, which is still the caller's to delete.
    delete request.window;
    EXPECT_EQ(page->ChartCommand(kRequestSmallView, 0), 0);
}

TEST_F(PageChartRequestsTest, TheSmallViewPageMustBeAPlainFileName)
{
    struct Case {
        const char* option;
        const char* page;
    };
    // Only the first option is a bare file name. A parent path, a drive prefix, a slash, a device
    // name and an empty option each fall back to right.htm.
    const Case cases[] = {{"side.htm", "side.htm"}, {"..\\..\\x.htm", "right.htm"}, {"C:x.htm", "right.htm"},
                          {"a/b.htm", "right.htm"}, {"CON", "right.htm"},         {"", "right.htm"}};
    // The option is rewritten on each pass, so a name remembered from the first pass would fail
    // the second.
    for (const Case& c : cases) {
        ::WritePrivateProfileStringA("选项", "右边小图htm", c.option, filterMenu.c_str());
        EXPECT_STREQ(SmallViewPageName(), c.page) << c.option;
    }
}

TEST_F(PageChartRequestsTest, FigureMenusAreTrackedWithTheLineKindMarked)
{
    UINT checked = 0;
    int tracked = 0;
    // The chooser gets the finished menu in place of the real tracking, so the marks can be read
    // from it. Its 0 means nothing was chosen, and the command still answers 1.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        ++tracked;
        // GetMenuState gives -1 for an id the menu lacks, and that value has the checked bit set
        // too. A final 0 in checked therefore also says that the five ids are in the menu.
        for (UINT id = 28724; id <= 28728; ++id)
            if (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED)
                checked = id;
        return 0;
    });
    SetMainLineKindQuery([](CViewCutPage*) { return 28726; });
    POINT point{10, 10};
    EXPECT_EQ(page->ChartCommand(26009, reinterpret_cast<LPARAM>(&point)), 1);
    EXPECT_EQ(tracked, 1);
    EXPECT_EQ(checked, 28726u);
    // Reset, or the mark found in the first menu would be taken for one in the second.
    checked = 0;
    EXPECT_EQ(page->ChartCommand(26080, reinterpret_cast<LPARAM>(&point)), 1);
    EXPECT_EQ(checked, 0u) << "only 26009 carries the mark";
    EXPECT_EQ(page->ChartCommand(26006, reinterpret_cast<LPARAM>(&point)), 1);
    EXPECT_EQ(tracked, 3);
}

TEST_F(PageChartRequestsTest, DetailReportAndUnknownCodes)
{
    // The system hands out this number at run time, so it cannot be a constant or a case label.
    // With a record the command answers 1, without one 0.
    const UINT detail = ::RegisterWindowMessageA("VEL_OPEN_DETAIL_REPORT");
    int value = 0;
    EXPECT_EQ(page->ChartCommand(static_cast<int>(detail), reinterpret_cast<LPARAM>(&value)), 1);
    EXPECT_EQ(page->ChartCommand(static_cast<int>(detail), 0), 0);
    EXPECT_EQ(page->ChartCommand(-1, 0), 0);
    EXPECT_EQ(page->ChartCommand(30221, 0), 0);
    EXPECT_EQ(page->ChartCommand(12345, 0), 0);
    EXPECT_EQ(page->ChartCommand(30228, 0), 1);
}

// A chart object's tip shows through the main window's data tip; an empty text shows nothing.
TEST_F(PageChartRequestsTest, HintTextsShowInTheDataTip)
{
    InfoMineHint hint;
    hint.title = "大盘信息地雷";
    hint.text = "1、公告";
    EXPECT_EQ(page->ChartCommand(kInfoMineHintCommand, reinterpret_cast<LPARAM>(&hint)), 1);
    CZqDataTip* tip = GetDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(tip->GetTitle()), "大盘信息地雷");
    EXPECT_NE(std::string(static_cast<LPCSTR>(tip->GetText())).find("1、公告"), std::string::npos);
    // An empty text or no record shows nothing: the tip keeps what it had.
    CloseDataTip();
    // The title differs from the one shown before, so a tip wrongly filled from this record would
    // show up in the last check.
    hint.title = "other";
    hint.text = "";
    EXPECT_EQ(page->ChartCommand(kInfoMineHintCommand, reinterpret_cast<LPARAM>(&hint)), 1);
    EXPECT_EQ(page->ChartCommand(kInfoMineHintCommand, 0), 1);
    EXPECT_STREQ(static_cast<LPCSTR>(tip->GetTitle()), "大盘信息地雷");
}

TEST(IntervalDates, FormsByPeriod)
{
    // 2026-12-18 09:31 and 2026-12-19 15:00 as packed minute times.
    const int32_t start = (2026 - 1990) * 100000000 + 12180931;
    const int32_t end = (2026 - 1990) * 100000000 + 12191500;
    // The low eight digits are month, day, hour and minute: 12180931 gives 1218 and loses 0931,
    // and the year counted from 1990 is put back in front.
    EXPECT_EQ(PackedTimeToDate(static_cast<uint32_t>(start)), 20261218);
    for (int period : {1, 5}) {
        const IntervalDates d = IntervalDateForm(period, start, end, 0, 0);
        EXPECT_EQ(d.start, 20261218);
        EXPECT_EQ(d.end, 20261219);
        EXPECT_EQ(d.mode, 2);
    }
    // These periods come with plain dates, which pass through unchanged under mode 1.
    for (int period : {6, 8}) {
        const IntervalDates d = IntervalDateForm(period, 20261201, 20261219, 0, 0);
        EXPECT_EQ(d.start, 20261201);
        EXPECT_EQ(d.mode, 1);
    }
    // For period 9 the fourth argument decides: 1 reads packed minute times, 0 plain dates.
    EXPECT_EQ(IntervalDateForm(9, start, end, 1, 0).mode, 2);
    EXPECT_EQ(IntervalDateForm(9, start, end, 1, 0).end, 20261219);
    // With 2 the fifth argument is both start and end. The 1 and 2 given as times are no dates at
    // all, which shows that they are ignored.
    const IntervalDates day = IntervalDateForm(9, 1, 2, 2, 20261216);
    EXPECT_EQ(day.start, 20261216);
    EXPECT_EQ(day.end, 20261216);
    EXPECT_EQ(day.mode, 2);
    EXPECT_EQ(IntervalDateForm(9, 20261201, 20261219, 0, 0).mode, 1);
}

}  // namespace
