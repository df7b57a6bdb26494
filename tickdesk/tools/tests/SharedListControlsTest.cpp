// The cascading check-box tree and the cell-colour list with its flat header, as real windows
// under the display: posted mouse and key messages, pixels of a memory-DC capture, and the
// cell arrays counted through inserts, deletes and destruction.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "tickdesk/tools/CheckTreeCtrl.h"
#include "tickdesk/tools/FktListCtrl.h"

namespace {

// Runs what is queued for this thread (posted input included) until nothing is left.
void Pump()
{
    // PeekMessage with a NULL window takes messages for every window of this thread and returns at
    // once when none is left, so a test continues only after its posted input has been handled.
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A parent that records the notice codes it receives.
class NoticeHost : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, UINT>> notices;  // (id, code)
    // The base class still gets each message after it is recorded, and its result is returned
    // unchanged. That result is what the host.SendMessage(WM_NOTIFY, ...) calls in the tree tests
    // read.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && lParam != 0) {
            const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
            notices.emplace_back(pHeader->idFrom, pHeader->code);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void MakeHost(NoticeHost& host, int width, int height)
{
    // A gtest ASSERT needs a function returning void, and a failure leaves only MakeHost, not its
    // caller.
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, NULL, NULL));
}

// ---- the check tree

class CheckTree : public ::testing::Test {
protected:
    // Builds all{market{200 stocks}, other{otherStock}}. The handles kept here are valid only
    // while the tree window exists.
    void SetUp() override
    {
        MakeHost(host, 400, 600);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(0, 0, 400, 600), &host, 1201));
        all = tree.InsertItem("所有品种");
        market = tree.InsertItem("上海A股", all);
        for (int i = 0; i < 200; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d", 600000 + i);
            stocks.push_back(tree.InsertItem(code, market));
        }
        other = tree.InsertItem("深圳A股", all);
        otherStock = tree.InsertItem("000001", other);
        // Both levels are expanded so that the market row is on display, because TVM_GETITEMRECT
        // fails for an item hidden under a collapsed parent and PointOn would then find nothing.
        tree.Expand(all, TVE_EXPAND);
        tree.Expand(market, TVE_EXPAND);
        tree.UpdateWindow();
        Pump();
    }
    void TearDown() override
    {
        tree.DestroyWindow();
        host.DestroyWindow();
    }
    // A client point on the item's check box (or on its text), found by hit testing.
    CPoint PointOn(HTREEITEM hItem, UINT wanted)
    {
        // TVM_GETITEMRECT takes the item handle in the first bytes of the same RECT that it fills
        // with the answer, hence the cast.
        RECT rc = {};
        *reinterpret_cast<HTREEITEM*>(&rc) = hItem;
        // TRUE asks for the rectangle of the text alone. Its right edge ends the scan below, which
        // starts at 0 and so also crosses the check box to the left of the text. A result of (-1,
        // -1) means there is no such point, and callers test x >= 0 for that.
        if (!::SendMessageA(tree.GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc)))
            return CPoint(-1, -1);
        const int y = (rc.top + rc.bottom) / 2;
        for (int x = 0; x < rc.right; ++x) {
            UINT flags = 0;
            if (tree.HitTest(CPoint(x, y), &flags) == hItem && (flags & wanted) != 0)
                return CPoint(x, y);
        }
        return CPoint(-1, -1);
    }
    // Both messages are queued before pumping, because a tree view handling a button-down looks
    // for the button-up in a loop of its own and must find it already waiting.
    void Click(CPoint pt)
    {
        ::PostMessageA(tree.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(tree.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Pump();
    }
    // Counts only the 200 items under market. The market itself and otherStock are not included,
    // so tests check those separately.
    int CheckedStocks()
    {
        return static_cast<int>(std::count_if(stocks.begin(), stocks.end(), [&](HTREEITEM h) { return tree.GetCheck(h) != FALSE; }));
    }

    NoticeHost host;
    CCheckTreeCtrl tree;
    HTREEITEM all = nullptr, market = nullptr, other = nullptr, otherStock = nullptr;
    std::vector<HTREEITEM> stocks;
};

TEST_F(CheckTree, AClickOnAMarketsBoxChecksAndClearsItsSecuritiesOnly)
{
    const CPoint box = PointOn(market, TVHT_ONITEMSTATEICON);
    ASSERT_GE(box.x, 0) << "the market has a check box";
    Click(box);
    EXPECT_TRUE(tree.GetCheck(market));
    EXPECT_EQ(200, CheckedStocks());
    EXPECT_EQ(market, tree.GetSelectedItem()) << "the clicked item becomes the caret";
    EXPECT_FALSE(tree.GetCheck(all)) << "nothing above it";
    EXPECT_FALSE(tree.GetCheck(otherStock)) << "nothing beside it";
    // The same point can be used again because nothing has scrolled or collapsed. Posted button
    // messages are not merged into a double click, so this arrives as a second plain click.
    Click(box);
    EXPECT_FALSE(tree.GetCheck(market));
    EXPECT_EQ(0, CheckedStocks());
}

TEST_F(CheckTree, TheReflectedClickAnswersOneOnlyAfterACheckBoxHit)
{
    // The notice is built by hand and sent to the host, which reflects it to the tree. It carries
    // no position, so the different answers to the same notice can only come from the click made
    // just before each send.
    NMHDR click = {tree.GetSafeHwnd(), 1201, static_cast<UINT>(NM_CLICK)};
    Click(PointOn(market, TVHT_ONITEMSTATEICON));
    EXPECT_EQ(1, host.SendMessage(WM_NOTIFY, 1201, reinterpret_cast<LPARAM>(&click)));
    Click(PointOn(market, TVHT_ONITEMLABEL));
    EXPECT_EQ(0, host.SendMessage(WM_NOTIFY, 1201, reinterpret_cast<LPARAM>(&click)));
    NMTVKEYDOWN key = {{tree.GetSafeHwnd(), 1201, static_cast<UINT>(TVN_KEYDOWN)}, VK_SPACE, 0};
    EXPECT_EQ(0, host.SendMessage(WM_NOTIFY, 1201, reinterpret_cast<LPARAM>(&key)));
}

TEST_F(CheckTree, AClickOnTheTextOnlySelects)
{
    const CPoint label = PointOn(market, TVHT_ONITEMLABEL);
    ASSERT_GE(label.x, 0);
    Click(label);
    EXPECT_EQ(market, tree.GetSelectedItem());
    EXPECT_FALSE(tree.GetCheck(market));
    EXPECT_EQ(0, CheckedStocks());
}

TEST_F(CheckTree, SpaceTogglesTheCaretItemAndItsDescendants)
{
    // The key is posted straight to the tree window, so the test does not depend on keyboard
    // focus. Space acts on the caret item, which is why the selection is set first.
    tree.SelectItem(stocks[5]);
    ::PostMessageA(tree.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    Pump();
    EXPECT_TRUE(tree.GetCheck(stocks[5]));
    EXPECT_EQ(1, CheckedStocks()) << "a leaf toggles alone";
    EXPECT_FALSE(tree.GetCheck(market));

    // stocks[5] is still checked from the first half. The descendants must therefore take the new
    // state of the caret item instead of each being flipped, which would give 199 here and not
    // 200.
    tree.SelectItem(all);
    ::PostMessageA(tree.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    Pump();
    EXPECT_TRUE(tree.GetCheck(all));
    EXPECT_EQ(200, CheckedStocks());
    EXPECT_TRUE(tree.GetCheck(otherStock));
}

TEST(CheckTreeWalk, SetCheckRecursiveReachesEveryDescendantOfADeepBranchAndStopsAtItsEnd)
{
    NoticeHost host;
    MakeHost(host, 200, 200);
    CCheckTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_CHECKBOXES, CRect(0, 0, 200, 200), &host, 1));
    // before, start{chain of 3000, then a sibling branch}, after
    HTREEITEM before = tree.InsertItem("before");
    HTREEITEM start = tree.InsertItem("start");
    HTREEITEM after = tree.InsertItem("after");
    HTREEITEM beforeChild = tree.InsertItem("x", before);
    std::vector<HTREEITEM> below;
    // Each new item becomes the parent of the next, giving a chain 3000 levels deep. With branch
    // and leaf, below ends up holding 3002 items.
    HTREEITEM parent = start;
    for (int i = 0; i < 3000; ++i)
        below.push_back(parent = tree.InsertItem("deep", parent));
    // branch is a sibling of the first chain item, so a walk that goes down the chain has to come
    // back up all its levels to find it.
    HTREEITEM branch = tree.InsertItem("branch", start);
    below.push_back(branch);
    below.push_back(tree.InsertItem("leaf", branch));
    tree.SetCheckRecursive(start, TRUE);
    EXPECT_FALSE(tree.GetCheck(start)) << "the item itself is the caller's";
    EXPECT_TRUE(std::all_of(below.begin(), below.end(), [&](HTREEITEM h) { return tree.GetCheck(h) != FALSE; }));
    // after is the next sibling of start, so it would be checked by a walk that climbed past start
    // instead of ending there.
    for (HTREEITEM h : {before, after, beforeChild})
        EXPECT_FALSE(tree.GetCheck(h));
    tree.SetCheckRecursive(start, FALSE);
    EXPECT_TRUE(std::none_of(below.begin(), below.end(), [&](HTREEITEM h) { return tree.GetCheck(h) != FALSE; }));
    tree.DestroyWindow();
    host.DestroyWindow();
}

// ---- the cell list

struct Capture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    // Pixels are stored row by row from the top. There is no range check here; Count clips its
    // rectangle before calling.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Capture CaptureWindow(HWND hWnd)
{
    // The whole window is captured, with (0, 0) at its top left corner. The list has no border or
    // caption, so its client coordinates can be used directly as capture coordinates.
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    Capture capture;
    capture.width = rc.right - rc.left;
    capture.height = rc.bottom - rc.top;
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    // The negative height makes the rows run from top to bottom. At 32 bits a pixel there is no
    // padding between rows, so the bits can be read as one flat DWORD array.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), capture.width, -capture.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // The previous bitmap is kept so that it can be selected back before the new one is deleted,
    // since a bitmap still selected into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::PrintWindow(hWnd, memory, 0);
    ::GdiFlush();
    // GDI may batch drawing calls, so the section's memory is read only after GdiFlush.
    const auto* p = static_cast<const DWORD*>(bits);
    // A DIB pixel holds red in bits 16 to 23, while a COLORREF holds it in the lowest byte. For
    // example, 0x00FF0000 becomes RGB(255, 0, 0), which is 0x000000FF. The unused top byte is
    // dropped so that equality tests work.
    for (int i = 0; i < capture.width * capture.height; ++i)
        capture.pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    return capture;
}

int Count(const Capture& c, const RECT& r, COLORREF colour)
{
    int n = 0;
    // The rectangle is clipped to the capture, and its right and bottom edges are excluded, as
    // usual for a RECT. A rectangle entirely outside gives 0.
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, c.height); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, c.width); ++x)
            n += c.At(x, y) == colour ? 1 : 0;
    return n;
}

class CellList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is shared by all lists, so it is read before this one exists and the tests
        // compare differences from it.
        baseline = CFktListCtrl::LiveCellArrays();
        MakeHost(host, 420, 300);
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 420, 300), &host, 1300));
        list.InsertColumn(0, "代码", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "名称", LVCFMT_CENTER, 120);
        list.InsertColumn(2, "价格", LVCFMT_RIGHT, 120);
    }
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
        EXPECT_EQ(baseline, CFktListCtrl::LiveCellArrays()) << "every cell array freed once";
    }
    // Returns the whole header rectangle in the list's client coordinates. A RECT is mapped as two
    // points, hence the count of 2.
    RECT HeaderBottomBand() const
    {
        RECT header;
        ::GetWindowRect(list.GetHeaderHandle(), &header);
        ::MapWindowPoints(NULL, list.GetSafeHwnd(), reinterpret_cast<POINT*>(&header), 2);
        return header;
    }
    int baseline = 0;
    NoticeHost host;
    CFktListCtrl list;
};

TEST_F(CellList, SetItemValueFormatsWithTheGivenDecimals)
{
    ASSERT_EQ(0, list.InsertRow(0, "600000"));
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {{12.6f, 0, "13"}, {12.6f, 2, "12.60"}, {-0.5f, 1, "-0.5"}, {3.14159f, 3, "3.142"}};
    // Each case overwrites the same cell, so replacing earlier text is covered along with
    // rounding: 12.6 with 0 decimals gives "13".
    for (const auto& c : cases) {
        EXPECT_TRUE(list.SetItemValue(0, 2, c.value, c.decimals));
        EXPECT_STREQ(c.text, list.GetItemText(0, 2).GetString());
    }
    EXPECT_FALSE(list.SetCellText(0, 3, "x")) << "no such column";
    EXPECT_FALSE(list.SetCellText(1, 0, "x")) << "no such row";
}

TEST_F(CellList, ABoldRedCellOnYellowIsPaintedWithThoseColours)
{
    // Count matches colours exactly. Antialiased glyphs would blend red into yellow and leave few
    // pure red pixels, so smoothing is turned off.
    HFONT font = ::CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma");
    list.SetFont(font);
    ASSERT_EQ(0, list.InsertRow(0, "Bold 粗体", RGB(255, 0, 0), RGB(255, 255, 0)));
    list.SetCellText(0, 1, "plain");
    // The pointer refers to the list's own cell, so the writes to bold and enabled below show up
    // in the next capture without a further call.
    CellData* pCell = list.GetCell(0, 0);
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ(1, pCell->enabled);
    EXPECT_EQ(-1, pCell->image);
    pCell->bold = 1;
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), list.GetCell(0, 1)->backColour) << "the other cells take the defaults";
    // A selected row keeps its cell colours.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    RECT cell0, cell1;
    ASSERT_TRUE(list.GetCellRect(0, 0, cell0));
    ASSERT_TRUE(list.GetCellRect(0, 1, cell1));
    EXPECT_EQ(cell1.left, cell0.right) << "column 0 ends where column 1 begins";
    const Capture shot = CaptureWindow(list.GetSafeHwnd());
    const int area = (cell0.right - cell0.left) * (cell0.bottom - cell0.top);
    EXPECT_GT(Count(shot, cell0, RGB(255, 255, 0)), area / 2) << "the cell's background";
    EXPECT_GT(Count(shot, cell0, RGB(255, 0, 0)), 10) << "the cell's text colour";
    EXPECT_EQ(0, Count(shot, cell1, RGB(255, 255, 0)));

    // A bold cell covers more of its background with ink than the same text plain.
    pCell->bold = 0;
    const Capture plain = CaptureWindow(list.GetSafeHwnd());
    EXPECT_LT(Count(shot, cell0, RGB(255, 255, 0)), Count(plain, cell0, RGB(255, 255, 0)));

    // A disabled row draws grey text; a column added later draws in the defaults.
    pCell->enabled = 0;
    // The row was inserted when there were three columns and has no cell for the new one. GetCell
    // gives null for it, and painting must cope with that.
    list.InsertColumn(3, "新", LVCFMT_LEFT, 50);
    EXPECT_EQ(nullptr, list.GetCell(0, 3));
    const Capture grey = CaptureWindow(list.GetSafeHwnd());
    EXPECT_EQ(0, Count(grey, cell0, RGB(255, 0, 0)));
    EXPECT_GT(Count(grey, cell0, ::GetSysColor(COLOR_GRAYTEXT)), 10);
    // The window goes before the font, because a control does not own the font it is given and
    // must not be left using a deleted one.
    list.DestroyWindow();
    ::DeleteObject(font);
}

TEST_F(CellList, EveryOddRowHasTheDottedLineBelowIt)
{
    // The last row has index rows - 1. With 3 rows that is index 2, which is even and has no line;
    // with 4 rows it is index 3, which is odd and has one.
    for (int rows : {3, 4}) {
        SCOPED_TRACE(rows);
        list.DeleteAllRows();
        for (int i = 0; i < rows; ++i)
            list.InsertRow(i, "row", RGB(0, 0, 0), RGB(255, 255, 255));
        RECT last = {};
        // On input, left tells LVM_GETITEMRECT which rectangle is wanted; the call then overwrites
        // it.
        last.left = LVIR_BOUNDS;
        ASSERT_TRUE(::SendMessageA(list.GetSafeHwnd(), LVM_GETITEMRECT, rows - 1, reinterpret_cast<LPARAM>(&last)));
        const Capture shot = CaptureWindow(list.GetSafeHwnd());
        // A strip one pixel high and 400 wide. A solid line across the three 120 pixel columns
        // would already count 360, well above the upper limit of 260.
        RECT line = {0, last.bottom + 1, 400, last.bottom + 2};
        const int blue = Count(shot, line, kFktRowLineColour);
        if (rows % 2 == 0) {
            EXPECT_GT(blue, 150) << "a dotted line across the width";
            EXPECT_LT(blue, 260) << "dotted, not solid";
        } else {
            EXPECT_EQ(0, blue) << "no line under an even row";
        }
    }
}

TEST_F(CellList, AnEmptyListShowsItsPromptUnderTheHeader)
{
    const RECT header = HeaderBottomBand();
    const Capture shot = CaptureWindow(list.GetSafeHwnd());
    const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
    RECT gap = {0, header.bottom, 416, header.bottom + 10};
    RECT band = {0, header.bottom + 10, 416, header.bottom + 30};
    EXPECT_EQ(0, Count(shot, gap, ink)) << "10 pixels free below the header";
    EXPECT_GT(Count(shot, band, ink), 20) << "the prompt's text";
    // The list is 420 wide, so centred text lies around x = 210. It stays clear of this strip as
    // long as it is no wider than about 180 pixels.
    RECT leftSide = {0, band.top, 120, band.bottom};
    EXPECT_EQ(0, Count(shot, leftSide, ink)) << "centred";
    // The row has empty text, so it adds no ink of its own to the area checked next.
    list.InsertRow(0, "");
    const Capture filled = CaptureWindow(list.GetSafeHwnd());
    EXPECT_EQ(0, Count(filled, RECT{130, header.bottom + 20, 300, header.bottom + 30}, ink)) << "no prompt with a row";
}

TEST_F(CellList, TheFixedHeaderRefusesADividerDragAndAFreeOneTakesIt)
{
    HWND header = list.GetHeaderHandle();
    ASSERT_EQ(header, list.GetFlatHeader().GetSafeHwnd()) << "the list's header is the flat header";
    // A header may send either the ANSI or the Unicode code, so both must be refused. Answering
    // nonzero to a begin-track notice stops the drag.
    for (UINT code : {static_cast<UINT>(HDN_BEGINTRACKA), static_cast<UINT>(HDN_BEGINTRACKW)}) {
        NMHEADERA notice = {{header, 0, code}, 0, 0, nullptr};
        EXPECT_EQ(1, list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)));
    }
    // The rectangle is read once and used by both drags. The second one grabs the divider only
    // because the first left it where it was.
    RECT item;
    ::SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const auto drag = [&] {
        const int y = (item.top + item.bottom) / 2;
        ::PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right - 1, y));
        ::PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.right + 20, y));
        ::PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.right + 40, y));
        ::PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(item.right + 40, y));
        Pump();
        return list.GetColumnWidth(0);
    };
    EXPECT_EQ(120, drag());
    list.GetFlatHeader().SetFixedWidth(FALSE);
    EXPECT_GT(drag(), 120) << "the same drag resizes a free header";
}

TEST_F(CellList, AHorizontalScrollTellsTheParent)
{
    // The columns now add up to 760 pixels in a list 420 wide, so there is something to scroll.
    list.InsertColumn(3, "宽", LVCFMT_LEFT, 400);
    list.InsertRow(0, "x");
    // Notices from creating and filling the list are dropped, so a match can only come from the
    // scroll. The scroll is sent, not posted, so no pumping is needed before looking.
    host.notices.clear();
    list.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_NE(host.notices.end(), std::find(host.notices.begin(), host.notices.end(), std::make_pair(UINT_PTR{1300}, kFktListScrolled)));
}

TEST_F(CellList, CellArraysAreFreedOnceThroughRandomInsertsAndDeletes)
{
    // The fixed seed gives the same sequence of positions on every run, so a failure can be
    // repeated.
    std::mt19937 random(164);
    for (int i = 0; i < 1000; ++i) {
        const int count = list.GetItemCount();
        // The remainder by count + 1 gives 0 to count, so appending at the end is included and an
        // empty list gives 0.
        ASSERT_GE(list.InsertRow(static_cast<int>(random() % static_cast<unsigned>(count + 1)), "r"), 0);
    }
    EXPECT_EQ(baseline + 1000, CFktListCtrl::LiveCellArrays());
    for (int i = 0; i < 600; ++i) {
        const int count = list.GetItemCount();
        // The remainder by count gives a valid row, 0 to count - 1. Going from 1000 rows down to
        // 400, count never reaches zero here.
        ASSERT_TRUE(list.DeleteItem(static_cast<int>(random() % static_cast<unsigned>(count))));
        ASSERT_EQ(baseline + count - 1, CFktListCtrl::LiveCellArrays());
    }
    EXPECT_FALSE(list.DeleteItem(5000));
    EXPECT_EQ(baseline + 400, CFktListCtrl::LiveCellArrays()) << "a refused delete frees nothing";
    // DeleteAllItems and DeleteAllRows are each tried on a filled list, since both ways of
    // emptying it must free the arrays.
    list.DeleteAllItems();
    EXPECT_EQ(baseline, CFktListCtrl::LiveCellArrays());
    for (int i = 0; i < 50; ++i)
        list.InsertRow(i, "r");
    list.DeleteAllRows();
    EXPECT_EQ(baseline, CFktListCtrl::LiveCellArrays());
    for (int i = 0; i < 50; ++i)
        list.InsertRow(i, "r");
    // TearDown destroys the window with its 50 rows and checks the count.
}

}  // namespace
