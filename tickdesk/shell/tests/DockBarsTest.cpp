// The docked bars in the real main frame under the virtual display, with stand-in contents:
// extents from the bar menu and their checks, re-docking, the page rule, the sizing drag
// from synthesised mouse input, the menus of the kinds and the right bar's sizes per group.
#include <gtest/gtest.h>
#include "tickdesk/info/StarPanelDialog.h"
#include "chartlib/panes/CutRBottom.h"
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/MapWordToPtr.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/globals/RightBarSizes.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/shell/DlgToolBarMain.h"
#include "tickdesk/shell/DlgToolBarPage.h"
#include "tickdesk/shell/DlgToolBarRight.h"
#include "tickdesk/shell/DlgToolBarStatus.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/InfoTreeBarHost.h"
#include "tickdesk/shell/Lvl2Right.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/shell/Lvl2RightRoute.h"
#include "tickdesk/shell/RightBarViewRight.h"
#include "tickdesk/pages/RightPanelMaker.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ViewLevel2Quote.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/Tickdesk.h"

namespace {

// A bar of the base kind whose contents stand in: a default of 120 x 120.
class CStandInBar : public CDlgToolBarBase {
public:
    // The zoom and re-dock cases tell "back to the default" from other results by this 120, which
    // none of the zoom extents they reach (180, 300, 400, 450, 601) equals.
    CSize GetDefaultSize() override { return CSize(120, 120); }
    int layouts = 0;
    void LayoutContent() override { ++layouts; }
};

class CDockPageFrame : public CZqChildFrame {
public:
    // A framework frame normally deletes itself here once its window is destroyed. The empty body
    // keeps the object alive after DestroyWindow, so whoever made it must also delete it: TearDown
    // for the fixture's page, the test itself for an extra frame.
    void PostNcDestroy() override {}
};

// A page view whose key-downs are recorded.
class CKeyPage : public CViewCutPage {
public:
    std::vector<UINT> keys;
    int KeyDownDefault(UINT nChar, UINT, UINT) override
    {
        keys.push_back(nChar);
        return 1;
    }
    // The view is a local variable in the key test, so the usual self-delete after its window's
    // destruction would free stack memory.
    void PostNcDestroy() override {}
};

// Lists the entries in menu order, id and text together. A separator is an entry too, with an
// empty text, so it counts in the positions and in the size that the menu test checks.
std::vector<std::pair<UINT, std::string>> MenuItems(HMENU hMenu)
{
    std::vector<std::pair<UINT, std::string>> items;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        char text[64] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.emplace_back(::GetMenuItemID(hMenu, i), text);
    }
    return items;
}

bool HasItem(HMENU hMenu, UINT id)
{
    for (const auto& item : MenuItems(hMenu))
        if (item.first == id)
            return true;
    return false;
}

// Each case runs in a freshly built main frame with its own temporary folder and profile file. The
// bars also use process-wide state (right bar sizes, last page type, makers, display flags,
// default stock), so whatever a case changes there has to be put back or reset for the next one.
class DockBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done first, before the defaults are loaded and the setting paths are asked for. TearDown
        // empties it again.
        SetModuleFolder(folder.Path().c_str());
        SetProgramClosing(false);
        GetPublicData()->LoadDefaults();
        // With this option at "0" the close asks no question, so the WM_CLOSE that some cases send
        // runs through without a dialog waiting for an answer.
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";
        // The sizes and the last page type outlive a single case. Without these resets, the first
        // ShowForPage of a case could meet its own page type as the last one and leave the bar
        // alone instead of re-docking it.
        GetRightBarSizes().Reset();
        CDlgToolBarBase::ResetLastPageType();
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        app->m_strUIStatePath = GetFolderPath(kFolderSetting) + "Pelto.UIstate";
        app->m_strProfileName = "Peltomark";
        // The application object releases this name with free() when it is destroyed, so the old
        // name is freed here and the new one has to come from the C heap through _strdup.
        free(const_cast<char*>(app->m_pszProfileName));
        // Kept as a member because the size cases write records into this file before the bar
        // exists and read it again after the frame has closed.
        profile = GetFolderPath(kFolderSetting) + "Peltomark.ini";
        app->m_pszProfileName = _strdup(profile);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = frame;
        // The expected extents come from this size. The zooms cut fractions off: 30% of 601 is
        // 180.3 and gives 180, 75% is 450.75 and gives 450, 50% gives 300. Across the width, 50%
        // of 800 is 400 and 75% is 600. Another size changes these expectations.
        SetClientSize(800, 601);
    }
    void TearDown() override
    {
        // The page goes before the frame because its window is a child of the frame's. A case that
        // has already deleted its page sets the pointer to null.
        if (page != nullptr) {
            if (page->m_hWnd != NULL)
                page->DestroyWindow();
            delete page;
        }
        // A case that closed the frame itself has set this pointer to null, so a frame that is
        // gone is not touched here.
        if (frame != nullptr && frame->m_hWnd != NULL)
            frame->DestroyWindow();
        // Cleared before the application object is deleted, so that it holds no pointer to a
        // destroyed window.
        app->m_pMainWnd = nullptr;
        delete app;
        GetRightBarSizes().Reset();
        FreeAllMarkets();  // the fixture markets a test registered are not the next program's
        SetModuleFolder("");
    }
    // MoveWindow takes the outer size, so the caption, menu and borders are added as the
    // difference between the window and client rectangles. If the window is 816 wide around a
    // client area of 800, 16 is added to the requested width.
    void SetClientSize(int width, int height)
    {
        CRect window, client;
        frame->GetWindowRect(&window);
        frame->GetClientRect(&client);
        frame->MoveWindow(0, 0, width + window.Width() - client.Width(), height + window.Height() - client.Height());
    }
    // The style word carries the docking side in its top hex digit, as the framework's CBRS_ALIGN
    // values do: 0x8000 bottom, 0x4000 right, 0x1000 left. The bit 0x08 makes the bar sizable, so
    // 0x8208 is a sizable bottom bar and 0x8200 a fixed one.
    CStandInBar* AddBar(DWORD style, UINT id = kBarKitBottom)
    {
        auto* bar = new CStandInBar;
        EXPECT_TRUE(bar->Create(frame, kDockBarTemplate, style, static_cast<UINT>(-1)));
        // Current and saved extents start equal, so a later difference between them shows which of
        // the two an operation wrote.
        bar->m_nWidth = bar->m_nHeight = bar->m_nSavedWidth = bar->m_nSavedHeight = 120;
        bar->ShowWindow(SW_SHOWNOACTIVATE);
        // The map holds one bar per id, and a second bar under the same id would push the first
        // out of it. Cases with several bars therefore pass a different id for each.
        frame->GetBarMap().SetAt(static_cast<WORD>(id), bar);  // the frame's shut-down frees it
        return bar;
    }
    // The active page frame is a precondition of the sizing drag and of the key forwarding, so the
    // helper also checks that the activation took effect.
    void OpenPage()
    {
        page = new CDockPageFrame;
        ASSERT_TRUE(page->Create(nullptr, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
        frame->MDIActivate(page);
        ASSERT_EQ(GetActiveChildFrame(), page);
    }
    // A press on the sizing strip with the queued input after it; the drag's loop takes it.
    void Drag(CDlgToolBarBase* bar, CPoint press, std::vector<MSG> input)
    {
        // The input has to be in the queue before the press is sent: the press handler runs its
        // own message loop and returns only when the drag is over, so anything posted after
        // SendMessage would come too late. The window comes from the bar, which is why the helpers
        // below leave it NULL.
        for (const MSG& m : input)
            ::PostMessageA(bar->m_hWnd, m.message, m.wParam, m.lParam);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    }
    // Coordinates are packed into 16 bits each, so a negative one such as -48 travels as 0xFFD0
    // and is right only when read back as a signed value. Negative positions are needed to drag
    // beyond the bar's own edge while it has the capture.
    static MSG Move(int x, int y) { return MSG{NULL, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y), 0, {}}; }
    static MSG Key(WPARAM key) { return MSG{NULL, WM_KEYDOWN, key, 0, 0, {}}; }
    static MSG Up(int x, int y) { return MSG{NULL, WM_LBUTTONUP, 0, MAKELPARAM(x, y), 0, {}}; }

    // Declared first, so it is destroyed last: the folder is still there while TearDown closes the
    // frame and deletes the application object.
    MarketTempFolder folder;
    CString profile;
    CTickdeskApp* app = nullptr;
    CMainFrame* frame = nullptr;
    CDockPageFrame* page = nullptr;
};

TEST_F(DockBarsTest, ZoomCloseAndOpenFromTheMenuCommands)
{
    CStandInBar* bar = AddBar(0x8208);  // bottom, sizable
    ASSERT_EQ(bar->GetDockSide(), kBarSideBottom);
    ASSERT_TRUE(bar->IsSizable());
    ASSERT_EQ(bar->GetFrameClientSize().cy, 601);
    struct Step {
        UINT command;
        int extent;
        UINT checked;  // the one zoom command checked afterwards, 0 none
    };
    // The order matters. Each step starts from the extent the former one left and has to change
    // it, because a command that changes nothing returns FALSE. The last step leaves the bar open
    // at 120, which the checks after the loop build on.
    const Step steps[] = {
        {kBarZoom50, 300, kBarZoom50}, {kBarZoom30, 180, kBarZoom30}, {kBarZoom75, 450, kBarZoom75},
        {kBarZoom100, 601, kBarZoom100}, {kBarClose, 1, 0}, {kBarOpen, 120, 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(bar->OnBarCommand(s.command)) << s.command;
        EXPECT_EQ(bar->m_nHeight, s.extent) << s.command;
        EXPECT_EQ(bar->m_nSavedHeight, s.extent) << "the saved size follows";
        // Counting through the ids also checks that the previous step's mark has gone. After close
        // (1) and open (120) no zoom is marked, since neither extent is one of the zoom results.
        for (UINT id = kBarZoom30; id <= kBarZoom100; ++id)
            EXPECT_EQ(bar->GetCommandCheck(id), id == s.checked ? static_cast<UINT>(MF_CHECKED) : 0u) << s.command << " " << id;
        // A closed sizable bar keeps an extent of 1, so open means more than 1 and not merely more
        // than 0.
        EXPECT_EQ(bar->IsBarOpen(), s.extent > 1) << s.command;
    }
    EXPECT_FALSE(bar->OnBarCommand(kBarOpen)) << "an unchanged extent ends the command";
    // ShowBar hands its argument back: -1 toggles, 0 closes and a positive value opens. Closing a
    // closed bar or opening an open one changes nothing and still returns the argument.
    EXPECT_EQ(bar->ShowBar(-1), -1);
    EXPECT_EQ(bar->m_nHeight, 1) << "the toggle closes an open bar";
    EXPECT_EQ(bar->ShowBar(0), 0);
    EXPECT_EQ(bar->m_nHeight, 1);
    EXPECT_EQ(bar->ShowBar(5), 5);
    EXPECT_EQ(bar->m_nHeight, 120) << "opening gives the default, not the last extent";
    EXPECT_EQ(bar->ShowBar(3), 3);

    // The frame lays the bar out at its extent along the bottom.
    CRect rc, client;
    bar->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, which have to be turned into the frame's before they
    // can be compared with its client rectangle.
    frame->ScreenToClient(&rc);
    frame->GetClientRect(&client);
    EXPECT_EQ(rc.Height(), 120);
    EXPECT_EQ(rc.bottom, client.bottom);

    CStandInBar* fixed = AddBar(0x8200, kBarMainTools);  // not sizable
    EXPECT_TRUE(fixed->OnBarCommand(kBarClose));
    EXPECT_EQ(fixed->m_nHeight, 0) << "a fixed bar closes to 0";
}

TEST_F(DockBarsTest, RedockingUsesTheDefaultAndTheSideFlag)
{
    CStandInBar* bar = AddBar(0x8208);
    // Brings the height to 300 first, so that the width after re-docking shows whether the reached
    // extent or the default was taken.
    bar->OnBarCommand(kBarZoom50);
    ASSERT_TRUE(bar->OnBarCommand(kBarDockLeft));
    EXPECT_EQ(bar->GetDockSide(), kBarSideLeft);
    EXPECT_EQ(bar->m_nWidth, 120) << "the default, not the 300 reached";
    EXPECT_EQ(bar->GetCommandCheck(kBarDockLeft), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(bar->GetCommandCheck(kBarDockBottom), 0u);
    // The alignment bits of the style must move with the side, because the framework lays a
    // control bar out by them. The mask leaves the other style bits out of the comparison.
    EXPECT_EQ(bar->GetStyleWord() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    // The same command now measures along the other axis: half of 800 gives 400, where the bottom
    // bar got 300 from 601.
    bar->OnBarCommand(kBarZoom50);
    EXPECT_EQ(bar->m_nWidth, 400) << "half the frame's width on the left";
    ASSERT_TRUE(bar->OnBarCommand(kBarDockTop));
    EXPECT_EQ(bar->GetDockSide(), kBarSideTop);
    EXPECT_EQ(bar->m_nHeight, 120);
}

TEST_F(DockBarsTest, ShowForPageKeepsOpenBarsOfOneTypeAndRedocksForANewOne)
{
    CStandInBar* bar = AddBar(0x8208);
    bar->OnBarCommand(kBarZoom50);  // 300, saved 300
    // SetUp cleared the last page type, so 26201 counts as new and the bar is re-docked, at its
    // saved 300.
    bar->ShowForPage(1, 26201, nullptr);
    EXPECT_EQ(bar->m_nHeight, 300) << "first page type: re-docked with the saved size";
    // Only the current height is changed and the saved one stays at 300. This makes the two
    // outcomes visible: 77 means left alone, 300 means re-docked.
    bar->m_nHeight = 77;  // moved since, unsaved
    bar->ShowForPage(1, 26201, nullptr);
    EXPECT_EQ(bar->m_nHeight, 77) << "same type, open bar: left alone";
    bar->ShowForPage(1, 26202, nullptr);
    EXPECT_EQ(bar->m_nHeight, 300) << "a new type re-docks with the saved size";
    // Closing stores the collapsed extent as the saved size as well, so there is no useful saved
    // size to return to. The next call has the same page type as before and re-docks only because
    // the bar is collapsed.
    bar->OnBarCommand(kBarClose);
    bar->ShowForPage(1, 26202, nullptr);
    EXPECT_EQ(bar->m_nHeight, 120) << "a collapsed bar re-docks with its default";
    bar->ShowForPage(0, 26202, nullptr);
    EXPECT_EQ(bar->m_nHeight, 1) << "not shown: collapsed";
    bar->ShowForPage(0, 26202, nullptr);
    EXPECT_EQ(bar->m_nHeight, 1);

    // One last type for every bar: a second bar sees the type the first one saw.
    CStandInBar* other = AddBar(0x4108, kBarRight);
    // The saved width is still the 120 from AddBar. Had 26202 counted as new for this bar, it
    // would have been re-docked to 120, so a width of 90 shows that the last type is shared.
    other->m_nWidth = 90;
    other->ShowForPage(1, 26202, nullptr);
    EXPECT_EQ(other->m_nWidth, 90);
}

TEST_F(DockBarsTest, SizingDragFromMouseInput)
{
    CStandInBar* bar = AddBar(0x8208);
    Drag(bar, CPoint(10, 2), {Move(10, -48), Up(10, -48)});
    EXPECT_EQ(bar->m_nHeight, 120) << "no drag without an active page";
    OpenPage();
    struct Case {
        std::vector<MSG> input;
        int height;
        const char* what;
    };
    // The heights build on each other, with every press at y = 2. From 120, a move to -48 is 50 up
    // and gives 170. A move to 32 is 30 down and gives 140, and Escape ends the drag there. A move
    // to 1000 would go far below zero and is held at 1, and the last case leaves that 1 as it is.
    // Reordering the cases changes the expected values.
    const Case cases[] = {
        {{Move(10, -48), Up(10, -48)}, 170, "up by 50 on a bottom bar"},
        {{Move(10, 12), Move(10, 32), Key(VK_ESCAPE), Move(10, -500), Up(10, -500)}, 140, "Escape keeps the offset reached"},
        {{Move(10, 1000), Up(10, 1000)}, 1, "never below 1"},
        {{Up(10, 2)}, 1, "a press without a move changes nothing"},
    };
    for (const Case& c : cases) {
        Drag(bar, CPoint(10, 2), c.input);
        EXPECT_EQ(bar->m_nHeight, c.height) << c.what;
        EXPECT_EQ(bar->m_nSavedHeight, c.height) << c.what;
        EXPECT_NE(::GetCapture(), bar->m_hWnd) << "capture released: " << c.what;
        MSG msg;
        // Escape ends the drag before the rest of its input is taken, so the later move and
        // button-up are still queued. They must be removed, or they would become the start of the
        // next case's drag.
        while (::PeekMessageA(&msg, bar->m_hWnd, 0, 0, PM_REMOVE)) {
        }
    }
    bar->m_nHeight = 120;
    // No drag loop runs for this press, so its posted input also stays in the queue and is removed
    // below.
    Drag(bar, CPoint(10, 60), {Move(10, 10), Up(10, 10)});
    EXPECT_EQ(bar->m_nHeight, 120) << "a press outside the 5-pixel strip is no drag";
    MSG left;
    while (::PeekMessageA(&left, bar->m_hWnd, 0, 0, PM_REMOVE)) {
    }

    // A right bar grows to the left.
    CStandInBar* right = AddBar(0x4108, kBarRight);
    right->m_nWidth = 100;
    // From x = 1 to x = -29 is 30 pixels to the left, which a right bar adds to its width: 100 +
    // 30 = 130.
    Drag(right, CPoint(1, 10), {Move(-29, 10), Up(-29, 10)});
    EXPECT_EQ(right->m_nWidth, 130);
}

TEST_F(DockBarsTest, KeysGoToTheActiveViewButUpAndDown)
{
    CStandInBar* bar = AddBar(0x8208);
    // The message is built by hand and given straight to PreTranslateMessage, so the return value
    // alone shows whether the bar passed the key on or left it to the normal path.
    MSG msg = {bar->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(bar->PreTranslateMessage(&msg)) << "no active view: the normal path";
    OpenPage();
    CKeyPage view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), page, AFX_IDW_PANE_FIRST, nullptr));
    // Makes the view the page frame's current page, which is where the bar sends its keys. It has
    // to be taken back before the local view goes out of scope.
    page->SetMainCutPage(&view, FALSE);
    EXPECT_TRUE(bar->PreTranslateMessage(&msg));
    msg.wParam = VK_UP;
    EXPECT_FALSE(bar->PreTranslateMessage(&msg));
    msg.wParam = VK_DOWN;
    EXPECT_FALSE(bar->PreTranslateMessage(&msg));
    // A key the page's own key table leaves alone (F5 may switch a chart another test left).
    msg.wParam = 'B';
    EXPECT_TRUE(bar->PreTranslateMessage(&msg));
    // The first 'A' was offered before a view existed, and the up and down keys stayed with the
    // bar, so just two keys were recorded.
    EXPECT_EQ(view.keys, (std::vector<UINT>{'A', 'B'}));
    // Detached before its window is destroyed, so that the page frame does not keep a pointer to a
    // local object that is about to end.
    page->SetMainCutPage(nullptr, FALSE);
    view.DestroyWindow();
}

TEST_F(DockBarsTest, EdgeRectanglesBySide)
{
    CStandInBar* bottom = AddBar(0x8208);
    const CRect rc(0, 0, 200, 100);
    HCURSOR cursor = NULL;
    // The sizing strip lies on the side facing the pages: the top edge of a bottom bar, the right
    // edge of a left bar and the left edge of a right bar. The cursor is an optional output that
    // follows the direction of the drag.
    EXPECT_EQ(bottom->GetEdgeRect(rc, 5, kEdgeSizing, &cursor), CRect(0, 0, 200, 5));
    EXPECT_EQ(cursor, ::LoadCursor(NULL, IDC_SIZENS));
    // The corner is a square at the end of the sizing strip and overlaps it, so code that tests a
    // point against both has to settle which one comes first.
    EXPECT_EQ(bottom->GetEdgeRect(rc, 5, kEdgeCorner), CRect(195, 0, 200, 5));
    // The content gives up 1 pixel on the sizing side, not the full 5 of the strip, and 5 on the
    // side of the corner. A left bar does the same, with its corner at the bottom.
    EXPECT_EQ(bottom->GetEdgeRect(rc, 5, kEdgeContent), CRect(0, 1, 195, 100));
    CStandInBar* left = AddBar(0x1408, kBarMainTools);
    EXPECT_EQ(left->GetEdgeRect(rc, 5, kEdgeSizing, &cursor), CRect(195, 0, 200, 100));
    EXPECT_EQ(cursor, ::LoadCursor(NULL, IDC_SIZEWE));
    EXPECT_EQ(left->GetEdgeRect(rc, 5, kEdgeCorner), CRect(195, 95, 200, 100));
    EXPECT_EQ(left->GetEdgeRect(rc, 5, kEdgeContent), CRect(0, 0, 199, 95));
    CStandInBar* right = AddBar(0x4108, kBarRight);
    EXPECT_EQ(right->GetEdgeRect(rc, 5, kEdgeSizing), CRect(0, 0, 5, 100));
    EXPECT_EQ(right->GetEdgeRect(rc, 5, kEdgeCorner), CRect(0, 95, 5, 100));
    // Unlike the other two sides, a right bar's content keeps its full height although a corner
    // rectangle is reported for it.
    EXPECT_EQ(right->GetEdgeRect(rc, 5, kEdgeContent), CRect(1, 0, 200, 100));
}

TEST_F(DockBarsTest, MenusOfTheKinds)
{
    // LoadFrame has already put the status bar into the frame's own map, so it is looked up here
    // and not made.
    auto* status = LookupControlBar(&frame->GetBarMap(), kBarStatus);
    ASSERT_NE(status, nullptr);
    HMENU hMenu = ::CreatePopupMenu();
    status->BuildBarMenu(hMenu);
    EXPECT_FALSE(HasItem(hMenu, kBarDockLeft)) << "the status bar stays at the top or bottom";
    EXPECT_FALSE(HasItem(hMenu, kBarDockRight));
    EXPECT_FALSE(HasItem(hMenu, kBarZoom50)) << "not sizable: no zoom";
    EXPECT_TRUE(HasItem(hMenu, kBarDockTop));
    EXPECT_TRUE(HasItem(hMenu, kBarDockBottom));
    ::DestroyMenu(hMenu);

    CStandInBar* bar = AddBar(0x8208);
    bar->OnBarCommand(kBarZoom50);
    hMenu = ::CreatePopupMenu();
    bar->BuildBarMenu(hMenu);
    const auto items = MenuItems(hMenu);
    // The count fixes the positions used below: the open or close entry comes first, the 50% zoom
    // at 3 and docking right last.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0], std::make_pair(static_cast<UINT>(kBarClose), std::string("关闭")));
    EXPECT_EQ(items[3].second, "放大到50%");
    EXPECT_EQ(::GetMenuState(hMenu, kBarZoom50, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(items[10], std::make_pair(static_cast<UINT>(kBarDockRight), std::string("位于右边")));
    ::DestroyMenu(hMenu);
    bar->OnBarCommand(kBarClose);
    // The first entry depends on the state at the time the menu is built, so a closed bar needs a
    // new menu to show the text for opening.
    hMenu = ::CreatePopupMenu();
    bar->BuildBarMenu(hMenu);
    EXPECT_EQ(MenuItems(hMenu)[0].second, "打开");
    ::DestroyMenu(hMenu);

    // The status bar's toggle from another bar's command (113).
    EXPECT_EQ(bar->GetCommandCheck(kBarToggleStatus), static_cast<UINT>(MF_CHECKED)) << "the main frame's status bar is open";
    EXPECT_EQ(bar->GetCommandCheck(kBarToggleMain), 0u) << "no left tool bar in the main frame";
}

TEST_F(DockBarsTest, FactoryMakesEachKindOnceAndKitBarsThroughMakers)
{
    // A map of its own starts without the bars the main frame made for itself. The frame does not
    // know this map, so its bars have to be destroyed here at the end.
    CMapWordToPtr map;
    auto* tools = dynamic_cast<CDlgToolBarMain*>(GetOrCreateDockBar(&map, frame, frame, kBarMainTools));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(GetOrCreateDockBar(&map, frame, frame, kBarMainTools), tools) << "one per frame";
    EXPECT_EQ(tools->GetDockSide(), kBarSideLeft);
    EXPECT_FALSE(tools->IsSizable());
    EXPECT_EQ(tools->GetToolBar().GetButtonCount(), 11);
    auto* tabs = dynamic_cast<CDlgToolBarPage*>(GetOrCreateDockBar(&map, frame, frame, kBarPageTabs));
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(tabs->GetTabStrip(), nullptr) << "the strip comes with the bar";
    // The start-up's maker of 4097 (the information tab bar) may be set by an earlier test.
    SetDockBarMaker(kBarKitBottom, nullptr);
    EXPECT_EQ(GetOrCreateDockBar(&map, frame, frame, kBarKitBottom), nullptr) << "no maker";
    SetDockBarMaker(kBarInfoTree, nullptr);
    EXPECT_EQ(GetOrCreateDockBar(&map, frame, frame, kBarInfoTree), nullptr);
    // The start-up's maker: a docked host on the left holding the information tree bar.
    InstallInfoTreeBar();
    auto* infoTree = dynamic_cast<CInfoTreeBarHost*>(GetOrCreateDockBar(&map, frame, frame, kBarInfoTree));
    ASSERT_NE(infoTree, nullptr);
    EXPECT_NE(infoTree->GetContent(), nullptr);
    EXPECT_EQ(infoTree->GetDockSide(), kBarSideLeft);
    EXPECT_EQ(GetOrCreateDockBar(&map, frame, frame, kBarInfoTree), infoTree) << "one per frame";
    EXPECT_EQ(GetOrCreateDockBar(&map, frame, frame, 4105), nullptr);
    // A failed request must leave no null entry behind. The same kind is asked for again below
    // with a maker in place and has to be made then.
    EXPECT_EQ(LookupControlBar(&map, kBarKitBottom), nullptr) << "nothing stored for a failed kind";
    EXPECT_EQ(GetDockBarStyle(kBarOrderKit), 0x5000823Cu);

    // A maker returns a bar whose window exists, or null. When Create fails it has to delete the
    // object itself, because nothing is stored that could free it later.
    SetDockBarMaker(kBarKitBottom, [](UINT, DWORD style, CWnd* pFrame, CObject*) -> CDlgToolBarBase* {
        auto* bar = new CStandInBar;
        if (!bar->Create(pFrame, kDockBarTemplate, style, static_cast<UINT>(-1))) {
            delete bar;
            return nullptr;
        }
        return bar;
    });
    CDlgToolBarBase* kit = GetOrCreateDockBar(&map, frame, frame, kBarKitBottom);
    // Makers are process-wide, so this one is removed right after its single use, before an
    // assertion can end the case and leave it set.
    SetDockBarMaker(kBarKitBottom, nullptr);
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->IsSizable());
    EXPECT_EQ(kit->GetDockSide(), kBarSideBottom);

    tools->DestroyWindow();  // its window gone: the next request makes a new one
    CDlgToolBarBase* again = GetOrCreateDockBar(&map, frame, frame, kBarMainTools);
    EXPECT_NE(again, nullptr);
    // The check is on the window and not on a changed address, because a new object may be placed
    // where the old one was.
    EXPECT_TRUE(::IsWindow(again->m_hWnd));
    // The map itself does not own what its pointers lead to, so this call has to destroy the bars
    // before the map goes out of scope.
    DestroyDockBars(&map, TRUE);
    EXPECT_EQ(map.GetCount(), 0);
}

// A missing section or key gives an empty string, which differs from every encoded record, so a
// value that was not written fails the comparison.
std::string ProfileValue(const char* section, const char* key, const CString& file)
{
    char text[256] = "";
    ::GetPrivateProfileStringA(section, key, "", text, sizeof text, file);
    return text;
}

TEST_F(DockBarsTest, RightBarSizesPerMarketGroupAndTheCloseWritesThem)
{
    const BarSizeRecord hk{300, 150}, futures{500, 400};
    // A record is eight bytes, width then height as little-endian integers: 44 + 1 * 256 = 300,
    // followed by 150. These two arrays hold the same leading values but are one byte short and
    // one byte long, so only their length is wrong.
    const uint8_t seven[7] = {44, 1, 0, 0, 150, 0, 0}, nine[9] = {44, 1, 0, 0, 150, 0, 0, 0, 1};
    // This one has the right length, but a width of 20000, which is outside the accepted range.
    const BarSizeRecord huge{20000, 150};
    ::WritePrivateProfileStringA("右小图宽度", "8192", EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&hk), 8), profile);
    ::WritePrivateProfileStringA("右小图宽度", "16384",
                                 EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&futures), 8), profile);
    ::WritePrivateProfileStringA("右小图宽度", "12288", EncodeLetterPairs(seven, 7), profile);
    ::WritePrivateProfileStringA("右小图宽度", "20480", EncodeLetterPairs(nine, 9), profile);
    ::WritePrivateProfileStringA("右小图宽度", "24576", EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&huge), 8), profile);
    ::WritePrivateProfileStringA("右小图宽度", "65536", EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&hk), 8), profile);

    // The records are already in the file when the bar is made, so the sizes it takes up later can
    // come from them. The keys are market groups in decimal: 8192 is 0x2000, 16384 is 0x4000 and
    // 12288 is 0x3000.
    auto* right = dynamic_cast<CDlgToolBarRight*>(GetOrCreateDockBar(&frame->GetBarMap(), frame, frame, kBarRight));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetDockSide(), kBarSideRight);
    EXPECT_TRUE(right->IsSizable());
    ASSERT_NE(right->GetView(), nullptr);
    // 0xE900 is AFX_IDW_PANE_FIRST, the child id the framework's layout gives the space left over
    // by the bars.
    EXPECT_EQ(right->GetView()->GetWindow()->GetDlgCtrlID(), 0xE900);
    EXPECT_NE(GetRightBarStrip(), nullptr);
    EXPECT_NE(dynamic_cast<CSpecialDialog*>(GetRightBarStrip()), nullptr) << "the strip is the star panel";
    EXPECT_NE(::GetDlgItem(GetRightBarStrip()->GetSafeHwnd(), kSpecialStars), nullptr);
    {
        // A new right-hand stock repaints the star panel, which reads the stock at its paint.
        const HWND strip = GetRightBarStrip()->GetSafeHwnd();
        // Declared before the pane, so it outlives the pane that is given its address.
        StockEntry shown{};
        shown.key.type = 0x1101;
        shown.key.SetCode("600000");
        CCutRBottom pane(RECT{}, &shown, nullptr);
        frame->ShowWindow(SW_SHOWNOACTIVATE);  // a hidden window keeps no update region
        right->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(::IsWindowVisible(strip));
        ::UpdateWindow(frame->GetSafeHwnd());
        ::ValidateRect(strip, nullptr);
        // The strip has to start without an update region. Otherwise a repaint left over from
        // showing the windows would pass for the one SetStock causes.
        ASSERT_FALSE(::GetUpdateRect(strip, nullptr, FALSE));
        pane.SetStock(&shown);
        EXPECT_TRUE(::GetUpdateRect(strip, nullptr, FALSE)) << "the star panel repaints for the new stock";
    }

    // The group is the top hex digit of the market word: 0x2101 belongs to 0x2000, which is key
    // 8192 with its stored 300 x 150.
    right->OnSecurityChanged(0x2101);  // a Hong Kong stock
    EXPECT_EQ(CSize(right->m_nWidth, right->m_nHeight), CSize(300, 150));
    // The file holds 500 x 400 for this group, and that is not used. The close then writes 238 x
    // 200 over it, as checked at the end.
    right->OnSecurityChanged(0x4301);
    EXPECT_EQ(CSize(right->m_nWidth, right->m_nHeight), CSize(238, 200)) << "futures start at 238 x 200 every run";
    CSize size;
    for (uint16_t group : {0x3000, 0x5000, 0x6000})
        EXPECT_TRUE(!GetRightBarSizes().Lookup(group, size) || size == CSize(238, 200)) << group << " skipped";
    EXPECT_FALSE(GetRightBarSizes().Lookup(0x3000, size)) << "7 bytes";
    EXPECT_FALSE(GetRightBarSizes().Lookup(0x6000, size)) << "out of range";

    right->OnSecurityChanged(0x2101);
    // 75% of the 800 wide frame is 600 and the height stays at 150, so the record written at the
    // close is {600, 150}.
    right->OnBarCommand(kBarZoom75);  // the Hong Kong size is now 600 wide
    EXPECT_EQ(right->m_nWidth, 600);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frame->m_hWnd));
    // The frame is gone after its close, so both pointers to it are cleared before TearDown looks
    // at them.
    frame = nullptr;
    app->m_pMainWnd = nullptr;
    const BarSizeRecord expect{600, 150};
    EXPECT_EQ(ProfileValue("右小图宽度", "8192", profile),
              std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&expect), 8)));
    const BarSizeRecord reset{238, 200};
    EXPECT_EQ(ProfileValue("右小图宽度", "16384", profile),
              std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&reset), 8)));
}

TEST_F(DockBarsTest, StatusBarDefaultSizeIsHeldToItsRange)
{
    const CString cfg = GetFolderPath(kFolderSetting) + "FilterMenu.cfg";
    struct Case {
        const char* value;
        CSize size;
    };
    // The height is 20 plus the value, which is held between 0 and 40: 3 gives 23, 40 gives 60,
    // and -5 counts as 0. The largest int also gives 60, so it has to be limited before the
    // addition, where it would overflow. The width is 20 for a value held at 0 and 50 above it.
    for (const Case& c : {Case{"0", CSize(20, 20)}, Case{"3", CSize(50, 23)}, Case{"40", CSize(50, 60)},
                          Case{"2147483647", CSize(50, 60)}, Case{"-5", CSize(20, 20)}}) {
        ::WritePrivateProfileStringA("选项", "是否使用超文本状态条_资讯浏览", c.value, cfg);
        EXPECT_EQ(CDlgToolBarStatus::GetStatusDefaultSize(), c.size) << c.value;
    }
}

}  // namespace

// The Level-2 right bar: sizes per market group in the shared store, the display flag with
// the pages it serves, its inside rectangles and the border towards its docking side.
TEST_F(DockBarsTest, Lvl2RightBarSizesFlagsAndBorder)
{
    const BarSizeRecord hk{300, 150};
    const uint8_t seven[7] = {44, 1, 0, 0, 150, 0, 0};
    ::WritePrivateProfileStringA("右小图宽度", "8192", EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&hk), 8), profile);
    ::WritePrivateProfileStringA("右小图宽度", "0", EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&hk), 8), profile);
    ::WritePrivateProfileStringA("右小图宽度", "12288", EncodeLetterPairs(seven, 7), profile);

    // No default stock: the bar's pane group shows none.
    const StockEntry* before = FindStockOrDefault(nullptr, false);
    // The key is copied by value so that the default stock can be put back as soon as the bar is
    // made, before any assertion can end the case.
    const StockKey defaultKey = before != nullptr ? before->key : StockKey{};
    SetDefaultStock(StockKey{});
    auto* bar = dynamic_cast<CLvl2Right*>(GetOrCreateDockBar(&frame->GetBarMap(), frame, frame, kBarLevel2Right));
    SetDefaultStock(defaultKey);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetView(), nullptr);
    EXPECT_EQ(bar->GetView()->GetDlgCtrlID(), 0xE900);
    EXPECT_EQ(bar->GetView()->GetParent(), bar);
    EXPECT_EQ(bar->GetDockSide(), kBarSideRight);
    // No market group has been chosen yet, so the bar still has its own default and not a size
    // from the file.
    EXPECT_EQ(CSize(bar->m_nWidth, bar->m_nHeight), CSize(226, 200));
    CSize size;
    // The record under key 0 is well formed, so it is refused for its key alone: group 0 stands
    // for no stock.
    EXPECT_FALSE(GetRightBarSizes().Lookup(0, size)) << "key 0";
    EXPECT_FALSE(GetRightBarSizes().Lookup(0x3000, size)) << "7 bytes";

    bar->OnSecurityChanged(0);  // no stock shown, no market word
    EXPECT_EQ(bar->GetCurrentGroup(), 0);
    bar->OnSecurityChanged(0x2101);
    EXPECT_EQ(CSize(bar->m_nWidth, bar->m_nHeight), CSize(300, 150));
    // Taking up a group's size changes the current extent only. The saved one keeps the bar's
    // default.
    EXPECT_EQ(CSize(bar->m_nSavedWidth, bar->m_nSavedHeight), CSize(226, 200));
    bar->m_nWidth = 320;
    // 0x2102 lies in group 0x2000 like 0x2101. A reload would bring back the stored 300, so 320
    // shows that nothing was loaded.
    bar->OnSecurityChanged(0x2102);  // same group: the bar keeps its size
    EXPECT_EQ(bar->m_nWidth, 320);
    // Group 0x7000 has no record, so the bar stays at 320 x 150 and that becomes the group's size.
    // It is written as key 28672 at the close.
    bar->OnSecurityChanged(0x7301);  // a group not yet known stores the current extent
    ASSERT_TRUE(GetRightBarSizes().Lookup(0x7000, size));
    EXPECT_EQ(size, CSize(320, 150));
    // StoreSize returns 1 when it has stored the size and 0 when it refuses, as it does for group
    // 0.
    EXPECT_EQ(bar->StoreSize(0x9000, CSize(250, 120)), 1);
    EXPECT_EQ(bar->GetSizeForGroup(0x9000), CSize(250, 120));
    EXPECT_EQ(bar->StoreSize(0, CSize(1, 1)), 0) << "no shown stock, no group";

    uint32_t* flags = GetDefaultDisplayFlags();
    ASSERT_NE(flags, nullptr);
    *flags &= ~0x20000080u;
    // Bit 0x80 shows the right panel. With 0x20000000 clear, showing for page type 3 sets it and
    // hiding for type 4 clears it. On page type 8 it follows bit 0x20000000 instead: it is set
    // although the call says hide, and cleared although the call says show.
    bar->ShowForPage(1, 3, nullptr);
    EXPECT_TRUE(*flags & 0x80);
    bar->ShowForPage(0, 4, nullptr);
    EXPECT_FALSE(*flags & 0x80);
    *flags |= 0x20000000;
    bar->ShowForPage(0, 8, nullptr);
    EXPECT_TRUE(*flags & 0x80);
    *flags &= ~0x20000000u;
    bar->ShowForPage(1, 8, nullptr);
    EXPECT_FALSE(*flags & 0x80);
    *flags |= 0x80;
    bar->m_nWidth = 1;  // collapsed to one pixel
    // Laying out a bar that is one pixel wide also clears the flag, so collapsing it by any route
    // that ends in a layout turns the panel off.
    bar->LayoutContent();
    EXPECT_FALSE(*flags & 0x80);
    bar->m_nWidth = 320;

    const CRect rc(0, 0, 100, 80);
    EXPECT_EQ(bar->GetEdgeRect(rc, 0, kEdgeContent), CRect(1, 0, 100, 80)) << "docked right: the left pixel";
    // This bar's corner is at the bottom right, while a plain right bar has it at the bottom left,
    // under its sizing strip.
    EXPECT_EQ(bar->GetEdgeRect(rc, 10, kEdgeCorner), CRect(90, 70, 100, 80));
    bar->MoveWindow(0, 0, 40, 30);
    CRect client;
    bar->GetClientRect(&client);
    CRect view;
    bar->GetView()->GetWindowRect(&view);
    bar->ScreenToClient(&view);
    EXPECT_EQ(view, CRect(1, 0, client.right, client.bottom));
    HDC screen = ::GetDC(NULL);
    HDC mem = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen's device context. A new memory context holds a monochrome
    // bitmap, and one made to match it would lose the colours compared below.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    // The old bitmap is kept because it has to be selected back before the new one can be deleted.
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    bar->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    // Column 0 is the one pixel the view leaves free on the left. The second sample, at the far
    // corner, shows that the border colour does not go round the other sides.
    EXPECT_EQ(::GetPixel(mem, 0, 5), FindColorOr(21, 0)) << "the border faces the docking side";
    EXPECT_EQ(::GetPixel(mem, client.right - 1, client.bottom - 1), FindColorOr(4, 0));
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::ReleaseDC(NULL, screen);

    frame->SendMessage(WM_CLOSE);  // the close writes the shared store once, then the bars go
    EXPECT_FALSE(::IsWindow(frame->m_hWnd));
    frame = nullptr;
    app->m_pMainWnd = nullptr;
    const BarSizeRecord seventh{320, 150};
    EXPECT_EQ(ProfileValue("右小图宽度", "28672", profile),
              std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&seventh), 8)));
    const BarSizeRecord other{250, 120};
    EXPECT_EQ(ProfileValue("右小图宽度", "36864", profile),
              std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&other), 8)));
}

// The main frame's Level-2 right bar comes up when a page frame with a Level-2 quote page
// becomes active and closes for another page; other pages never make one.
TEST_F(DockBarsTest, Lvl2RightBarFollowsTheActivePage)
{
    // Links the activation of page frames to the main frame's bar. It is process-wide and is
    // switched off again at the end of the case.
    ConnectPageFrameShell(true);
    // A default stock: the bar's view starts its pane group on it.
    RegisterFixtureMarkets();
    const StockEntry* before = FindStockOrDefault(nullptr, false);
    const StockKey defaultKey = before != nullptr ? before->key : StockKey{};
    StockKey index{};
    index.type = 0x1100;
    index.SetCode("1A0001");
    SetDefaultStock(index);
    uint32_t* flags = GetDefaultDisplayFlags();
    ASSERT_NE(flags, nullptr);
    *flags &= ~0x20000080u;
    OpenPage();  // a page frame without a Level-2 page
    EXPECT_EQ(LookupControlBar(&frame->GetBarMap(), kBarLevel2Right), nullptr);
    EXPECT_EQ(ShowLevel2RightForPage(frame, nullptr, 5), nullptr);

    auto* level2 = new CDockPageFrame;
    ASSERT_TRUE(level2->Create(nullptr, "level2", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
    // Not deleted in this case: a framework view deletes itself when its window is destroyed, here
    // together with its frame.
    auto* quote = new CViewLevel2Quote;
    ASSERT_TRUE(quote->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), level2, AFX_IDW_PANE_FIRST, nullptr));
    // The view and the page type are set before the frame is activated again, because the
    // activation decides by them whether the bar comes up.
    level2->SetActiveView(quote, FALSE);
    level2->m_nPageType = 3;
    // Going to the other page first makes the next activation of the Level-2 frame a real change.
    // Activating a frame that is already active would bring no notice.
    frame->MDIActivate(page);  // made active when created, before it had its view
    EXPECT_EQ(LookupControlBar(&frame->GetBarMap(), kBarLevel2Right), nullptr);
    frame->MDIActivate(level2);
    auto* bar = dynamic_cast<CLvl2Right*>(LookupControlBar(&frame->GetBarMap(), kBarLevel2Right));
    ASSERT_NE(bar, nullptr) << "made on the Level-2 page's activation";
    EXPECT_TRUE(bar->IsBarOpen());
    EXPECT_TRUE(*flags & 0x80) << "the right panel shows on page type 3";
    CRect barRect, client;
    bar->GetWindowRect(&barRect);
    frame->ScreenToClient(&barRect);
    frame->GetClientRect(&client);
    EXPECT_EQ(barRect.right, client.right) << "docked at the right";
    EXPECT_GT(barRect.Width(), 1);
    // Beside the pages, inside the window: the menu and tool bars above keep the whole width
    // (the bar stood over them at the top of the window, the frame's bars shrunk beside it).
    CRect pages;
    ::GetWindowRect(frame->m_hWndMDIClient, &pages);
    frame->ScreenToClient(&pages);
    EXPECT_EQ(barRect.left, pages.right) << "beside the page area";
    EXPECT_GE(barRect.top, pages.top - 1) << "below the bars above the pages";
    // Walks the frame's direct children and keeps the visible ones that end at or above the page
    // area and have a height. These are the bars that must still reach the frame's right edge.
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        frame->ScreenToClient(&r);
        if (child != bar->m_hWnd && ::IsWindowVisible(child) && r.bottom <= pages.top && r.Height() > 0)
            EXPECT_EQ(r.right, client.right) << "a bar above the pages is cut by the right bar";
    }
    EXPECT_NE(bar->GetView()->GetActivePane(), nullptr) << "the view's group is its current pane: it takes answers";
    // The bar has been made and its view has its pane, so the default stock of the earlier cases
    // can return.
    SetDefaultStock(defaultKey);

    page->m_nPageType = 5;
    frame->MDIActivate(page);
    EXPECT_EQ(LookupControlBar(&frame->GetBarMap(), kBarLevel2Right), bar) << "kept, not made again";
    EXPECT_FALSE(bar->IsBarOpen()) << "another page closes it";
    frame->MDIActivate(level2);
    EXPECT_TRUE(bar->IsBarOpen());
    // The frame's class does not delete itself, so its window is destroyed first and then the
    // object.
    level2->DestroyWindow();
    delete level2;
    ConnectPageFrameShell(false);
}

// The program's right information bar: its view maker puts a CViewRight under the strip, and
// the page frame's page changes reach the strip (page kind, market word) and the view (stock).
TEST_F(DockBarsTest, RightBarHostsTheRightViewThatFollowsThePage)
{
    // The makers have to be in place before the bar is created, since its view and the panels are
    // made along with it.
    InstallRightBarView();
    InstallRightSmallPanels();  // the program's panels, as its chart services put them in place
    OpenPage();
    // The bar goes into the page frame's own map with that frame as its parent, so it ends with
    // the page and not with the main window.
    auto* bar = dynamic_cast<CDlgToolBarRight*>(GetOrCreateDockBar(&page->m_barMap, page, page, kBarRight));
    ASSERT_NE(bar, nullptr);
    auto* view = dynamic_cast<CViewRight*>(bar->GetView() != nullptr ? bar->GetView()->GetWindow() : nullptr);
    ASSERT_NE(view, nullptr) << "the bar hosts a CViewRight";
    EXPECT_EQ(view->GetDlgCtrlID(), 0xE900);
    EXPECT_EQ(view->GetParent(), bar);
    EXPECT_EQ(bar->GetSidePage(), view);
    CTabRight* strip = view->GetRightTab();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetParent(), view);
    // The bar is opened and given a size before positions are compared, because a collapsed bar
    // leaves its strip and view no room.
    bar->ShowBar(5);
    bar->MoveWindow(0, 0, 238, 400);
    CRect stripRect, viewRect;
    bar->GetStrip()->GetWindowRect(&stripRect);
    view->GetWindowRect(&viewRect);
    EXPECT_EQ(viewRect.top, stripRect.bottom) << "the strip dialog on top, the view below it";

    // Reads the strip afresh on each call, since a page change rebuilds the tabs.
    auto tabs = [&] {
        std::vector<int> ids;
        for (int i = 0; i < strip->GetItemCount(); ++i)
            ids.push_back(strip->GetPanelId(i));
        return ids;
    };
    StockEntry share;
    share.key.type = 0x1101;
    share.key.SetCode("600000");
    // A K-line page (kind 4) of a Shanghai share.
    page->TellSideBar(2, 4, &share);
    EXPECT_EQ(tabs(), (std::vector<int>{40001, 40002, 40003, 40004, 40008, 40032, 40030, 40034, 40045}));
    EXPECT_EQ(view->GetCurrentPanel(), 40001) << "the first tab when the old panel has none";
    view->SelectPanel(40034);
    // A minute page (kind 3) of the same share keeps 值 selected.
    page->TellSideBar(2, 3, &share);
    EXPECT_EQ(tabs(), (std::vector<int>{40001, 40002, 40004, 40032, 40030, 40034, 40045}));
    EXPECT_EQ(view->GetCurrentPanel(), 40034);
    // The selection follows the panel's id and not its position: 40034 is at index 7 on the K-line
    // page and at index 5 on the minute page.
    EXPECT_EQ(strip->GetCurSel(), strip->FindPanelTab(40034));
    // A page without a stock: the market word 0x1000, as the bar's rule has it.
    page->TellSideBar(2, 4, nullptr);
    EXPECT_EQ(tabs(), (std::vector<int>{40001, 40002, 40003, 40004, 40008, 40032, 40030, 40034, 40045}));
    // A Hong Kong share on a K-line page.
    StockEntry hk;
    hk.key.type = 0x2101;
    hk.key.SetCode("00005");
    page->TellSideBar(2, 4, &hk);
    EXPECT_EQ(tabs(), (std::vector<int>{40001, 40002, 40003, 40014, 40015, 40018, 40020}));
    // A panel chosen by its command, as the tab strip's users send it.
    page->TellSideBar(2, 4, &share);
    view->SendMessage(WM_COMMAND, 40032, 0);
    EXPECT_EQ(view->GetCurrentPanel(), 40032);
    CWnd* rights = view->FindPanelWindow(40032);
    ASSERT_NE(rights, nullptr);
    // The style bit is read because IsWindowVisible also asks for every parent window to be
    // visible, which the frame here is not.
    EXPECT_NE(rights->GetStyle() & WS_VISIBLE, 0u) << "shown (the test's frame itself is not on screen)";
    view->MoveWindow(0, 0, 230, 300);
    view->RelayoutAll();
    EXPECT_NE(rights->GetStyle() & WS_VISIBLE, 0u) << "still shown after the view's layout";
    // A click on the 值 tab finds the value panel the view made with the bar.
    view->OnTabItemClick(static_cast<WPARAM>(strip->FindPanelTab(40034)), nullptr);
    EXPECT_EQ(view->GetCurrentPanel(), 40034);
    CWnd* values = view->FindPanelWindow(40034);
    ASSERT_NE(values, nullptr);
    EXPECT_NE(values->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(rights->GetStyle() & WS_VISIBLE, 0u) << "one panel at a time";
    EXPECT_NE(view->FindPanelWindow(40030), nullptr) << "the finance panel is made with the others";
    page->TellSideBar(2, 4, &hk);
    // Codes other than 2 leave the strip alone.
    page->TellSideBar(1, 3, &share);
    EXPECT_EQ(tabs().size(), 7u);

    // The page frame's bars go with it; its view goes with the bar.
    const HWND hView = view->m_hWnd;
    page->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hView));
    delete page;
    // Tells TearDown that the page has already been destroyed and deleted.
    page = nullptr;
    // The view maker, the panel maker and the panel calls are process-wide. They are cleared so
    // that a later case's right bar does not get these contents.
    SetRightBarViewMaker(nullptr);
    SetRightPanelMaker(nullptr);
    SetRightPanelCalls(RightPanelCalls{});
}
