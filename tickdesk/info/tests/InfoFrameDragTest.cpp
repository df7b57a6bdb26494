// The frame's link codes open their address in the information page's view.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <string>
#include "platform/html/HtmlCtrl.h"
#include "tickdesk/info/InfoFrameDragServices.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/MoreHtmlView.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqIEView.h"

namespace {

TEST(InfoFrameDragTest, TheInformationViewShowsTheAddress)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string page = std::string(temp) + "zq_info_drag.htm";
    std::ofstream(page, std::ios::binary | std::ios::trunc) << "<title>菜单</title><p>x</p>";

    InstallInfoFrameDragServices();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "info page", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* info = new CViewInfo;  // deletes itself with its window
    ASSERT_TRUE(info->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST));

    GetFrameDragServices().OpenUrlInView(info, page.c_str(), FALSE);
    ASSERT_NE(info->GetBrowserIfMade(), nullptr);
    CMoreHtmlView* tab = info->GetBrowserIfMade()->GetCurrentTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_STREQ(tab->GetLocationName(), "菜单");
    EXPECT_NE(std::string(tab->GetLocationURL()).find("zq_info_drag.htm"), std::string::npos);
    EXPECT_TRUE(info->IsBrowserShown());
    EXPECT_FALSE(info->GetBrowserIfMade()->IsAddressBarShown()) << "4115 kind 1 opens without the bar";

    GetFrameDragServices().OpenUrlInView(info, "", TRUE);  // 28490: an empty address
    EXPECT_STREQ(tab->GetLocationURL(), "about:blank");
    EXPECT_TRUE(info->GetBrowserIfMade()->IsAddressBarShown()) << "28490 opens with the bar";

    // Any other window is left alone.
    GetFrameDragServices().OpenUrlInView(&parent, page.c_str(), TRUE);
    EXPECT_STREQ(tab->GetLocationURL(), "about:blank");

    parent.DestroyWindow();
    ReplaceFrameDragServices(nullptr);
    ::DeleteFileA(page.c_str());
}

// The frame's link seam opens a page in the information view's tabbed browser; a link there
// asking a new window gets a second tab, in front, and the first stays behind it.
TEST(InfoFrameDragTest, ALinkAskingANewWindowOpensASecondTabOfTheInformationView)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string page = std::string(temp) + "zq_info_tabs.htm";
    const std::string second = std::string(temp) + "zq_info_second.htm";
    std::ofstream(page, std::ios::binary | std::ios::trunc)
        << "<title>tabs</title><a href=\"zq_info_second.htm\" target=\"_blank\">new</a>";
    std::ofstream(second, std::ios::binary | std::ios::trunc) << "<title>second</title><p>s</p>";

    InstallInfoFrameDragServices();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "info page", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* info = new CViewInfo;  // deletes itself with its window
    ASSERT_TRUE(info->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST));
    GetFrameDragServices().OpenUrlInView(info, page.c_str(), TRUE);
    CZqHtmlManView* browser = info->GetBrowserIfMade();
    ASSERT_NE(browser, nullptr);
    CZqIEView* first = browser->GetCurrentTab();
    ASSERT_NE(first, nullptr);
    ASSERT_STREQ(first->m_strTitle, "tabs");

    // A real click on the link in the control.
    CHtmlCtrl* control = first->GetHtmlControl();
    bool clicked = false;
    for (const HtmlPlaced& placed : control->GetLayout())
        if (placed.link == 0 && !clicked) {
            const CPoint c = placed.rect.CenterPoint();
            control->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
            control->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
            clicked = true;
        }
    ASSERT_TRUE(clicked);
    ASSERT_EQ(browser->GetTabCount(), 2);
    CZqIEView* made = browser->GetCurrentTab();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_STREQ(made->m_strTitle, "second");
    EXPECT_STREQ(first->m_strTitle, "tabs");
    EXPECT_TRUE(made->IsWindowVisible());
    EXPECT_FALSE(first->IsWindowVisible());
    // The strip shows with two tabs, and switching brings the first back.
    ASSERT_NE(browser->GetCoolTab(), nullptr);
    EXPECT_TRUE(browser->GetCoolTab()->IsWindowVisible());
    browser->SelectTab(0);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_FALSE(made->IsWindowVisible());

    parent.DestroyWindow();
    ReplaceFrameDragServices(nullptr);
    ::DeleteFileA(page.c_str());
    ::DeleteFileA(second.c_str());
}

}  // namespace
