// Menu ownership and the reflection of a scroll bar control's scroll messages to its object.
#include <gtest/gtest.h>
#include <vector>
#include "platform/classlib/Menu.h"
#include "platform/classlib/ScrollBar.h"

namespace {

TEST(Menu, OwnsItsHandleUntilDetached)
{
    HMENU hKept = nullptr, hGone = nullptr;
    {
        CMenu kept, gone;
        ASSERT_TRUE(kept.CreatePopupMenu());
        ASSERT_TRUE(gone.CreatePopupMenu());
        EXPECT_TRUE(gone.AppendMenu(MF_STRING, 5, "item"));
        CString text;
        EXPECT_EQ(4, gone.GetMenuString(5, text, MF_BYCOMMAND));
        EXPECT_STREQ("item", text);
        EXPECT_EQ(0, gone.GetMenuString(6, text, MF_BYCOMMAND));
        EXPECT_TRUE(text.IsEmpty());
        hKept = kept.m_hMenu;
        hGone = gone.m_hMenu;
        EXPECT_EQ(hKept, kept.Detach());
        EXPECT_EQ(nullptr, kept.m_hMenu);
        EXPECT_FALSE(kept.LoadMenu(31999));  // no such resource: stays empty
    }
    EXPECT_TRUE(::IsMenu(hKept));
    EXPECT_FALSE(::IsMenu(hGone));
    ::DestroyMenu(hKept);
}

// A scroll bar object that keeps what its parent reflects to it and takes the line codes.
class ReflectedBar : public CScrollBar {
public:
    std::vector<WPARAM> reflected;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message != WM_VSCROLL)
            return CScrollBar::OnChildNotify(message, wParam, lParam, pResult);
        reflected.push_back(wParam);
        *pResult = 0;
        return LOWORD(wParam) == SB_LINEDOWN;
    }
};

class ScrollOwner : public CWnd {
public:
    std::vector<LPARAM> own;

protected:
    afx_msg void OnVScroll(UINT, UINT, CWnd* pBar) { own.push_back(reinterpret_cast<LPARAM>(pBar)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollOwner, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(Menu, ScrollBarControlsSeeTheirScrollsFirst)
{
    ScrollOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ReflectedBar bar;
    ASSERT_TRUE(bar.Create(SBS_VERT, CRect(0, 0, 16, 100), &owner, 3));
    owner.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(1u, bar.reflected.size());
    EXPECT_TRUE(owner.own.empty());  // the bar took it
    owner.SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(2u, bar.reflected.size());
    EXPECT_EQ(1u, owner.own.size());  // declined: the owner handles it
    owner.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);  // the window's own bar names no control
    EXPECT_EQ(2u, bar.reflected.size());
    EXPECT_EQ(2u, owner.own.size());
    owner.DestroyWindow();
}

}  // namespace
