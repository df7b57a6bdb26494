// 返回 of the charts' right-click menus on the demo program goes back as Esc does: from the
// day K-line and from the minute page opened on a report row, back to the report.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "shared/skin/VelMenuTracking.h"

namespace {

using ChartMenuBackRoad = demo_road::DemoProgramRoad;

constexpr UINT kBackCommand = 30219;
constexpr int kReportOpenType = 130;

// The page's own menu over its middle, 返回 chosen; whether the menu held it.
bool ChooseBack(CViewCutPage* page)
{
    bool listed = false;
    SetVelMenuChooser([&](HMENU menu, UINT) {
        listed = ::GetMenuState(menu, kBackCommand, MF_BYCOMMAND) != static_cast<UINT>(-1);
        return listed ? static_cast<int>(kBackCommand) : 0;
    });
    CRect rect;
    page->GetWindowRect(&rect);
    page->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page->m_hWnd),
                      MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    demo_road::Pump();
    SetVelMenuChooser(nullptr);
    return listed;
}

int ActiveOpenType()
{
    CZqChildFrame* frame = GetActiveChildFrame();
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    return page != nullptr ? page->GetOpenRequest()->openType : -1;
}

}  // namespace

TEST_F(ChartMenuBackRoad, BackOfTheChartMenusGoesBackAsEscDoes)
{
    // The minute page opened by Enter on a row: back is the report, as Esc brings it.
    CViewCutPage* minute = OpenMinutePage("600000");
    ASSERT_NE(minute, nullptr);
    EXPECT_TRUE(ChooseBack(minute)) << "返回 is in the minute page's menu";
    EXPECT_EQ(ActiveOpenType(), kReportOpenType) << "from the minute page";

    // The day K-line: back leaves its page frame for the next one.
    CViewCutPage* kLine = nullptr;
    ASSERT_NE(OpenKLinePage("600000", &kLine), nullptr);
    CZqChildFrame* kLineFrame = GetActiveChildFrame();
    EXPECT_TRUE(ChooseBack(kLine)) << "返回 is in the K-line's menu";
    EXPECT_NE(GetActiveChildFrame(), kLineFrame) << "from the K-line";
}
