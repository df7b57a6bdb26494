// A real page view and the status bar with the shell's hooks: both are marked for flat menus
// at creation, take a pop-up over on WM_INITMENUPOPUP and measure and answer its items; the
// main frame's close writes the tool-bar text option back.
#include "PageTestApp.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/shell/MenuXP.h"
#include "tickdesk/shell/ToolBarEx.h"

using PageMenuStyleTest = PageTestApp;

TEST_F(PageMenuStyleTest, PageViewsAndTheStatusBarDrawTheirMenusFlat)
{
    CZqChildFrame* frame = FindPageFrame(26201, TRUE);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CZqBaseView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    std::vector<HWND> windows = {view->m_hWnd};
    if (CWnd* status = GetMainStatusWindow())
        windows.push_back(status->m_hWnd);
    ASSERT_EQ(windows.size(), 2u);
    for (HWND hWnd : windows) {
        EXPECT_TRUE(IsMenuXPWindow(hWnd));
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, 30088, "&Open\tF3");
        ::AppendMenuA(menu, MF_STRING, 30089, "&Close");
        ::SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        EXPECT_TRUE(IsOwnerDrawMenu(menu));
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_DATA;
        ::GetMenuItemInfoA(menu, 0, TRUE, &mii);
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_MENU;
        mis.itemID = 30088;
        mis.itemData = mii.dwItemData;
        EXPECT_EQ(::SendMessageA(hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), TRUE);
        EXPECT_EQ(mis.itemHeight, mii.dwItemData & 0xFF);
        EXPECT_GT(mis.itemWidth, 42u);
        EXPECT_EQ(::SendMessageA(hWnd, WM_MENUCHAR, MAKEWPARAM('c', MF_POPUP), reinterpret_cast<LPARAM>(menu)),
                  MAKELRESULT(1, MNC_EXECUTE));
        ::DestroyMenu(menu);
    }
}

TEST_F(PageMenuStyleTest, TheCloseWritesTheToolBarTextOption)
{
    ::WritePrivateProfileStringA("工具条", "工具条-DispText", nullptr, app->m_pszProfileName);
    ASSERT_NE(GetMainToolBar(), nullptr);
    SetProgramClosing(true);
    app->m_pMainWnd->SendMessage(WM_CLOSE);
    SetProgramClosing(false);
    EXPECT_EQ(GetMainToolBar(), nullptr);
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(static_cast<int>(::GetPrivateProfileIntA("工具条", "工具条-DispText", 99, app->m_pszProfileName)),
              CToolBarEx::GetTextOption());
}
