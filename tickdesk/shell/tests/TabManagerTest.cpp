// The page-tab manager following the pages of a real MDI frame.
#include "TabManagerFixture.h"

TEST_F(TabManagerTest, WithoutAGroupInTheProfileTheFirstGroupShowsAboveThePages)
{
    EXPECT_EQ(Texts(), (std::vector<std::string>{"甲页", "乙页", "ABC"}));
    EXPECT_STREQ(GetCurrentTabGroup(), "工作一") << "the load is written back";
    EXPECT_EQ(strip->GetTabStyle() & (kTabManagerFixedStyle | kTabManagerDefaultStyle),
              kTabManagerFixedStyle | kTabManagerDefaultStyle);
    EXPECT_EQ(::GetPrivateProfileIntA("页面页签管理项", "页面页签管理项", 0, profile.c_str()), kTabManagerDefaultStyle);
    // The strip takes the top of the page area, the MDI client the rest.
    RECT stripRect, clientRect;
    ::GetWindowRect(strip->m_hWnd, &stripRect);
    ::GetWindowRect(frame->m_hWndMDIClient, &clientRect);
    EXPECT_EQ(stripRect.bottom, clientRect.top);
    EXPECT_EQ(stripRect.right - stripRect.left, clientRect.right - clientRect.left);
    SIZE text = {};
    strip->CalcTextSize(text);
    EXPECT_EQ(stripRect.bottom - stripRect.top, text.cy + 4);
    EXPECT_TRUE(tabs->IsTimerRunning());
}

TEST_F(TabManagerTest, TabsFollowThePagesAtTheNextSynchronisation)
{
    struct Case {
        const char* what;
        void (*act)(TabManagerTest&);
        std::vector<std::string> texts;
        int selection;
    };
    // The cases share one frame and build on each other: the pages are opened in the order 乙页,
    // abc, 丙页, and the later cases pick them by that index. Changing the order would break both
    // the indexes and the expected texts.
    const Case cases[] = {
        {"a group page is bound to its frame and selected",
         [](TabManagerTest& t) { t.Open("乙页"); }, {"甲页", "乙页", "ABC"}, 1},
        {"a frame named abc renames the tab ABC",
         [](TabManagerTest& t) { t.Open("abc"); }, {"甲页", "乙页", "abc"}, 2},
        {"a page opened alone gets one transient tab, twice too",
         [](TabManagerTest& t) {
             // The page belongs to the other group, so it comes as a fourth tab at index 3. The
             // second call with the same window must not add a fifth.
             CStandInPage* p = t.Open("丙页");
             t.tabs->AddPageTab("丙页", "丙页", p->m_hWnd, kPageTabTransient);
             t.tabs->AddPageTab("丙页", "丙页", p->m_hWnd, kPageTabTransient);
         },
         {"甲页", "乙页", "abc", "丙页"}, 3},
        {"closing the lone page takes its tab",
         [](TabManagerTest& t) { t.Close(t.pages[2]); }, {"甲页", "乙页", "abc"}, 2},
        {"closing a group page keeps its tab without a window",
         [](TabManagerTest& t) { t.Close(t.pages[0]); }, {"甲页", "乙页", "abc"}, 2},
        {"a hidden frame loses its tab",
         [](TabManagerTest& t) { t.pages[1]->ShowWindow(SW_HIDE); }, {"甲页", "乙页"}, -1},
    };
    for (const Case& c : cases) {
        c.act(*this);
        tabs->Synchronise();
        EXPECT_EQ(Texts(), c.texts) << c.what;
        EXPECT_EQ(strip->GetCurSel(), c.selection) << c.what;
    }
    // Index 1 is 乙页, closed in the fifth case; index 0 is 甲页, which was not opened at all.
    EXPECT_EQ(DataOf(1), nullptr) << "the closed group page's tab has no window";
    EXPECT_EQ(DataOf(0), nullptr);
}

TEST_F(TabManagerTest, ActivationSelectsTheBoundTabAndNoPageMeansNoSelection)
{
    CStandInPage* first = Open("甲页");
    CStandInPage* second = Open("乙页");
    tabs->Synchronise();
    ASSERT_EQ(DataOf(0), first->m_hWnd);
    ASSERT_EQ(DataOf(1), second->m_hWnd);
    // The second page is the active one after the two opens, so this really changes the active
    // child.
    frame->MDIActivate(first);
    EXPECT_EQ(strip->GetCurSel(), 0) << "WM_MDIACTIVATE selects the tab bound to the child";
    EXPECT_FALSE(tabs->IsBusy()) << "busy only while the activation runs";
    // Both pages close while the flag is set, so the selection stays at 0 although its window is
    // gone. The first Synchronise after clearing the flag brings it to -1.
    tabs->SetBusyFlag(true);
    Close(first);
    Close(second);
    tabs->Synchronise();
    EXPECT_EQ(strip->GetCurSel(), 0) << "a busy manager does not synchronise";
    tabs->SetBusyFlag(false);
    tabs->Synchronise();
    EXPECT_EQ(strip->GetCurSel(), -1);
}

TEST_F(TabManagerTest, DetachGivesTheClientItsProcedureBackAndAttachWorksAgain)
{
    const HWND client = frame->m_hWndMDIClient;
    char className[64] = {};
    ::GetClassNameA(client, className, sizeof(className));
    // The class's registered procedure is the reference: a subclassed client differs from it, and
    // Detach must bring the very same address back.
    WNDCLASSA own = {};
    ASSERT_TRUE(::GetClassInfoA(NULL, className, &own));
    EXPECT_NE(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(client, GWLP_WNDPROC)), own.lpfnWndProc);
    EXPECT_FALSE(tabs->Attach(frame, TRUE)) << "attached already";
    EXPECT_TRUE(tabs->Detach());
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(client, GWLP_WNDPROC)), own.lpfnWndProc);
    EXPECT_EQ(tabs->GetStrip(), nullptr);
    EXPECT_FALSE(tabs->Detach());
    EXPECT_FALSE(tabs->Attach(nullptr, TRUE));
    ASSERT_TRUE(tabs->Attach(frame, TRUE));
    // The strip is asked for anew, since the fixture's pointer dates from before the Detach. Three
    // tabs show that Attach loaded the group again.
    EXPECT_EQ(tabs->GetStrip()->GetItemCount(), 3);
}

TEST_F(TabManagerTest, GroupsLoadInFileOrderAndEntriesKeepToSafeKeys)
{
    EXPECT_EQ(tabs->LoadGroup("工作二", FALSE), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"丙页"});
    EXPECT_STREQ(GetCurrentTabGroup(), "工作二");
    // An empty name loads nothing and also leaves the current group alone: the pages added next
    // are found under 工作二.
    EXPECT_EQ(tabs->LoadGroup("", FALSE), 0);
    EXPECT_EQ(AddPageToCurrentGroup("乙页"), 1);
    // In an ini file an equals sign would end the key and a bracket could start a section, so the
    // key differs from the page name here.
    EXPECT_EQ(AddPageToCurrentGroup("甲=[x]"), 1);
    char value[64] = {};
    ::GetPrivateProfileStringA("工作二", "甲＝［x］", "", value, sizeof(value), windowTab.c_str());
    EXPECT_STREQ(value, "甲=[x]") << "the key in full-width forms, the value as it is";
    EXPECT_EQ(AddPageToCurrentGroup("a\r\n[b]"), 0) << "a line break never reaches the file";
    EXPECT_EQ(RemovePageFromCurrentGroup("甲=[x]"), 1);
    ::GetPrivateProfileStringA("工作二", "甲＝［x］", "", value, sizeof(value), windowTab.c_str());
    EXPECT_STREQ(value, "");
    tabs->LoadGroup("工作二", FALSE);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"丙页", "乙页"}));
    // A null value deletes the entry, so adding and removing have no group to work on and report
    // 0.
    app->WriteProfileString("TAB页面分组", "TAB页面分组", nullptr);
    EXPECT_EQ(AddPageToCurrentGroup("乙页"), 0) << "no current group";
    EXPECT_EQ(RemovePageFromCurrentGroup("乙页"), 0);
}
