// The drop-down colour palette: where it drops down, its keyboard walk, the cell it shows as
// chosen, the pixels it paints, the mouse on its button row, and what it tells its owner.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "shared/skin/DropColorPalette.h"
#include "shared/skin/SystemColorsAndMetrics.h"

namespace {

// The owner: the palette's messages as they arrive.
class COwnerWnd : public CWnd {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range is inclusive and has to hold every palette message the tests wait for, so
        // cancel and more colours must lie between these two values.
        if (message >= kPaletteColourChosen && message <= kPaletteLineStyle)
            seen.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps until the condition holds or ten seconds pass.
template <class Condition>
bool PumpUntil(Condition condition)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        // The unsigned difference stays right when the tick count wraps past zero. The condition
        // is tested before this, so one that already holds returns true without pumping.
        if (::GetTickCount() - start > 10000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    return true;
}

// Tests share the display with other programs, whose windows may take the activation at any
// time; where a test is not about activation, the palette ignores losing it.
class CTestPalette : public CFODropColorPaletteWnd {
public:
    bool keepActive = true;
    // Without keepActive, only a deactivation in favour of this window reaches the palette: the
    // test programs beside this one take the activation too.
    HWND yieldTo = NULL;
    // Set once and left set, so a test can see that the focus arrived even if another program has
    // taken it back since.
    bool tookFocus = false;
    bool activated = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETFOCUS)
            tookFocus = true;
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
            activated = true;
        // For a deactivation lParam names the window being activated, and it may be null. Kept
        // from the palette are all of them with keepActive, all while yieldTo is null, and those
        // in favour of another window. The null test is needed, since a null lParam would equal an
        // unset yieldTo and get through.
        if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE &&
            (keepActive || yieldTo == NULL || reinterpret_cast<HWND>(lParam) != yieldTo))
            return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
        return CFODropColorPaletteWnd::WindowProc(message, wParam, lParam);
    }
};

class DropColorPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, NULL, NULL));
        ::SetForegroundWindow(owner.m_hWnd);
    }
    void TearDown() override
    {
        // The palette goes first, as it was dropped down with a pointer to the owner.
        palette.reset();
        owner.DestroyWindow();
    }
    // Replaces an earlier palette; the reference holds until the next Drop or TearDown. The style
    // carries bit one, so the palette lines up with the anchor's left edge when there is room.
    CFODropColorPaletteWnd& Drop(COLORREF colour, CRect anchor = CRect(100, 100, 110, 110), bool keepActive = true)
    {
        palette = std::make_unique<CTestPalette>();
        // Set before the drop, since the window's activation messages already pass through
        // WindowProc while DropDown runs.
        palette->keepActive = keepActive;
        EXPECT_TRUE(palette->DropDown(WS_POPUP | WS_VISIBLE | 1, anchor, &owner, colour, 300, 200));
        Pump();
        return *palette;
    }
    static LPARAM At(CPoint point) { return MAKELPARAM(point.x, point.y); }
    static CPoint Centre(const CRect& rect) { return rect.CenterPoint(); }

    COwnerWnd owner;
    std::unique_ptr<CTestPalette> palette;
};

}  // namespace

// Calls the placement alone, with no window. With bit one the left edges line up: an anchor from
// 10 to 30 gives 10. Near the right edge 1000 + 300 passes 1024, so the right edges line up
// instead: 1020 - 300 = 720. Near the bottom 760 + 200 passes 768, so the palette stands above:
// 740 - 200 = 540.
TEST(DropColorPalettePlacement, FourCornersWithAndWithoutBitOne)
{
    const CRect work(0, 0, 1024, 768);
    const CSize size(300, 200);
    // Without bit one the palette stands beside the anchor: it starts at the right edge, 30, or
    // ends at the left edge, 1000 - 300 = 700. In the last two cases 568 + 200 = 768 and 724 + 300
    // = 1024 only touch the work area's edge and still turn, and the result is not pushed back
    // inside: 10 - 200 = -190.
    struct Case {
        DWORD style;
        CRect anchor;
        CPoint at;
    } const cases[] = {
        {1, {10, 10, 30, 30}, {10, 30}},        {1, {1000, 10, 1020, 30}, {720, 30}},
        {1, {10, 740, 30, 760}, {10, 540}},     {1, {1000, 740, 1020, 760}, {720, 540}},
        {0, {10, 10, 30, 30}, {30, 30}},        {0, {1000, 10, 1020, 30}, {700, 30}},
        {0, {10, 740, 30, 760}, {30, 540}},     {0, {1000, 740, 1020, 760}, {700, 540}},
        // Reaching the edge exactly counts as reaching it.
        {1, {10, 10, 30, 568}, {10, -190}},      {0, {10, 10, 724, 30}, {-290, 30}},
    };
    for (const Case& c : cases) {
        const CRect placed = CFODropColorPaletteBaseWnd::PlaceDropDown(c.style, c.anchor, size, work);
        EXPECT_EQ(placed.TopLeft(), c.at) << c.style << " " << c.anchor.left << "," << c.anchor.top;
        EXPECT_EQ(placed.Size(), size);
    }
}

TEST_F(DropColorPaletteTest, TheWindowOpensWherePlacedAboveAndLeftAtTheBottomRight)
{
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // A 10 x 10 anchor that ends 10 pixels short of the corner: neither 300 pixels to the right
    // nor 200 below it fit, so both directions turn.
    const CRect anchor(work.right - 20, work.bottom - 20, work.right - 10, work.bottom - 10);
    CFODropColorPaletteWnd& wnd = Drop(RGB(255, 255, 255), anchor);
    CRect shown;
    wnd.GetWindowRect(&shown);
    EXPECT_EQ(shown.bottom, anchor.top) << "above";
    EXPECT_EQ(shown.right, anchor.right) << "its right edge at the anchor's";
    char caption[64] = "";
    ::GetWindowTextA(wnd.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "CFODropColorPaletteWnd");
    EXPECT_TRUE(palette->tookFocus) << "the palette takes the focus (another program may take it back)";
    EXPECT_EQ(::SendMessageA(wnd.m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(300, 200));
}

TEST_F(DropColorPaletteTest, TheKeyboardWalksTheGridWithItsWraps)
{
    // The grid has 48 cells in 6 rows of 8. Up from the top row keeps the column, 3 to 5 * 8 + 3 =
    // 43, and down from 43 returns to 3. Right runs on over the row ends and from 47 to 0, but
    // left stops at 0.
    struct Case {
        int from;
        UINT key;
        int to;
    } const cases[] = {
        {8, VK_LEFT, 7},   {0, VK_LEFT, 0},   {5, VK_LEFT, 4},  {47, VK_RIGHT, 0}, {7, VK_RIGHT, 8},
        {3, VK_UP, 43},    {12, VK_UP, 4},    {43, VK_DOWN, 3}, {4, VK_DOWN, 12},
    };
    CFODropColorPaletteWnd& wnd = Drop(RGB(255, 255, 255));
    CFODropColorPaletteControl* control = wnd.GetControl();
    for (const Case& c : cases) {
        control->SetCurrentColor(CFODropColorPaletteControl::TableColour(c.from));
        ::SendMessageA(wnd.m_hWnd, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(control->FindCell(control->GetCurrentColor()), c.to) << c.from << " key " << c.key;
    }
    // A colour of none of the cells starts the walk at cell 0.
    control->SetCurrentColor(RGB(1, 2, 3));
    ::SendMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(control->FindCell(control->GetCurrentColor()), 1);
    // A message might still be queued, so the queue is emptied before the owner is found to have
    // none.
    Pump();
    EXPECT_TRUE(owner.seen.empty()) << "walking chooses nothing";
    // Enter chooses the current colour and hides; Escape cancels.
    ::SendMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(::IsWindowVisible(wnd.m_hWnd));
    ASSERT_TRUE(PumpUntil([&] { return !owner.seen.empty(); }));
    EXPECT_EQ(owner.seen[0].message, kPaletteColourChosen);
    EXPECT_EQ(owner.seen[0].wParam, CFODropColorPaletteControl::TableColour(1));
    ::SendMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    // Enter only hid the window, so it still takes keys; the earlier choice stays at index 0 and
    // the cancel is waited for as the second entry.
    ASSERT_TRUE(PumpUntil([&] { return owner.seen.size() >= 2; }));
    EXPECT_EQ(owner.seen[1].message, kPaletteCancelled);
}

TEST_F(DropColorPaletteTest, ThePaintedBitmapShowsTheSelectionAndTheSample)
{
    CFODropColorPaletteWnd& wnd = Drop(RGB(255, 255, 255));
    CFODropColorPaletteControl* control = wnd.GetControl();
    EXPECT_EQ(control->FindCell(RGB(255, 255, 255)), 0) << "white is the first cell";
    EXPECT_EQ(CFODropColorPaletteControl::TableColour(2 * 8 + 1), RGB(255, 0, 0));
    // A COLORREF keeps red in the low byte and blue in the third, so the last cell is red 64,
    // green 0, blue 64.
    EXPECT_EQ(CFODropColorPaletteControl::TableColour(47), static_cast<COLORREF>(0x400040));
    const COLORREF face = GetSystemColorsAndMetrics().buttonFace;
    CRect client;
    wnd.GetClientRect(&client);
    HDC screen = ::GetDC(wnd.m_hWnd);
    CDC screenDC;
    screenDC.Attach(screen);
    CDC memory;
    memory.CreateCompatibleDC(&screenDC);
    CBitmap bitmap;
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // that would lose the colours read below.
    bitmap.CreateCompatibleBitmap(&screenDC, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);

    const int chosen = 2 * 8 + 1;  // red, in a middle row
    control->SetCurrentColor(CFODropColorPaletteControl::TableColour(chosen));
    control->DrawInto(&memory);
    const CRect cell = control->GetCell(chosen).GetRect();
    const int y = cell.CenterPoint().y;
    EXPECT_EQ(memory.GetPixel(cell.left, y), RGB(255, 255, 255)) << "two white pixels inside";
    EXPECT_EQ(memory.GetPixel(cell.left + 1, y), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(cell.left - 1, y), RGB(0, 0, 0)) << "one black pixel outside";
    EXPECT_EQ(memory.GetPixel(cell.CenterPoint().x, y), RGB(255, 0, 0)) << "the colour square";
    // Two cells along, so the black pixel that the selection paints outside its cell cannot touch
    // this one.
    const CRect other = control->GetCell(chosen + 2).GetRect();
    EXPECT_EQ(memory.GetPixel(other.left, other.CenterPoint().y), face) << "an unselected cell's edge";
    EXPECT_EQ(memory.GetPixel(other.left + 1, other.CenterPoint().y), GetSystemColorsAndMetrics().buttonShadow);
    // A colour of no cell: no selection, the sample at the right of the button row.
    const COLORREF odd = RGB(12, 34, 56);
    control->SetCurrentColor(odd);
    control->DrawInto(&memory);
    EXPECT_EQ(control->FindCell(odd), -1);
    EXPECT_EQ(memory.GetPixel(cell.left, y), face);
    const CRect sample = control->GetSampleRect();
    EXPECT_EQ(sample.Width(), 21);
    EXPECT_EQ(memory.GetPixel(sample.CenterPoint().x, sample.CenterPoint().y), odd);
    EXPECT_EQ(memory.GetPixel(sample.left, sample.CenterPoint().y), GetSystemColorsAndMetrics().buttonShadow);
    // The layout's bands.
    EXPECT_EQ(control->GetButtonRect(), CRect(2, 200 - 2 - 18, 298, 198));
    // In the 300 x 200 client with a margin of 2, the button row runs from 180 to 198, the
    // separator from 176 to 180 and the grid from 14 to 174. A column is 296 / 8 = 37 wide, so
    // cell 1 starts at 39.
    EXPECT_EQ(control->GetSeparatorRect(), CRect(2, 200 - 2 - 22, 298, 200 - 2 - 18));
    EXPECT_EQ(control->GetGridRect(), CRect(2, 14, 298, 200 - 2 - 24));
    EXPECT_EQ(control->GetCell(1).GetRect().left, 2 + 296 / 8);
    EXPECT_FALSE(control->GetCell(0).IsRound());
    // The bitmap leaves the memory DC before either is destroyed, and the screen DC is detached
    // because ReleaseDC, not the CDC destructor, has to give it back.
    memory.SelectObject(old);
    screenDC.Detach();
    ::ReleaseDC(wnd.m_hWnd, screen);
}

TEST_F(DropColorPaletteTest, TheButtonRowAndTheLeftHalfThatSwallowsAChoice)
{
    CFODropColorPaletteWnd& wnd = Drop(RGB(255, 255, 255));
    CFODropColorPaletteControl* control = wnd.GetControl();
    const CRect row = control->GetButtonRect();
    const CPoint left(row.left + 10, row.CenterPoint().y), right(row.right - 10, row.CenterPoint().y);
    const CRect cell = control->GetCell(9).GetRect();
    // Pressed on the left half, released over a cell: the cell is current, nothing is chosen.
    ::SendMessageA(wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(left));
    EXPECT_TRUE(control->IsLeftPressed());
    // The capture sends the later move and release to the palette wherever the mouse is, and it
    // must be gone after the release.
    EXPECT_EQ(::GetCapture(), wnd.m_hWnd);
    ::SendMessageA(wnd.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(Centre(cell)));
    ::SendMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, At(Centre(cell)));
    EXPECT_EQ(control->GetCurrentColor(), CFODropColorPaletteControl::TableColour(9));
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    Pump();
    for (const auto& s : owner.seen)
        EXPECT_NE(s.message, kPaletteColourChosen);
    // A plain click on a cell chooses it.
    wnd.ShowWindow(SW_SHOW);
    owner.seen.clear();
    ::SendMessageA(wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(control->GetCell(20).GetRect())));
    ::SendMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, At(Centre(control->GetCell(20).GetRect())));
    ASSERT_TRUE(PumpUntil([&] { return !owner.seen.empty(); }));
    EXPECT_EQ(owner.seen[0].message, kPaletteColourChosen);
    EXPECT_EQ(owner.seen[0].wParam, CFODropColorPaletteControl::TableColour(20));
    // The halves: line style on the left, more colours on the right; without the half, the
    // whole row is more colours.
    struct Case {
        BOOL lineStyle;
        CPoint at;
        UINT message;
    } const cases[] = {{TRUE, left, kPaletteLineStyle}, {TRUE, right, kPaletteMoreColours}, {FALSE, left, kPaletteMoreColours}};
    for (const Case& c : cases) {
        // Each choice hides the palette, as checked at the end of the round, so it is shown again
        // for the next one.
        wnd.ShowWindow(SW_SHOW);
        wnd.ShowLineStyleButton(c.lineStyle, TRUE);
        owner.seen.clear();
        ::SendMessageA(wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(c.at));
        ::SendMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, At(c.at));
        ASSERT_TRUE(PumpUntil([&] { return !owner.seen.empty(); }));
        EXPECT_EQ(owner.seen[0].message, c.message) << c.lineStyle << " " << c.at.x;
        // The row's messages carry the current colour, still that of cell 20 from the click above,
        // as pressing the row selects no cell.
        EXPECT_EQ(owner.seen[0].wParam, CFODropColorPaletteControl::TableColour(20));
        EXPECT_FALSE(::IsWindowVisible(wnd.m_hWnd));
    }
    // Messages reach the owner unchanged.
    owner.seen.clear();
    ::PostMessageA(wnd.m_hWnd, kPaletteMoreColours, 0x123456, 7);
    ASSERT_TRUE(PumpUntil([&] { return !owner.seen.empty(); }));
    EXPECT_EQ(owner.seen[0].wParam, 0x123456u);
    EXPECT_EQ(owner.seen[0].lParam, 7);
}

TEST_F(DropColorPaletteTest, AnotherWindowsActivationChoosesTheCurrentColourAndHides)
{
    CFODropColorPaletteWnd& wnd = Drop(RGB(255, 255, 255), CRect(100, 100, 110, 110), false);
    wnd.GetControl()->SetCurrentColor(CFODropColorPaletteControl::TableColour(30));
    ASSERT_TRUE(PumpUntil([&] { return palette->activated; })) << "the drop activates the palette";
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW, 300, 300, 200, 150, NULL, NULL));
    other.ShowWindow(SW_SHOWNA);
    // Until now yieldTo was null and every deactivation was kept from the palette; it is set
    // before the activation moves, or the palette would miss it.
    palette->yieldTo = other.m_hWnd;
    // Active again, if another program took the activation meanwhile, then this thread's own
    // window takes it from the palette.
    ::SetActiveWindow(wnd.m_hWnd);
    // Only an active palette gets a deactivation; without this check a lost activation would look
    // like a missing choice.
    ASSERT_EQ(::GetActiveWindow(), wnd.m_hWnd);
    ::SetActiveWindow(other.m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return !owner.seen.empty(); }));
    EXPECT_EQ(owner.seen[0].message, kPaletteColourChosen);
    EXPECT_EQ(owner.seen[0].wParam, CFODropColorPaletteControl::TableColour(30));
    EXPECT_FALSE(::IsWindowVisible(wnd.m_hWnd));
    // Hiding may bring more messages, so the queue is emptied before the choices are counted.
    Pump();
    EXPECT_EQ(owner.seen.size(), 1u) << "one choice only";
    other.DestroyWindow();
}
