// The pages' splitter under the virtual display: proportional layout, bar drags, bar colours,
// key routing and pane navigation.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/MsgMap.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/ZqSplitterWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Exercises a real splitter whose panes are real page views, placed in a frame reduced to a bare
// window. Define gives the frame its page settings, Make builds and sizes the panes, and Drag
// sends the mouse messages of a bar drag; sizes, pixels or focus are then read back. Frame and
// panes both append the messages they get to lists of these records, which is how the key tests
// see where a key went. Display settings, flags and registered messages are program-wide, so they
// are prepared before each test.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A page frame that is only a window: it records keys and "VEL_PARENT_MSG" and does none of a
// real frame's start-up.
class StandInFrame : public CZqChildFrame {
public:
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == GetRegisteredMessageId(kMsgParent)) {
            seen.push_back({message, wParam, lParam});
            // A distinctive result, so a test can tell that the answer it got back came from the
            // frame.
            return 77;
        }
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    // The frame is a member of the test object and must not delete itself with its window.
    void PostNcDestroy() override {}
};

// A page view whose keys are recorded.
class KeyPage : public CViewCutPage {
    // CreateView makes its panes from a runtime class, so the page needs dynamic creation.
    DECLARE_DYNCREATE(KeyPage)
public:
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_CHAR)
            seen.push_back({message, wParam, lParam});
        // Recording does not swallow the key; the page's normal handling still follows.
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(KeyPage, CViewCutPage)

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->LoadDefaults();
        // Done before the frame window exists, because the frame's window procedure compares its
        // messages with the registered id.
        RegisterProgramMessages();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "stand-in frame", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 400, NULL,
                                   NULL));
    }
    void TearDown() override
    {
        // Tests that build several splitters destroy them themselves, so the window may already be
        // gone. The child goes before the frame that holds it.
        if (splitter.m_hWnd != NULL)
            splitter.DestroyWindow();
        frame.DestroyWindow();
        // Bit 0x80 records whether the right panel is shown and outlives the splitter, so it is
        // cleared for the next test.
        GetDefaultDisplayFlags()[0] &= ~0x80u;
    }
    void Define(int noResize, int autoScale)
    {
        PageDefinition definition;
        definition.name = "分析";
        definition.noResize = noResize;
        definition.autoScale = autoScale;
        frame.SetPageDefinition(definition);
    }
    // rows x cols page views in the splitter, laid out over the frame's client.
    void Make(int rows, int cols, int style, int width = 800, int height = 400)
    {
        ASSERT_TRUE(splitter.CreateStatic(&frame, rows, cols));
        splitter.SetSplitterStyle(style);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                ASSERT_TRUE(splitter.CreateView(r, c, RUNTIME_CLASS(KeyPage), SIZE{100, 100}, nullptr));
        // Sizing comes last, when all panes exist. Style 5 does not lay itself out on a resize, so
        // tests with that style call RecalcLayout themselves.
        splitter.MoveWindow(0, 0, width, height);
    }
    int ColumnWidth(int col)
    {
        int cur = 0;
        int min = 0;
        splitter.GetColumnInfo(col, cur, min);
        return cur;
    }
    // The unchecked cast holds because Make creates every pane as a KeyPage.
    KeyPage* Pane(int row, int col) { return static_cast<KeyPage*>(splitter.GetPane(row, col)); }
    // Sends the three messages of a drag straight to the splitter. A drag works only if fromX lies
    // on a bar, so callers pass the current width of the first column.
    void Drag(int fromX, int toX, int y = 50)
    {
        splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, y));
        splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, y));
        splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toX, y));
    }

    StandInFrame frame;
    CZqSplitterWnd splitter;
};

TEST_F(SplitterTest, StyleFiveKeepsTheSplitWhenThePageShrinks)
{
    struct Case {
        int first;
        int expectFirst;
        int expectSecondIdeal;
    };
    // The page shrinks from 800 to 400, so a first column of 300 becomes 300 * 400 / 800 = 150 and
    // the second gets 250. A first column of 800 or 0 left one side nothing, and both come out as
    // an even 200 and 200.
    const Case cases[] = {{300, 150, 250}, {800, 200, 200}, {0, 200, 200}};
    for (const Case& c : cases) {
        Define(0, 1);
        Make(1, 2, 5);
        splitter.SetColumnInfo(0, c.first, 0);
        splitter.RecalcLayout();
        // Style 5 leaves its layout to its owner, which lays it out after the resize.
        splitter.MoveWindow(0, 0, 400, 400);
        EXPECT_EQ(ColumnWidth(0), c.first) << "no layout of its own";
        splitter.RecalcLayout();
        EXPECT_EQ(ColumnWidth(0), c.expectFirst) << c.first;
        EXPECT_EQ(splitter.GetColumnIdeal(1), c.expectSecondIdeal) << c.first;
        // Bars one pixel wide (colour item 135's width).
        EXPECT_EQ(ColumnWidth(1), 400 - c.expectFirst - 1) << c.first;
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterTest, AfterADragTheNextResizeScalesFromTheDraggedSizes)
{
    Define(0, 1);
    Make(1, 2, 5);
    splitter.SetColumnInfo(0, 400, 0);
    splitter.RecalcLayout();
    ASSERT_EQ(ColumnWidth(0), 400);
    Drag(400, 600);
    EXPECT_TRUE(splitter.GetLastLayoutRect().Width() == 800) << "the release's layout is the new basis";
    EXPECT_EQ(ColumnWidth(0), 600);
    splitter.MoveWindow(0, 0, 400, 400);
    splitter.RecalcLayout();
    // 600 of 800 becomes 300 of 400. Scaling from the 400 set before the drag would have given
    // 200.
    EXPECT_EQ(ColumnWidth(0), 300);
}

TEST_F(SplitterTest, AFrameThatDoesNotScaleKeepsTheIdealSizes)
{
    Define(0, 0);
    Make(1, 2, 5);
    splitter.SetColumnInfo(0, 300, 0);
    splitter.RecalcLayout();
    splitter.MoveWindow(0, 0, 400, 400);
    splitter.RecalcLayout();
    EXPECT_EQ(ColumnWidth(0), 300);
    // Without scaling no basis is recorded, so the rectangle stays empty and the first column
    // keeps its 300.
    EXPECT_TRUE(splitter.GetLastLayoutRect().IsRectEmpty());
}

TEST_F(SplitterTest, StyleFourRecordsWhetherTheRightPanelIsShown)
{
    Define(0, 0);
    Make(1, 2, 4);
    splitter.SetColumnInfo(0, 500, 0);
    splitter.RecalcLayout();
    // Set beforehand so that the drag to the right edge is seen to clear it.
    GetDefaultDisplayFlags()[0] |= 0x80u;
    Drag(500, 799);
    EXPECT_EQ(ColumnWidth(1), 0);
    EXPECT_EQ(GetDefaultDisplayFlags()[0] & 0x80u, 0u);
    // Starts from the bar's present place, which the first drag moved to the right end.
    Drag(ColumnWidth(0), 600);
    EXPECT_GT(ColumnWidth(1), 0);
    EXPECT_EQ(GetDefaultDisplayFlags()[0] & 0x80u, 0x80u);
}

TEST_F(SplitterTest, APageThatForbidsResizingIgnoresBarDrags)
{
    Define(1, 0);
    Make(1, 2, 4);
    splitter.SetColumnInfo(0, 500, 0);
    splitter.RecalcLayout();
    Drag(500, 300);
    EXPECT_FALSE(splitter.IsTracking());
    // The drag to 300 leaves 500 because the page definition was given noResize 1.
    EXPECT_EQ(ColumnWidth(0), 500);
}

TEST_F(SplitterTest, BarsArePaintedInTheColoursOfTheirStyle)
{
    ColorItem* background = GetPublicData()->FindColorItem(4);
    ColorItem* border = GetPublicData()->FindColorItem(135);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(border, nullptr);
    background->color = RGB(1, 2, 3);
    border->color = RGB(200, 10, 10);
    // The splitter is handed a pointer to this colour, so the variable must live as long as bars
    // are drawn with it.
    COLORREF own = RGB(5, 150, 5);
    Define(0, 0);
    Make(1, 2, 4);
    CDC screen;
    screen.Attach(::GetDC(NULL));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 20, 20);
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    struct Case {
        int style;
        COLORREF* barColor;
        CSplitterWnd::ESplitType kind;
        COLORREF middle;
        COLORREF edge;
    };
    // The rectangle spans x 2 to 8, so x 5 is the middle, x 2 the edge and x 10 outside. A null
    // bar colour falls back to colour item 135, and white in the table means the pixel keeps the
    // white it was cleared to, as inside a border.
    const Case cases[] = {
        {4, &own, CSplitterWnd::splitBar, RGB(5, 150, 5), RGB(1, 2, 3)},
        {3, nullptr, CSplitterWnd::splitBar, RGB(200, 10, 10), RGB(1, 2, 3)},
        {5, nullptr, CSplitterWnd::splitBox, RGB(200, 10, 10), RGB(1, 2, 3)},
        {2, nullptr, CSplitterWnd::splitIntersection, RGB(200, 10, 10), RGB(200, 10, 10)},
        {2, nullptr, CSplitterWnd::splitBorder, RGB(255, 255, 255), RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        ::PatBlt(memory.GetSafeHdc(), 0, 0, 20, 20, WHITENESS);
        splitter.SetSplitterStyle(c.style, c.barColor);
        splitter.OnDrawSplitter(&memory, c.kind, CRect(2, 2, 9, 12));
        EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 5, 6), c.middle) << c.style << " kind " << c.kind;
        EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 2, 6), c.edge) << c.style << " kind " << c.kind;
        EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 10, 6), RGB(255, 255, 255)) << "outside the rectangle";
    }
    // The gap of 3 fills style-4 bars with the background.
    splitter.SetSplitterStyle(4, &own);
    ::PatBlt(memory.GetSafeHdc(), 0, 0, 20, 20, WHITENESS);
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::ReleaseDC(NULL, screen.Detach());
    // The two changed colours belong to the shared settings, so the defaults are loaded again.
    GetPublicData()->LoadDefaults();
}

TEST_F(SplitterTest, NeighbourPanesWrapAtTheEnds)
{
    struct Case {
        int rows, cols, fromRow, fromCol;
        char direction;
        int toRow, toCol;
    };
    // In a single row B steps like R and T like L. In a grid R and L go row by row, so R from
    // (0,1) leads to (1,0), while B and T go column by column, so B from (1,0) leads to (0,1).
    // Past the last pane the walk returns to the first.
    const Case cases[] = {
        {1, 3, 0, 0, 'R', 0, 1}, {1, 3, 0, 2, 'R', 0, 0}, {1, 3, 0, 0, 'L', 0, 2}, {1, 3, 0, 1, 'L', 0, 0},
        {1, 3, 0, 0, 'B', 0, 1}, {1, 3, 0, 2, 'B', 0, 0}, {1, 3, 0, 0, 'T', 0, 2},
        {2, 2, 0, 0, 'R', 0, 1}, {2, 2, 0, 1, 'R', 1, 0}, {2, 2, 1, 1, 'R', 0, 0},
        {2, 2, 0, 0, 'B', 1, 0}, {2, 2, 1, 0, 'B', 0, 1}, {2, 2, 1, 1, 'B', 0, 0},
        {2, 2, 1, 0, 'L', 0, 1}, {2, 2, 0, 0, 'L', 1, 1},
        {2, 2, 0, 1, 'T', 1, 0}, {2, 2, 0, 0, 'T', 1, 1},
    };
    for (const Case& c : cases) {
        Make(c.rows, c.cols, 5);
        EXPECT_EQ(splitter.FindNeighbourPane(Pane(c.fromRow, c.fromCol), c.direction), Pane(c.toRow, c.toCol))
            << c.rows << "x" << c.cols << " (" << c.fromRow << "," << c.fromCol << ") " << c.direction;
        splitter.DestroyWindow();
    }
    Make(1, 1, 5);
    EXPECT_EQ(splitter.FindNeighbourPane(nullptr, 'R'), nullptr);
}

// Shift held or not for the next key records.
void HoldShift(bool down)
{
    // The present table is read first, so only the Shift entry is changed.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

TEST_F(SplitterTest, ParentMessageMovesBetweenPanesOrGoesUp)
{
    Make(1, 3, 5);
    const UINT message = GetRegisteredMessageId(kMsgParent);
    // Asks as a pane would: the key message is wrapped in a MSG and its address sent along. The
    // record can be a local because the send returns only after the splitter has read it.
    auto ask = [&](CWnd* asking, UINT key) {
        MSG record{};
        record.hwnd = asking->m_hWnd;
        record.message = WM_KEYDOWN;
        record.wParam = key;
        record.lParam = 1;
        return SendInProcess(splitter.m_hWnd, message, reinterpret_cast<WPARAM>(asking->m_hWnd),
                             reinterpret_cast<LPARAM>(&record));
    };
    frame.SetFocusView(Pane(0, 0));
    HoldShift(true);
    EXPECT_EQ(ask(Pane(0, 0), VK_LEFT), 1);
    EXPECT_EQ(frame.GetFocusView(), Pane(0, 2)) << "Shift+Left from the first pane wraps to the last";
    HoldShift(false);
    EXPECT_EQ(ask(Pane(0, 2), VK_TAB), 1);
    EXPECT_EQ(frame.GetFocusView(), Pane(0, 0)) << "Tab from the last pane wraps to the first";
    ASSERT_TRUE(frame.seen.empty());
    EXPECT_EQ(ask(Pane(0, 0), VK_RIGHT), 77) << "an arrow without Shift from a page view is the parent's";
    ASSERT_EQ(frame.seen.size(), 1u);
    EXPECT_EQ(frame.seen[0].message, message);
    EXPECT_EQ(frame.GetFocusView(), Pane(0, 0));
    // A record that no sender of this process entered is not read.
    MSG record{};
    record.message = WM_KEYDOWN;
    // Tab would move the focus if the record were read, so an unchanged focus shows that it was
    // not.
    record.wParam = VK_TAB;
    EXPECT_EQ(::SendMessageA(splitter.m_hWnd, message, reinterpret_cast<WPARAM>(Pane(0, 0)->m_hWnd),
                             reinterpret_cast<LPARAM>(&record)),
              0);
    EXPECT_EQ(frame.GetFocusView(), Pane(0, 0));
    EXPECT_EQ(frame.seen.size(), 1u);
    EXPECT_EQ(SendInProcess(splitter.m_hWnd, message, 0, 0), 0) << "no record";
}

TEST_F(SplitterTest, KeysGoToThePageOrByTheirKind)
{
    for (int style : {3, 4, 5}) {
        Make(1, 2, style);
        frame.SetActiveViewQuiet(Pane(0, 1));
        splitter.SendMessage(WM_KEYDOWN, 'A', 0x1E0001);
        splitter.SendMessage(WM_CHAR, 'a', 0x1E0001);
        ASSERT_EQ(Pane(0, 1)->seen.size(), 2u) << style;
        EXPECT_EQ(Pane(0, 1)->seen[0].message, static_cast<UINT>(WM_KEYDOWN));
        // Narrowed to 32 bits because LPARAM is 64 bits wide in a 64-bit build, where the upper
        // half could differ. The original 0x1E0001 is replaced by this fixed value.
        EXPECT_EQ(static_cast<uint32_t>(Pane(0, 1)->seen[0].lParam), 0xFFFF0000u);
        EXPECT_EQ(Pane(0, 1)->seen[1].message, static_cast<UINT>(WM_CHAR));
        EXPECT_EQ(static_cast<uint32_t>(Pane(0, 1)->seen[1].lParam), 0xFFFF0000u);
        // Cleared before the splitter and its panes are destroyed, so the frame does not keep a
        // dead page as its active view.
        frame.SetActiveViewQuiet(nullptr);
        splitter.DestroyWindow();
    }
    // Style 2 sorts keys instead: Escape goes to the frame, the keypad digits 96 to 105 go to the
    // active page with lParam 0, and 'A' reaches neither.
    Make(1, 2, 2);
    frame.SetActiveViewQuiet(Pane(0, 0));
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    splitter.SendMessage(WM_KEYDOWN, 96, 1);
    splitter.SendMessage(WM_KEYDOWN, 105, 1);
    splitter.SendMessage(WM_KEYDOWN, 'A', 1);
    ASSERT_EQ(frame.seen.size(), 1u);
    EXPECT_EQ(frame.seen[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(static_cast<uint32_t>(frame.seen[0].lParam), 0xFFFF0000u);
    ASSERT_EQ(Pane(0, 0)->seen.size(), 2u) << "keypad keys only, letters stay";
    EXPECT_EQ(Pane(0, 0)->seen[0].wParam, 96u);
    EXPECT_EQ(Pane(0, 0)->seen[0].lParam, 0);
    EXPECT_EQ(Pane(0, 0)->seen[1].wParam, 105u);
    frame.SetActiveViewQuiet(nullptr);
}

TEST_F(SplitterTest, ReparentToPaneGivesTheWindowThePaneId)
{
    Make(1, 2, 3);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_CHILD, 0, 0, 10, 10, frame.m_hWnd, NULL));
    CWnd* pane = splitter.GetPane(0, 1);
    // The first argument must be a pane of this splitter; a window that is not one is refused.
    EXPECT_FALSE(splitter.ReparentToPane(&other, &other));
    EXPECT_TRUE(splitter.ReparentToPane(pane, &other));
    EXPECT_EQ(::GetParent(other.m_hWnd), splitter.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(other.m_hWnd), splitter.IdFromRowCol(0, 1));
    // The window is now a child of the splitter, so it is destroyed here, before the local object
    // goes out of scope.
    other.DestroyWindow();
}

}  // namespace
