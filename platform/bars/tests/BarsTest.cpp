// Bars docked around a window under the virtual display, the tool-bar record reader and the
// saved layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <random>
#include <vector>
#include "platform/bars/DialogBar.h"
#include "platform/bars/DockLayout.h"
#include "platform/bars/DockToolBar.h"
#include "platform/bars/MenuBar.h"
#include "platform/bars/MenuDropDown.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/MemFile.h"

namespace {

// A top-level window that lays its bars out and records the commands they send.
class CHostWnd : public CWnd {
public:
    // Built with the host's address before the window exists; Make creates the window afterwards.
    CDockLayout layout{this};
    std::vector<UINT> commands;
    CRect rest;

    BOOL Make()
    {
        return CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL);
    }
    // Each message is still passed to the base class after it has been recorded or has caused a
    // layout, so the host otherwise behaves as a plain window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        if (message == WM_SIZE) {
            RECT rc = {};
            GetClientRect(&rc);
            rest = layout.Layout(CRect(rc));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Screen coordinates are turned into the parent's client coordinates, so the result can be
// compared with rectangles worked out from the client area, wherever the host stands on the
// screen.
CRect ChildRect(CWnd* parent, CWnd* child)
{
    RECT rc = {};
    child->GetWindowRect(&rc);
    CRect r(rc);
    parent->ScreenToClient(&r);
    return r;
}

// Each test gets a host window of its own, so docked bars and recorded commands do not carry over
// from one test to the next.
class BarsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    void TearDown() override { host.DestroyWindow(); }
    CHostWnd host;
};

}  // namespace

TEST(ToolBarResource, CountsAreBelievedOnlyAsFarAsTheBytesReach)
{
    // The words are the version, image width, image height and number of buttons, then one id
    // each. The first record promises 3 and brings 7, 0, 9, so it is accepted; each of the others
    // breaks one rule and must give no buttons at all, not a shortened list.
    struct Case {
        std::vector<uint16_t> words;
        size_t buttons;
    } cases[] = {
        {{1, 16, 15, 3, 7, 0, 9}, 3},
        {{1, 16, 15, 3, 7, 0}, 0},      // one id short
        {{2, 16, 15, 1, 7}, 0},         // unknown version
        {{1, 0, 15, 1, 7}, 0},          // no image width
        {{1, 16, 15, 0}, 0},            // no buttons
        {{1, 16}, 0},                   // no head
        {{1, 16, 15, 600, 7}, 0},       // beyond the limit
    };
    for (const Case& c : cases) {
        SIZE image = {};
        const std::vector<UINT> ids =
            ParseToolBarResource(c.words.data(), static_cast<DWORD>(c.words.size() * 2), &image);
        EXPECT_EQ(ids.size(), c.buttons);
        if (c.buttons != 0) {
            EXPECT_EQ(image.cx, 16);
            // The 0 between 7 and 9 must survive as a separator and not be dropped.
            EXPECT_EQ(ids[1], 0u);
        }
    }
    // A null pointer with a nonzero size, and no place for the image size, must still be answered
    // with an empty list.
    EXPECT_TRUE(ParseToolBarResource(nullptr, 100, nullptr).empty());

    // Random records: whatever is answered lies inside the bytes given.
    std::mt19937 rng(24);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 39, so records shorter than the 8-byte head occur as well.
        std::vector<uint8_t> bytes(rng() % 40);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(rng());
        // About half the records get version 1 in little-endian order. Two random bytes would
        // hardly ever hit it, and the reader would then seldom get past its first check.
        if (bytes.size() >= 2 && rng() % 2)
            bytes[0] = 1, bytes[1] = 0;
        const std::vector<UINT> ids = ParseToolBarResource(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
        if (!ids.empty()) {
            // Four head words take 8 bytes and each id 2 more, so a 39-byte record can hold at
            // most 15 ids.
            ASSERT_LE(8 + 2 * ids.size(), bytes.size());
        }
    }
}

// The bars are docked out of order on purpose: top2 comes first and top1 is then put above it
// through kDockBarTopId. The rectangles must follow the dock order, not the order of the calls.
TEST_F(BarsTest, DockedBarsShareTheSidesInDockOrder)
{
    CDialogBar top1, top2, bottom, left, right, hidden;
    ASSERT_TRUE(top1.Create(&host, 200, CBRS_ALIGN_TOP, 11));
    ASSERT_TRUE(top2.Create(&host, 200, CBRS_ALIGN_TOP, 12));
    ASSERT_TRUE(bottom.Create(&host, 200, CBRS_ALIGN_BOTTOM, 13));
    ASSERT_TRUE(left.Create(&host, 200, CBRS_ALIGN_LEFT, 14));
    ASSERT_TRUE(right.Create(&host, 200, CBRS_ALIGN_RIGHT, 15));
    ASSERT_TRUE(hidden.Create(&host, 200, CBRS_ALIGN_TOP, 16));
    host.layout.EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_TRUE(host.layout.DockBar(&top2, kBarSideTop));
    EXPECT_TRUE(host.layout.DockBar(&top1, kBarSideTop, kDockBarTopId));  // the top row goes first
    EXPECT_TRUE(host.layout.DockBar(&bottom, kBarSideBottom));
    EXPECT_TRUE(host.layout.DockBar(&left, kBarSideLeft));
    EXPECT_TRUE(host.layout.DockBar(&right, kBarSideRight));
    EXPECT_TRUE(host.layout.DockBar(&hidden, kBarSideTop));
    // Hidden only after docking, so it is still in the layout's list when the layout is asked for
    // again.
    hidden.ShowWindow(SW_HIDE);
    host.layout.RequestLayout();

    RECT client = {};
    host.GetClientRect(&client);
    // Expected rectangles are built from the bars' own default sizes, so the test does not depend
    // on how many pixels the dialog template comes to with the current font.
    const int h = top1.GetDefaultSize().cy;
    const int w = left.GetDefaultSize().cx;
    ASSERT_GT(h, 0);
    EXPECT_EQ(ChildRect(&host, &top1), CRect(0, 0, client.right, h));
    EXPECT_EQ(ChildRect(&host, &top2), CRect(0, h, client.right, 2 * h));
    EXPECT_EQ(ChildRect(&host, &bottom), CRect(0, client.bottom - h, client.right, client.bottom));
    // Left and right bars fit between the top and bottom rows. With h = 30, w = 100 and a client
    // area of 600 x 400, the left bar is (0, 60, 100, 370) and the rest is (100, 60, 500, 370).
    EXPECT_EQ(ChildRect(&host, &left), CRect(0, 2 * h, w, client.bottom - h));
    EXPECT_EQ(ChildRect(&host, &right), CRect(client.right - w, 2 * h, client.right, client.bottom - h));
    EXPECT_EQ(host.rest, CRect(w, 2 * h, client.right - w, client.bottom - h)) << "the hidden bar takes no room";
    // The dock areas: the strips the visible bars took, in dock order.
    const std::vector<CRect> areas = {CRect(0, 0, client.right, h), CRect(0, h, client.right, 2 * h),
                                      CRect(0, client.bottom - h, client.right, client.bottom),
                                      CRect(0, 2 * h, w, client.bottom - h),
                                      CRect(client.right - w, 2 * h, client.right, client.bottom - h)};
    EXPECT_EQ(host.layout.GetDockAreas(), areas);
    EXPECT_EQ(top1.GetSide(), kBarSideTop);
    // Docking must leave the side in the style bits too, in agreement with GetSide.
    EXPECT_EQ(right.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_RIGHT));
}

// A bar that makes itself zero high while it is created, as the main window's strip does.
class CShrinkingBar : public CDialogBar {
protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // The base class goes first, and its -1 is passed on, since that value makes the window's
        // creation fail.
        if (CDialogBar::OnCreate(lpCreateStruct) == -1)
            return -1;
        // Keeps the width and sets the height to 0, so a default size taken from the window after
        // this point would be 0 high.
        SetWindowPos(nullptr, 0, 0, lpCreateStruct->cx, 0, SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CShrinkingBar, CDialogBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(BarsTest, ABarResizedWhileCreatedDocksAtItsTemplatesSize)
{
    // The plain bar comes from the same template and serves as the measure for the shrinking one.
    CDialogBar plain;
    CShrinkingBar shrinking;
    ASSERT_TRUE(plain.Create(&host, 200, CBRS_ALIGN_TOP, 41));
    ASSERT_TRUE(shrinking.Create(&host, 200, CBRS_ALIGN_TOP, 42));
    ASSERT_GT(plain.GetDefaultSize().cy, 0);
    EXPECT_EQ(shrinking.GetDefaultSize(), plain.GetDefaultSize());
    host.layout.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(host.layout.DockBar(&shrinking, kBarSideTop));
    host.layout.RequestLayout();
    RECT client = {};
    host.GetClientRect(&client);
    // The docked height is the template's, although the window itself was 0 high before the
    // layout.
    EXPECT_EQ(ChildRect(&host, &shrinking), CRect(0, 0, client.right, plain.GetDefaultSize().cy));
}

// Two permissions are needed, one from the frame and one from the bar. The steps open them one at
// a time: first the frame allows nothing, then it allows everything but the bar refuses the left,
// and only the top passes both.
TEST_F(BarsTest, DockingNeedsTheSideEnabledForBarAndFrame)
{
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(&host, 200, CBRS_ALIGN_TOP, 21));
    bar.EnableDocking(CBRS_ALIGN_TOP);
    EXPECT_FALSE(host.layout.DockBar(&bar, kBarSideTop)) << "the frame enabled no side";
    host.layout.EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_FALSE(host.layout.DockBar(&bar, kBarSideLeft)) << "the bar allows only the top";
    EXPECT_TRUE(host.layout.DockBar(&bar, kBarSideTop));
    CDialogBar popup;
    EXPECT_FALSE(popup.Create(&host, 201, CBRS_ALIGN_TOP, 22)) << "a template that is not a child";
    EXPECT_FALSE(popup.Create(&host, 999, CBRS_ALIGN_TOP, 22)) << "no such template";
}

// The state is written with b at 70 x 33 and hidden, then both are changed, then it is read back,
// so the values checked at the end can only come from the record.
TEST_F(BarsTest, SavedLayoutRestoresSizesAndVisibilityAndRefusesBadRecords)
{
    CDialogBar a, b;
    ASSERT_TRUE(a.Create(&host, 200, CBRS_ALIGN_TOP, 31));
    ASSERT_TRUE(b.Create(&host, 200, CBRS_ALIGN_BOTTOM, 32));
    host.layout.DockBar(&a, kBarSideTop);
    host.layout.DockBar(&b, kBarSideBottom);
    b.SetDefaultSize(CSize(70, 33));
    b.ShowWindow(SW_HIDE);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        host.layout.SaveState(ar);
        // Closing writes out what the archive still holds in its buffer; the file is read from its
        // start further down.
        ar.Close();
    }
    b.SetDefaultSize(CSize(1, 1));
    b.ShowWindow(SW_SHOW);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        EXPECT_TRUE(host.layout.LoadState(ar));
    }
    EXPECT_EQ(b.GetDefaultSize(), CSize(70, 33));
    EXPECT_FALSE(b.GetStyle() & WS_VISIBLE);

    // A record that claims too many bars, a bad side and a short record.
    const DWORD bad[][4] = {{1, 100000, 0, 0}, {1, 1, 31, 9}, {1, 2, 31, 0}};
    // Every record is four DWORDs: version 1, the number of bars, then the first bar's fields. 31
    // is the id of bar a, so the second record fails on its side and not on an unknown bar.
    for (const auto& words : bad) {
        CMemFile raw;
        raw.Write(words, sizeof(words));
        raw.SeekToBegin();
        CArchive ar(&raw, CArchive::load);
        bool refused = false;
        // A refusal may show in two ways: LoadState returns false, or the archive throws when the
        // data runs out. Both count, and the exception object has to be released with Delete.
        try {
            refused = !host.layout.LoadState(ar);
        } catch (CArchiveException* e) {
            e->Delete();
            refused = true;
        }
        EXPECT_TRUE(refused) << words[1];
    }
}

TEST_F(BarsTest, MenuBarShowsTheTopItemsAndOpensThemByMnemonic)
{
    // Creating the bar takes the menu away from the window, so destroying the window does not
    // destroy the menu; the test does that at its end, and the popup goes with it.
    HMENU hMenu = ::CreateMenu();
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenuA(hPopup, MF_STRING, 501, "Open");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "&File");
    ::AppendMenuA(hMenu, MF_STRING, 502, "&Quick");
    ::SetMenu(host.m_hWnd, hMenu);
    CMenuBar bar;
    ASSERT_TRUE(bar.Create(&host, 40));
    EXPECT_EQ(::GetMenu(host.m_hWnd), nullptr) << "the window's own menu line moved into the bar";
    EXPECT_EQ(bar.GetMenu(), hMenu);
    ASSERT_EQ(bar.GetButtonCount(), 2);
    EXPECT_EQ(bar.GetButtonText(1), CString("&Quick"));
    const CRect first = bar.GetButtonRect(0);
    const CRect second = bar.GetButtonRect(1);
    // The buttons touch, so there is no dead strip between them where HitTest would find nothing.
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(bar.HitTest(second.CenterPoint()), 1);
    EXPECT_EQ(bar.HitTest(CPoint(second.right + 50, second.top + 1)), -1);

    host.layout.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(host.layout.DockBar(&bar, kBarSideTop, kDockBarTopId));
    bar.ShowWindow(SW_SHOW);
    // The message is built by hand and given to the bar directly, as the main frame would do
    // before dispatching it. The lower-case q must match the marker in "&Quick", and since that
    // item has no sub-menu, its command 502 is sent at once.
    MSG msg = {host.m_hWnd, WM_SYSCHAR, 'q', 0};
    EXPECT_TRUE(bar.TranslateMainFrameMessage(&msg));
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], 502u);
    // No item has this mnemonic, so the bar must answer FALSE and leave the message to others. The
    // commands recorded so far stay at one.
    msg.wParam = 'z';
    EXPECT_FALSE(bar.TranslateMainFrameMessage(&msg));
    ::DestroyMenu(hMenu);
}

namespace {
// What a thread timer saw of the open drop-down, and what it did there.
struct DropDownVisit {
    std::vector<CString> texts;
    std::vector<bool> checked;
    bool visible = false;
    int inkPixels = 0;  // pixels of the first item's row that are not the menu's background
    COLORREF background = 0;
    int clickItem = -1;  // the item the visit clicks, or -1 for none
};
// A timer procedure has no parameter for data of its own, so the visit is passed through this
// pointer. Null means that no visit is wanted.
DropDownVisit* g_visit = nullptr;

// Runs on the test's own thread: the drop-down's modal loop dispatches the timer message while
// TrackButton has not yet returned. This is how a test can look at a menu that blocks it.
void CALLBACK VisitDropDown(HWND, UINT, UINT_PTR timer, DWORD)
{
    CMenuDropDown* open = CMenuDropDown::Current();
    // The timer is left running here, so it tries again at its next tick until a drop-down is
    // open.
    if (open == nullptr || g_visit == nullptr)
        return;
    ::KillTimer(NULL, timer);
    DropDownVisit& visit = *g_visit;
    const HWND window = open->GetSafeHwnd();
    visit.visible = ::IsWindowVisible(window) != FALSE;
    for (const CMenuDropDown::Item& item : open->Items()) {
        visit.texts.push_back(item.text);
        visit.checked.push_back(item.checked);
    }
    ::UpdateWindow(window);
    // The first item's row, copied off the screen once.
    const CRect row = open->Items().empty() ? CRect() : open->Items()[0].rect;
    // The DC of the client area has its origin where the item rectangles have theirs, so the row
    // can be copied without converting coordinates.
    HDC screen = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, row.Width(), row.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, row.Width(), row.Height(), screen, row.left, row.top, SRCCOPY);
    // The row's top left pixel is taken as the background, as the text does not start in the
    // corner. Every pixel that differs from it counts as ink.
    const COLORREF background = ::GetPixel(memory, 0, 0);
    for (int y = 0; y < row.Height(); ++y)
        for (int x = 0; x < row.Width(); ++x)
            if (::GetPixel(memory, x, y) != background)
                ++visit.inkPixels;
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    visit.background = background;
    if (visit.clickItem >= 0) {
        // The click is posted, not sent, so the drop-down's loop handles it after this procedure
        // has returned. The move comes before the button's release, as with a real mouse.
        const CPoint at = open->Items()[static_cast<size_t>(visit.clickItem)].rect.CenterPoint();
        ::PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        ::PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
}

// A host whose update handler checks an item when its menu opens.
class CMenuHostWnd : public CHostWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The item is checked only while this message is handled, so the mark can appear in the
        // drop-down only if the items are read afterwards. A menu without item 602 is left
        // unchanged by the call.
        if (message == WM_INITMENUPOPUP) {
            ++initMenus;
            ::CheckMenuItem(reinterpret_cast<HMENU>(wParam), 602, MF_BYCOMMAND | MF_CHECKED);
        }
        return CHostWnd::WindowProc(message, wParam, lParam);
    }
    // Counts the popups announced to the host, which the tests use as the number of drop-downs
    // opened.
    int initMenus = 0;
};

// The menu line has a popup, a plain command and a second popup. The command in the middle gives
// Left and Right something to pass over, and the first popup holds a separator and a grayed item
// for Up and Down.
class MenuBarDropDown : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Make());
        HMENU file = ::CreatePopupMenu();
        ::AppendMenuA(file, MF_STRING, 601, "打开(&O)\tCtrl+O");
        ::AppendMenuA(file, MF_STRING, 602, "前复权");
        ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(file, MF_STRING | MF_GRAYED, 603, "灰");
        ::AppendMenuA(file, MF_STRING, 604, "退出(&X)");
        HMENU window = ::CreatePopupMenu();
        ::AppendMenuA(window, MF_STRING, 701, "层叠(&C)");
        menu = ::CreateMenu();
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "系统(&S)");
        ::AppendMenuA(menu, MF_STRING, 650, "&Quick");
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "窗口(&W)");
        ::SetMenu(host.m_hWnd, menu);
        ASSERT_TRUE(bar.Create(&host, 40));
        host.layout.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(host.layout.DockBar(&bar, kBarSideTop, kDockBarTopId));
        bar.ShowWindow(SW_SHOW);
        host.ShowWindow(SW_SHOWNA);  // the drop-down shows inside its window
    }
    void TearDown() override
    {
        // The visit is a local variable of the test that has just ended; clearing the pointer
        // keeps a late timer from writing to it.
        g_visit = nullptr;
        host.DestroyWindow();
        ::DestroyMenu(menu);
    }
    // Opens the button, with the keys in the queue first and a visit waiting for the
    // drop-down when one is given.
    UINT Open(DropDownVisit* visit, std::initializer_list<UINT> keys = {}, int button = 0)
    {
        // Everything has to be arranged before TrackButton, which returns only when the menu has
        // closed.
        g_visit = visit;
        // The keys go to the host's queue because the drop-down has no window yet. Its loop takes
        // them from there in the order they were posted.
        for (UINT key : keys)
            ::PostMessageA(host.m_hWnd, WM_KEYDOWN, key, 0);
        // With no window given, Windows chooses the timer's id and passes it to the procedure,
        // which uses it to stop the timer.
        if (visit != nullptr)
            ::SetTimer(NULL, 0, 20, &VisitDropDown);
        return bar.TrackButton(button);
    }
    CMenuHostWnd host;
    CMenuBar bar;
    HMENU menu = NULL;
};
}  // namespace

TEST_F(MenuBarDropDown, ShowsTheItemsTheOwnerUpdatedAndRunsTheOneClicked)
{
    DropDownVisit visit;
    // The index counts every entry: 601 is 0, 602 is 1, the separator 2, the grayed 603 is 3, and
    // so 604 is 4.
    visit.clickItem = 4;
    EXPECT_EQ(Open(&visit), 604u);
    EXPECT_TRUE(visit.visible);
    EXPECT_EQ(host.initMenus, 1) << "the owner's update handler ran before the items were read";
    ASSERT_EQ(visit.texts.size(), 5u);
    // The text is expected as it stands in the menu, with the mnemonic marker and the accelerator
    // after the tab.
    EXPECT_EQ(visit.texts[0], CString("打开(&O)\tCtrl+O"));
    EXPECT_EQ(visit.texts[4], CString("退出(&X)"));
    EXPECT_TRUE(visit.checked[1]);
    EXPECT_FALSE(visit.checked[0]);
    EXPECT_EQ(visit.background, ::GetSysColor(COLOR_MENU)) << "the drop-down is painted, not a black box";
    EXPECT_GT(visit.inkPixels, 20) << "the first item's text is drawn";
    // The chosen command is both returned by TrackButton and sent to the host, and sent exactly
    // once.
    EXPECT_EQ(host.commands, std::vector<UINT>{604u});
    EXPECT_EQ(CMenuDropDown::Current(), nullptr) << "the drop-down closed";
}

// Nothing is highlighted when a menu opens, so the first Down goes to 601 and the first Up to 604.
// Three times Down gives 601, 602 and then 604, since entries 2 and 3 cannot be selected. Enter
// without a highlight does nothing, which is why one case still needs Escape to close the menu.
TEST_F(MenuBarDropDown, KeysMoveOverSeparatorsAndGrayedItemsChooseCloseAndMoveOn)
{
    struct Case {
        std::initializer_list<UINT> keys;
        UINT command;
        int opened;  // drop-downs opened
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, 601, 1},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 604, 1},  // over the separator and the grayed item
        {{VK_UP, VK_RETURN}, 604, 1},
        {{VK_DOWN, VK_ESCAPE}, 0, 1},
        {{VK_RIGHT, VK_RETURN, VK_ESCAPE}, 0, 2},  // the next menu, nothing highlighted: nothing runs
        {{VK_RIGHT, VK_DOWN, VK_RETURN}, 701, 2},  // past the command button "Quick"
        {{VK_LEFT, VK_DOWN, VK_RETURN, VK_ESCAPE}, 701, 2},  // wrapping round to the last menu
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the counts below belong to that case alone.
        host.commands.clear();
        host.initMenus = 0;
        const UINT command = Open(nullptr, c.keys);
        // A case that ends early leaves its last keys behind: they must not reach a later case.
        MSG msg;
        while (::PeekMessageA(&msg, host.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        }
        EXPECT_EQ(command, c.command) << c.keys.size() << " keys, the first " << *c.keys.begin();
        // Each drop-down announces itself once, so moving to the neighbouring menu raises the
        // count to 2.
        EXPECT_EQ(host.initMenus, c.opened);
        EXPECT_EQ(host.commands, c.command != 0 ? std::vector<UINT>{c.command} : std::vector<UINT>{});
    }
}

// Two timers work in turn: the visit's at 20 ms records the items, and this one at 60 ms clicks.
// The visit has no item to click, so only the click outside can close the menu.
TEST_F(MenuBarDropDown, AClickOutsideClosesWithoutACommand)
{
    struct Closer {
        static void CALLBACK Click(HWND, UINT, UINT_PTR timer, DWORD)
        {
            ::KillTimer(NULL, timer);
            // The point (-50, -50) in client coordinates lies above and to the left of the
            // drop-down. With the mouse captured, a real click outside would arrive at the same
            // window with such negative coordinates.
            if (CMenuDropDown* open = CMenuDropDown::Current())
                ::PostMessageA(open->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-50, -50));
        }
    };
    ::SetTimer(NULL, 0, 60, &Closer::Click);
    DropDownVisit visit;
    EXPECT_EQ(Open(&visit), 0u);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_FALSE(visit.texts.empty()) << "the drop-down was open";
}

// Resource 300 is sound and has four entries, one of them a separator; 301 has a record that must
// be refused, and 999 does not exist.
TEST_F(BarsTest, ToolBarLoadsItsButtonsAndRefusesALyingRecord)
{
    CDockToolBar bar;
    ASSERT_TRUE(bar.Create(&host, 50));
    ASSERT_TRUE(bar.LoadToolBar(300, RGB(0xC0, 0xC0, 0xC0)));
    ASSERT_EQ(bar.GetButtonCount(), 4);
    EXPECT_EQ(bar.GetItemID(0), 101);
    EXPECT_EQ(bar.GetItemID(1), 0);
    EXPECT_EQ(bar.GetItemID(3), 103);
    // The bar has to be higher than its 15-pixel images, since the buttons add room around them.
    EXPECT_GT(bar.CalcFixedLayout(TRUE).cy, 15);
    EXPECT_FALSE(bar.LoadToolBar(301, RGB(0xC0, 0xC0, 0xC0)));
    EXPECT_FALSE(bar.LoadToolBar(999, RGB(0xC0, 0xC0, 0xC0)));

    host.layout.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(host.layout.DockBar(&bar, kBarSideTop));
    bar.ShowWindow(SW_SHOW);
    host.layout.RequestLayout();
    // Sends the bar the notice its control would send for a click, so the way from the bar to the
    // host is tested without a mouse.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), reinterpret_cast<LPARAM>(bar.GetToolBarCtrl()));
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], 102u) << "a button's command reaches the frame";
    // The host records every WM_COMMAND it gets, so an unchanged count shows that the bar held
    // this notice back.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(103, EN_CHANGE), reinterpret_cast<LPARAM>(bar.GetToolBarCtrl()));
    EXPECT_EQ(host.commands.size(), 1u) << "a control's other notices are no commands";
}
