// 全屏显示 of the 系统 menu on the demo program, there and back: the main frame is the frame
// it was, its own style bits (the caption that names the active page among them) included.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <ios>
#include "ModalCloser.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

using FullScreenRoad = demo_road::DemoProgramRoad;

}  // namespace

TEST_F(FullScreenRoad, BackFromFullScreenTheMainFrameKeepsItsStyle)
{
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    HMENU menu = main->GetMenuBar().GetMenu();
    ASSERT_NE(::GetMenuState(menu, 30206, MF_BYCOMMAND), static_cast<UINT>(-1)) << "全屏显示 is in the menu";
    const LONG before = ::GetWindowLongA(main->m_hWnd, GWL_STYLE);
    ASSERT_NE(before & FWS_ADDTOTITLE, 0);
    {
        // The notice before full screen has only OK.
        ModalCloser closer("提示", [](HWND h) { ::PostMessageA(h, WM_COMMAND, IDOK, 0); });
        main->SendMessage(WM_COMMAND, 30206, 0);
        EXPECT_TRUE(closer.Acted());
    }
    EXPECT_NE(GetPublicData()->m_displayFlags[0] & 0x100u, 0u) << "full screen";
    EXPECT_EQ(::GetWindowLongA(main->m_hWnd, GWL_STYLE) & WS_CAPTION, 0) << "no caption in full screen";
    main->SendMessage(WM_COMMAND, 30206, 0);
    ASSERT_EQ(GetPublicData()->m_displayFlags[0] & 0x100u, 0u) << "back";
    const LONG after = ::GetWindowLongA(main->m_hWnd, GWL_STYLE);
    EXPECT_EQ(after & 0xFFFF, before & 0xFFFF) << std::hex << before << " became " << after;
    EXPECT_EQ(after & WS_OVERLAPPEDWINDOW, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(::IsWindowVisible(main->m_hWnd));
    EXPECT_TRUE(::IsZoomed(main->m_hWnd));
}
