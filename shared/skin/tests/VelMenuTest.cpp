// The menu wrapper (item ids, texts, nested tracking) and the notification-icon window.
#include <gtest/gtest.h>
#include "platform/classlib/WinApp.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelSystemTray.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

CString ItemText(CMenu& menu, UINT nID)
{
    CString text;
    menu.GetMenuString(nID, text, MF_BYCOMMAND);
    return text;
}

TEST(VelMenu, MinusOneIdsBecomeZeroAndTextsChangeByCommand)
{
    CVelMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, -1, "无命令"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 42, "行情"));
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, -1, "首项"));
    ASSERT_EQ(3, menu.GetMenuItemCount());
    EXPECT_EQ(0u, menu.GetMenuItemID(0));
    EXPECT_EQ(0u, menu.GetMenuItemID(1));
    EXPECT_EQ(42u, menu.GetMenuItemID(2));

    EXPECT_TRUE(menu.SetItemText("分时", 42));
    EXPECT_STREQ("分时", ItemText(menu, 42));
    EXPECT_EQ(42u, menu.GetMenuItemID(2));
    EXPECT_FALSE(menu.SetItemText("无", 77));  // no such command
    EXPECT_TRUE(menu.SetItemInfo(0, "a", "b", "c"));
    EXPECT_EQ(3, menu.GetMenuItemCount());
}

TEST(VelMenu, SubMenuWrappersLeaveTheirMenusToTheParent)
{
    CVelMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 7, "子项");
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "子菜单"));
    CMenu* pSub = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ(hSub, pSub->m_hMenu);
    EXPECT_EQ(pSub, menu.GetSubMenu(0));
    EXPECT_EQ(nullptr, menu.GetSubMenu(3));
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hSub));  // went with its parent, once
}

// Tracks an outer menu; while it is open a timer records the tracking pair and tracks an inner
// menu for another owner, whose own timer records the inner pair and closes both with Escape.
struct NestedTracking {
    CWnd outerOwner, innerOwner;
    CVelMenu outer, inner;
    AFX_MENU_TRACKING seenOuter, seenInner, afterInner;
    int innerResult = -1;
};
NestedTracking* g_nested = nullptr;

void PressEscape()
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

void CALLBACK InnerTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    g_nested->seenInner = AfxGetMenuTracking();
    PressEscape();
}

void CALLBACK OuterTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    NestedTracking& n = *g_nested;
    n.seenOuter = AfxGetMenuTracking();
    ::SetTimer(nullptr, 0, 100, InnerTimer);
    n.innerResult = n.inner.TrackPopupMenu(TPM_RETURNCMD, 40, 40, &n.innerOwner);
    n.afterInner = AfxGetMenuTracking();
    ::EndMenu();
}

TEST(VelMenu, NestedTrackingPutsTheOuterPairBack)
{
    NestedTracking n;
    g_nested = &n;
    ASSERT_TRUE(n.outerOwner.CreateEx(WS_EX_TOPMOST, nullptr, "outer", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr,
                                      nullptr));
    ASSERT_TRUE(n.innerOwner.CreateEx(0, nullptr, "inner", WS_POPUP | WS_VISIBLE, 100, 0, 80, 60, nullptr, nullptr));
    ASSERT_TRUE(n.outer.CreatePopupMenu());
    n.outer.AppendMenu(MF_STRING, 1, "外层");
    ASSERT_TRUE(n.inner.CreatePopupMenu());
    n.inner.AppendMenu(MF_STRING, 2, "内层");
    n.outerOwner.SetForegroundWindow();

    const AFX_MENU_TRACKING before = AfxGetMenuTracking();
    ::SetTimer(nullptr, 0, 100, OuterTimer);
    const BOOL outerResult = n.outer.TrackPopupMenu(TPM_RETURNCMD, 20, 20, &n.outerOwner);
    g_nested = nullptr;

    EXPECT_EQ(0, outerResult);
    EXPECT_EQ(n.outerOwner.m_hWnd, n.seenOuter.hTrackingWindow);
    EXPECT_EQ(n.outer.m_hMenu, n.seenOuter.hTrackingMenu);
    EXPECT_EQ(n.outerOwner.m_hWnd, n.afterInner.hTrackingWindow);  // the inner call put the outer pair back
    EXPECT_EQ(n.outer.m_hMenu, n.afterInner.hTrackingMenu);
    EXPECT_EQ(0, n.innerResult);
    EXPECT_EQ(before.hTrackingWindow, AfxGetMenuTracking().hTrackingWindow);
    EXPECT_EQ(before.hTrackingMenu, AfxGetMenuTracking().hTrackingMenu);
    n.outerOwner.DestroyWindow();
    n.innerOwner.DestroyWindow();
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST(VelMenu, OwnerlessMenuTracksWithANullWindow)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    CVelMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 3, "项");
    ::SetTimer(nullptr, 0, 50, CloseMenu);
    // Windows needs an owner to track; the pair still says none while it tries.
    menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    EXPECT_EQ(nullptr, AfxGetMenuTracking().hTrackingWindow);
    EXPECT_EQ(nullptr, AfxGetMenuTracking().hTrackingMenu);
    PumpPending();
    host.DestroyWindow();
}

class TrayProbe : public CVelSystemTray {
public:
    void ShowAs(UINT id, UINT callback)
    {
        m_nid.uID = id;
        m_nid.uCallbackMessage = callback;
    }
    CWnd* Target() const { return m_pTarget; }
};

TEST(VelSystemTray, OwnIconRestoresTheMainWindowOthersAreIgnored)
{
    CWinApp app("TrayTest");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr));
    app.m_pMainWnd = &main;
    TrayProbe tray;
    ASSERT_TRUE(tray.CreateMessageOnly("tray"));
    EXPECT_FALSE(tray.SetIcon(::LoadIconA(nullptr, IDI_APPLICATION)));  // no icon shown

    constexpr UINT kCallback = WM_APP + 77;
    tray.ShowAs(9, kCallback);
    main.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return main.IsIconic() != FALSE; }));

    EXPECT_EQ(0, tray.SendMessage(kCallback, 8, WM_LBUTTONDOWN));
    EXPECT_EQ(nullptr, tray.Target());
    EXPECT_TRUE(main.IsIconic());
    EXPECT_EQ(1, tray.SendMessage(kCallback, 9, WM_MOUSEMOVE));  // its own icon, but no click
    EXPECT_EQ(&main, tray.Target());
    EXPECT_TRUE(main.IsIconic());
    EXPECT_EQ(1, tray.SendMessage(kCallback, 9, WM_LBUTTONDOWN));
    EXPECT_TRUE(PumpUntil([&] { return main.IsIconic() == FALSE; }));
    EXPECT_TRUE(main.IsWindowVisible());

    main.ShowWindow(SW_HIDE);
    EXPECT_EQ(1, tray.SendMessage(kCallback, 9, WM_RBUTTONUP));
    EXPECT_TRUE(main.IsWindowVisible());
    app.m_pMainWnd = nullptr;
    tray.DestroyWindow();
    main.DestroyWindow();
}

TEST(VelSystemTray, NoCallbackMessageMeansNoNotices)
{
    TrayProbe tray;
    ASSERT_TRUE(tray.CreateMessageOnly("tray"));
    // A fresh record's callback message is 0: WM_NULL is no notice for icon id 0.
    EXPECT_EQ(0, tray.SendMessage(WM_NULL, 0, WM_LBUTTONDOWN));
    EXPECT_EQ(nullptr, tray.Target());
    tray.DestroyWindow();
}

}  // namespace
