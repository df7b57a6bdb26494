// The HTML display dialog: the control takes the static's place, the window sits at the bottom
// right of the full-screen client above other windows, and closing clears the open flag.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/Dialog.h"
#include "tickdesk/info/DlgHtmlShow.h"

namespace {

TEST(DlgHtmlShow, TheControlReplacesTheStaticAndTheWindowSitsBottomRight)
{
    CDlgHtmlShow dialog;
    ASSERT_TRUE(dialog.Create(kHtmlShowTemplate, nullptr));
    HtmlShowOpenFlag() = 1;
    CHtmlCtrl& control = dialog.GetHtmlCtrl();
    ASSERT_NE(control.GetSafeHwnd(), HWND(NULL));
    EXPECT_EQ(::GetDlgCtrlID(control.GetSafeHwnd()), static_cast<int>(kHtmlShowStaticId));
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, kHtmlShowStaticId), control.GetSafeHwnd()) << "the static is gone";
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.left, ::GetSystemMetrics(SM_CXFULLSCREEN) - kHtmlShowWidth);
    EXPECT_EQ(window.top, ::GetSystemMetrics(SM_CYFULLSCREEN) - kHtmlShowHeight);
    EXPECT_EQ(window.Width(), kHtmlShowWidth);
    EXPECT_EQ(window.Height(), kHtmlShowHeight);
    EXPECT_NE(dialog.GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_NE(dialog.GetExStyle() & WS_EX_APPWINDOW, 0u);
    // The control follows the client area.
    CRect client, inner;
    dialog.GetClientRect(&client);
    control.GetWindowRect(&inner);
    EXPECT_EQ(inner.Width(), client.Width());
    // Right clicks are eaten; closing destroys the window and clears the flag.
    MSG right = {control.GetSafeHwnd(), WM_RBUTTONUP, 0, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&right));
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.GetSafeHwnd(), HWND(NULL));
    EXPECT_EQ(HtmlShowOpenFlag(), 0);
}

TEST(DlgHtmlShow, CreateFromStaticTakesTheRectangleAndRefusesAMissingId)
{
    CDialog dialog(kHtmlShowSmallTemplate);
    ASSERT_TRUE(dialog.Create(kHtmlShowSmallTemplate, nullptr));
    CRect expected;
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, kHtmlShowStaticId), &expected);
    CHtmlCtrl missing;
    EXPECT_FALSE(missing.CreateFromStatic(4321, &dialog));
    EXPECT_EQ(missing.GetSafeHwnd(), HWND(NULL));
    CHtmlCtrl control;
    ASSERT_TRUE(control.CreateFromStatic(kHtmlShowStaticId, &dialog));
    CRect got;
    control.GetWindowRect(&got);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, kHtmlShowStaticId), control.GetSafeHwnd());
    dialog.DestroyWindow();
}

}  // namespace
