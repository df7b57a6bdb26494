// The started program's own pages, from its folder: the main window's top strip shows
// Face\1\top.htm with its links, not the browser's page for a file that is missing.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <string>
#include "platform/html/HtmlCtrl.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/info/HtmlInfoDlg.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/shell/Maindialogbar.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

using demo_road::DemoProgramRoad;
using demo_road::PumpUntil;

class ProgramPagesRoad : public DemoProgramRoad {};

TEST_F(ProgramPagesRoad, TheTopStripShowsTheSkinsTopPage)
{
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CHtmlInfoDlg* strip = frame->GetHtmlBar().GetInfoDialog();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->GetView(), nullptr);
    CHtmlCtrl* browser = strip->GetView()->GetBrowserControl();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !browser->GetTitle().empty(); }));
    EXPECT_EQ(browser->GetTitle(), L"top") << "the page of " << std::string(GetSkinFolder(1)) << "top.htm";
    EXPECT_GE(browser->GetDocument().links.size(), 9u) << "分时 to 添加账户";
}

}  // namespace
