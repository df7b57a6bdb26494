// The tabbed page view as a table of page views: numbering of equal tab texts, the strip shown
// only with a choice, key stepping, double-click closing, the last-tab message, the browser
// tab's tip and moving the tabs into another tabbed view.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "UnitTestSupport.h"

namespace {

// Own visibility: the owner window itself is never shown.
bool Shown(CWnd* pWnd) { return (pWnd->GetStyle() & WS_VISIBLE) != 0; }

// Each test runs against its own popup owner of 420 x 320 that is never shown, so visibility is
// read from a window's own WS_VISIBLE style through Shown, not from IsWindowVisible, which would
// also ask the parents.
class TabManagerViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.CreateEx(0, nullptr, "tab owner", WS_POPUP, 0, 0, 420, 320, NULL, NULL)); }
    void TearDown() override
    {
        // The title source and the tip sink are set through free functions, not on a view, so a
        // hook left in place would still be called in the next test, with g_browser pointing at a
        // page of this one.
        SetBrowserTitleSource(nullptr);
        SetTabTipSink(nullptr);
        owner.DestroyWindow();
    }
    template <class T = CZqTabManagerView>
    T* Make()
    {
        T* view = MakeView<T>(&owner);
        EXPECT_NE(view, nullptr);
        EXPECT_NE(view->GetCoolTab(), nullptr);
        return view;
    }
    // The page is activated by default, so after a row of Add calls the last page is the current
    // one. Index -1 appends, which lets the tests count tabs in the order of their calls.
    CViewCutPage* Add(CZqTabManagerView* view, LPCSTR text, BOOL activate = TRUE)
    {
        return view->AddTabView(RUNTIME_CLASS(CStandInPage), text, activate, -1);
    }
    // Calls the handler directly with a record such as the strip sends, passing by the in-process
    // check of the message route. What wParam holds depends on the code: a tab index with -2
    // (double click), the address of a tab item with -6 (hover).
    static LRESULT Notify(CZqTabManagerView* view, WPARAM wParam, int32_t code)
    {
        TabNotify record{code, view->GetCoolTab()};
        return view->OnTabNotify(wParam, &record);
    }
    CWnd owner;
};

TEST_F(TabManagerViewTest, EqualTextsAreNumberedInTabOrder)
{
    CZqTabManagerView* view = Make();
    Add(view, "报");
    EXPECT_STREQ(TabText(view, 0), "报");
    // The second equal text also renames the first: a lone 报 stays bare, and becomes 报:1 once
    // there is a 报:2 beside it.
    Add(view, "报");
    EXPECT_STREQ(TabText(view, 0), "报:1");
    EXPECT_STREQ(TabText(view, 1), "报:2");
    Add(view, "报");
    EXPECT_STREQ(TabText(view, 0), "报:1");
    EXPECT_STREQ(TabText(view, 1), "报:2");
    EXPECT_STREQ(TabText(view, 2), "报:3");
    // A different text leaves the others alone.
    Add(view, "走势");
    EXPECT_STREQ(TabText(view, 3), "走势");
    EXPECT_STREQ(TabText(view, 0), "报:1");
    ASSERT_EQ(view->GetTabCount(), 4);
    // Strip items and view entries are two lists in step: item i carries the page of entry i in
    // its data.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view->GetCoolTab()->GetItemPtr(i)->data, view->GetTabView(i)) << "tab " << i << " names entry " << i;
}

TEST_F(TabManagerViewTest, NumberingNeverLeavesHalfACharacter)
{
    CZqTabManagerView* view = Make();
    Add(view, "a报价");
    // 报 is contained in "a报价", which is enough for the two to be numbered together. The older text
    // is cut to the length of the new one, 2 bytes, before its number is added.
    Add(view, "报");
    // Two bytes of "a报价" would end inside 报: only "a" is kept.
    EXPECT_STREQ(TabText(view, 0), "a:1");
    EXPECT_STREQ(TabText(view, 1), "报:2");
    // A match that straddles two characters is no match: 蹦 is 0xB1 0xC4 and 报 0xB1 0xA8,
    // the bytes 0xC4 0xB1 inside "蹦报" are not a character of either text.
    CZqTabManagerView* other = Make();
    Add(other, "\xC4\xB1");
    // A plain byte search would find C4 B1 at offset 1 of B1 C4 B1 A8. The characters start at
    // offsets 0 and 2, so this hit does not count and the text stays unnumbered.
    Add(other, "\xB1\xC4\xB1\xA8");
    EXPECT_STREQ(TabText(other, 1), "\xB1\xC4\xB1\xA8");
}

TEST_F(TabManagerViewTest, TheStripShowsOnlyWithTwoOrMoreTabs)
{
    CZqTabManagerView* view = Make();
    CVelCoolTab* strip = view->GetCoolTab();
    EXPECT_NE(strip->GetTabStyle() & kTabDark, 0u);
    EXPECT_NE(strip->GetTabStyle() & kTabAtBottom, 0u);
    Add(view, "甲");
    EXPECT_FALSE(Shown(strip));
    EXPECT_EQ(view->TestFlag(kTabFlagShown), 0u);
    // Kept to follow this page through being covered by the second tab and coming back when that
    // one closes.
    CWnd* first = view->GetActiveTabView();
    CRect whole;
    first->GetWindowRect(&whole);
    Add(view, "乙");
    EXPECT_TRUE(Shown(strip));
    EXPECT_NE(view->TestFlag(kTabFlagShown), 0u);
    CRect shown;
    view->GetActiveTabView()->GetWindowRect(&shown);
    EXPECT_LT(shown.Height(), whole.Height()) << "the strip takes its room from the tab view";
    EXPECT_FALSE(Shown(first));
    // A page that is not current is disabled as well as hidden.
    EXPECT_FALSE(first->IsWindowEnabled());
    view->CloseCurrentTab();
    EXPECT_EQ(view->GetTabCount(), 1);
    EXPECT_FALSE(Shown(strip));
    EXPECT_EQ(view->GetActiveTabView(), first);
    EXPECT_TRUE(Shown(first));
}

TEST_F(TabManagerViewTest, PlusAndMinusWrapAround)
{
    CZqTabManagerView* view = Make();
    CViewCutPage* a = Add(view, "甲");
    Add(view, "乙");
    CViewCutPage* c = Add(view, "丙");
    // Adding left index 2 current. Starting from 0 makes both keys cross an end: minus goes from 0
    // to 2, plus from 2 back to 0. Page, index and strip selection have to move together.
    view->SelectTab(0);
    ASSERT_EQ(view->GetActiveTabView(), a);
    view->SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_EQ(view->GetActiveTabView(), c);
    EXPECT_EQ(view->GetCurrentIndex(), 2);
    EXPECT_EQ(view->GetCoolTab()->GetCurSel(), 2);
    view->SendMessage(WM_KEYDOWN, VK_ADD, 0);
    EXPECT_EQ(view->GetActiveTabView(), a);
    EXPECT_EQ(view->GetCurrentIndex(), 0);
}

TEST_F(TabManagerViewTest, DoubleClickClosesOnlyWithAChoiceOfTabs)
{
    CZqTabManagerView* view = Make();
    Add(view, "甲");
    EXPECT_EQ(Notify(view, 0, -2), 0);
    EXPECT_EQ(view->GetTabCount(), 1);
    Add(view, "乙");
    // The new tab is index 1 and also the current one. The handler answers 1 for a close, against
    // 0 above where the single tab was kept.
    EXPECT_EQ(Notify(view, 1, -2), 1);
    EXPECT_EQ(view->GetTabCount(), 1);
    EXPECT_STREQ(TabText(view, 0), "甲");
    // Frames that keep their tabs: the multi-chart page, page -1, split pages of a group.
    CZqChildFrame frame;
    frame.m_nPageType = 30066;
    EXPECT_TRUE(FrameKeepsItsTabs(&frame));
    frame.m_nPageType = -1;
    EXPECT_TRUE(FrameKeepsItsTabs(&frame));
    frame.m_nPageType = 26043;
    EXPECT_FALSE(FrameKeepsItsTabs(&frame));
    frame.m_nPageType = 130;
    EXPECT_FALSE(FrameKeepsItsTabs(&frame));
    EXPECT_FALSE(FrameKeepsItsTabs(nullptr));
}

TEST_F(TabManagerViewTest, ClosingTheOnlyTabTellsTheView)
{
    auto* view = Make<CCountingTabView>();
    Add(view, "甲");
    EXPECT_EQ(view->CloseCurrentTab(), 0);
    EXPECT_EQ(view->lastTabMessages, 1);
    EXPECT_EQ(view->GetTabCount(), 0);
    EXPECT_EQ(view->GetActiveTabView(), nullptr);
    // An emptied view has no active page and the index -1, and it can be filled again, as the next
    // lines do.
    EXPECT_EQ(view->GetCurrentIndex(), -1);
    Add(view, "乙");
    Add(view, "丙");
    view->CloseCurrentTab();
    EXPECT_EQ(view->lastTabMessages, 1) << "not while a tab remains";
}

// The two hooks below capture nothing and reach the test's state through these globals.
CWnd* g_browser = nullptr;
CString g_tip;

TEST_F(TabManagerViewTest, HoveringAShortenedBrowserTabShowsItsFullTitle)
{
    CZqTabManagerView* view = Make();
    CViewCutPage* browser = Add(view, "abc...");
    Add(view, "def...");
    CViewCutPage* whole = Add(view, "ghi");
    g_browser = browser;
    SetBrowserTitleSource([](CWnd* pView, CString* pTitle) {
        if (pView != g_browser)
            return false;
        *pTitle = "abc 的完整标题";
        return true;
    });
    g_tip.Empty();
    SetTabTipSink([](LPCSTR caption, LPCSTR text) { g_tip.Format("%s|%s", caption, text); });
    CVelCoolTab* strip = view->GetCoolTab();
    // For a tip three things come together: wParam is the address of one of the strip's items, its
    // text ends in "...", and the title source knows its page.
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(strip->GetItemPtr(0)), -6), 1);
    EXPECT_STREQ(g_tip, "提示|abc 的完整标题");
    g_tip.Empty();
    // Tab 1 is shortened too, but the source answers false for its page, so there is no tip.
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(strip->GetItemPtr(1)), -6), 0);
    g_browser = whole;
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(strip->GetItemPtr(2)), -6), 0) << "a whole text needs no tip";
    EXPECT_TRUE(g_tip.IsEmpty());
    // An address that is none of the strip's tabs is not followed.
    TabItem stranger;
    stranger.text = "abc...";
    stranger.data = browser;
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(&stranger), -6), 0);
}

TEST_F(TabManagerViewTest, StripMessagesFromOutsideTheProcessAreIgnored)
{
    CZqTabManagerView* view = Make();
    CViewCutPage* a = Add(view, "甲");
    Add(view, "乙");
    // RegisterWindowMessage gives the same number to each process that asks for this name, so
    // other programs can send this message too.
    const UINT change = ::RegisterWindowMessageA("BCGM_ONCHANGE_ACTIVE_TAB");
    TabNotify record{-1, view->GetCoolTab()};
    // A plain send carries no mark of this process: the record is not read.
    EXPECT_EQ(view->SendMessage(change, 0, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_NE(view->GetActiveTabView(), a);
    // The same message and record, sent in process, are accepted: the answer is 1 and the first
    // tab becomes current.
    EXPECT_EQ(AfxSendInProcess(view->GetSafeHwnd(), change, 0, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(view->GetActiveTabView(), a);
}

TEST_F(TabManagerViewTest, MovingTabsAdoptsPageViewsAndKeepsTheSelection)
{
    CZqTabManagerView* source = Make();
    CZqTabManagerView* target = Make();
    CViewCutPage* a = Add(source, "甲");
    CViewCutPage* b = Add(source, "乙");
    // A strip item without a page. The move drops it: the target gets two tabs, while the source
    // strip still ends up empty.
    source->GetCoolTab()->InsertItem(11, -1, "无页面", -1, nullptr);
    source->SelectTab(1);
    EXPECT_EQ(source->MoveTabsTo(target), 1);
    EXPECT_EQ(source->GetTabCount(), 0);
    EXPECT_EQ(source->GetCoolTab()->GetItemCount(), 0);
    EXPECT_EQ(source->GetActiveTabView(), nullptr);
    ASSERT_EQ(target->GetTabCount(), 2);
    EXPECT_EQ(target->GetTabView(0), a);
    EXPECT_EQ(target->GetTabView(1), b);
    // The page objects themselves move and get a new parent; they are not created again.
    EXPECT_EQ(a->GetParent(), target);
    EXPECT_STREQ(TabText(target, 1), "乙");
    EXPECT_EQ(target->GetCurrentIndex(), 1);
    EXPECT_EQ(target->GetActiveTabView(), b);
}

TEST_F(TabManagerViewTest, TheTabMenuTogglesTheStripEdge)
{
    CZqTabManagerView* view = Make();
    Add(view, "甲");
    Add(view, "乙");
    HMENU seen = NULL;
    int insertItems = -1;
    CString insertText;
    // The chooser takes the place of the popup menu: it receives the finished menu and returns the
    // command picked, or 0 for none.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        seen = menu;
        char text[64] = {};
        ::GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION);
        insertText = text;
        insertItems = ::GetMenuItemCount(::GetSubMenu(menu, 2));
        return static_cast<int>(kTabAtTopCommand);
    });
    TabNotify beside{-7, view->GetCoolTab()};
    EXPECT_EQ(view->OnTabRightClick(static_cast<WPARAM>(-7), &beside), 1);
    EXPECT_NE(seen, HMENU(NULL));
    EXPECT_STREQ(insertText, "插入内容");
    EXPECT_EQ(insertItems, 14);
    // The choice is held twice, as a flag of the view and as a style of the strip, and both must
    // change.
    EXPECT_NE(view->TestFlag(kTabFlagAtTop), 0u);
    EXPECT_NE(view->GetCoolTab()->GetTabStyle() & kTabAtTop, 0u);
    UINT checked = 0;
    SetVelMenuChooser([&](HMENU menu, UINT) {
        checked = ::GetMenuState(menu, kTabAtTopCommand, MF_BYCOMMAND) & MF_CHECKED;
        return 0;
    });
    view->OnTabRightClick(static_cast<WPARAM>(-7), &beside);
    EXPECT_NE(checked, 0u) << "the check mark follows flag 8";
    // Both choosers refer to locals of this test and TearDown does not remove them, so it has to
    // happen here.
    SetVelMenuChooser(nullptr);
    // A right click on a tab selects it and shows no menu.
    TabNotify onTab{0, view->GetCoolTab()};
    EXPECT_EQ(view->OnTabRightClick(1, &onTab), 0);
    EXPECT_EQ(view->GetCurrentIndex(), 1);
}

}  // namespace
