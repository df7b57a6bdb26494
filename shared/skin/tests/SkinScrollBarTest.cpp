// The skinned scroll bar: geometry, hit codes, painting from the skin cells, auto-repeat on a
// fake clock, thumb dragging and its bounds, and the notify window of the extended bar.
#include <gtest/gtest.h>
#include <climits>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>
#include "platform/classlib/DC.h"
#include "shared/skin/SkinScrollBar.h"
#include "shared/skin/SkinScrollBarEx.h"
#include "shared/skin/SkinScrollGeometry.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

// The side of a skin cell in these tests. It sets the thickness of the bars and the length of a
// full arrow, so most pixel numbers below, such as a track from 13 to 186 on a 200-pixel bar, come
// from it.
constexpr int kCell = 13;

// ---- Geometry.

struct GeometryCase {
    const char* what;
    // The input of one bar; the line after it holds the results expected. thumb is the length that
    // is painted, hitThumb a separate length that can be non-zero where no thumb is painted.
    int length, minimum, maximum, page, position;
    int arrow, thumb, thumbStart, hitThumb;
};

TEST(SkinScrollGeometry, TableOfBars)
{
    // On 200 pixels the arrows leave 200 - 26 = 174. A page of 10 in 100 positions gives 174 * 10
    // / 100 = 17 pixels of thumb, with 157 left to travel over 90 positions, so position 90 starts
    // at 13 + 157 = 170. In the last row the page is half of the 2^31 positions, so the thumb is
    // 87, and a position one short of the end gives 13 + 86 = 99.
    const GeometryCase cases[] = {
        {"page 10 of 0-99 on 200 pixels", 200, 0, 99, 10, 0, 13, 17, 13, 17},
        {"at the last position", 200, 0, 99, 10, 90, 13, 17, 170, 17},
        {"a position past the range draws at the end", 200, 0, 99, 10, 500, 13, 17, 170, 17},
        {"a negative position draws at the start", 200, 0, 99, 10, -40, 13, 17, 13, 17},
        {"small page: the thumb is at least 6", 200, 0, 9999, 1, 0, 13, 6, 13, 6},
        {"under two cells: two half arrows", 25, 0, 99, 10, 0, 12, 0, 12, 0},
        {"exactly two cells", 26, 0, 99, 10, 0, 13, 0, 13, 0},
        {"free length 5", 31, 0, 99, 10, 0, 13, 0, 13, 0},
        {"free length 6", 32, 0, 99, 10, 0, 13, 6, 13, 6},
        {"full page: no thumb, a hit thumb in the middle", 200, 0, 99, 100, 0, 13, 0, 100, 6},
        {"maximum below minimum", 200, 10, 5, 0, 0, 13, 0, 100, 0},
        {"page past the range", 200, 0, 99, 150, 0, 13, 0, 100, 0},
        {"the widest range", 200, INT_MIN, INT_MAX, 1000, 0, 13, 6, 13, 6},
        {"up to 2^31 - 1", 200, 0, INT_MAX, 0x40000000, 0x3FFFFFFF, 13, 87, 99, 87},
    };
    for (const GeometryCase& c : cases) {
        const SkinScrollGeometry g = ComputeSkinScrollGeometry(c.length, kCell, c.minimum, c.maximum, c.page, c.position);
        EXPECT_EQ(c.arrow, g.arrow) << c.what;
        EXPECT_EQ(c.thumb, g.thumb) << c.what;
        EXPECT_EQ(c.thumbStart, g.thumbStart) << c.what;
        EXPECT_EQ(c.hitThumb, g.hitThumb) << c.what;
        // The thumb may touch the last arrow but not enter it. At the last position 170 + 17
        // equals 200 - 13 exactly.
        EXPECT_LE(g.thumbStart + g.thumb, c.length - g.arrow) << c.what;
    }
}

TEST(SkinScrollGeometry, HitCodesAlongTheBar)
{
    // Position 45 is half of the 90 positions: 157 * 45 / 90 = 78 in whole pixels, and 13 + 78 =
    // 91.
    const SkinScrollGeometry g = ComputeSkinScrollGeometry(200, kCell, 0, 99, 10, 45);  // thumb 91..107
    ASSERT_EQ(91, g.thumbStart);
    // 0 and 1 are the first and last arrow, 2 and 3 the track before and after the thumb, 5 the
    // thumb, and -1 is off the bar. The five part codes have the values of SB_LINEUP, SB_LINEDOWN,
    // SB_PAGEUP, SB_PAGEDOWN and SB_THUMBTRACK. The points are the first and last pixel of each
    // part.
    const std::pair<int, int> hits[] = {{-1, -1}, {0, 0},   {12, 0},  {13, 2},  {90, 2},  {91, 5},
                                        {107, 5}, {108, 3}, {186, 3}, {187, 1}, {199, 1}, {200, -1}};
    for (const auto& [along, code] : hits)
        EXPECT_EQ(code, g.HitTest(along)) << along;
    const SkinScrollGeometry none = ComputeSkinScrollGeometry(200, 0, 0, 99, 10, 0);  // cell size 0
    for (int along : {-1, 0, 5, 100, 199})
        EXPECT_EQ(-1, none.HitTest(along));
    // Twenty pixels cannot hold two cells of 13, so each arrow gets ten and there is no track
    // between them.
    const SkinScrollGeometry half = ComputeSkinScrollGeometry(20, kCell, 0, 99, 10, 0);
    EXPECT_EQ(0, half.HitTest(9));
    EXPECT_EQ(1, half.HitTest(10));
}

// ---- A skin whose every pixel says where it came from: red the cell (column x 28 + row x 9),
// green the row inside the cell, blue the column inside it.
COLORREF SkinPixel(int col, int row, int y, int x) { return RGB(col * 28 + row * 9, y * 19, x * 19); }

HBITMAP MakeSkin(int cell, int rows)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 9 * cell;
    // The negative height makes the rows run from the top, so that y below counts downwards as it
    // does in SkinPixel().
    bi.bmiHeader.biHeight = -rows * cell;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < rows * cell; ++y)
        for (int x = 0; x < 9 * cell; ++x) {
            // The largest values still fit a colour byte: column 8 in row 2 gives 8 * 28 + 2 * 9 =
            // 242, and offset 12 inside a cell gives 228. Nothing wraps, so a pixel's colour tells
            // its origin.
            const COLORREF c = SkinPixel(x / cell, y / cell, y % cell, x % cell);
            // A 32-bit DIB keeps blue in the lowest byte while a COLORREF keeps red there, so the
            // channels are put together again instead of copying the value.
            pixels[y * 9 * cell + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    // The caller owns the bitmap and must delete it.
    return hBitmap;
}

// A 32-bit memory DC.
class Canvas {
public:
    Canvas(int width, int height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // A DIB section holds exact 32-bit colours whatever the depth of the display, which the
        // comparisons with SkinPixel() need.
        m_bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        m_old = ::SelectObject(m_dc, m_bitmap);
        // Green is 2 here, while the green in SkinPixel() is a multiple of 19. An unpainted pixel
        // can therefore never pass for one from the skin.
        m_dc.FillSolidRect(0, 0, width, height, RGB(1, 2, 3));
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    // m_bitmap is a plain handle here and has to be deleted by hand.
    ~Canvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc.Detach());
        ::DeleteObject(m_bitmap);
    }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// A parent that keeps the scroll messages and moves the position as a standard owner does.
class ScrollParent : public CWnd {
public:
    struct Sent {
        UINT message;
        int code;
        int high;
        HWND from;
    };
    // Holds only messages that the bar did not take back for itself; see WindowProc below.
    std::vector<Sent> sent;
    int lineStep = 1, pageStep = 10;
    // When false, thumb messages are recorded but the position is not written back, as with an
    // owner that ignores the drag.
    bool followThumb = true;
    std::vector<int> trackPositions;  // read back from the bar at each thumb message

    void Set(CWnd* pBar, int minimum, int maximum, int page, int position)
    {
        // The page is unsigned in SCROLLINFO, so a negative one from a test reaches the bar as a
        // very large number.
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum, static_cast<UINT>(page),
                         position, 0};
        ::SendMessageA(pBar->m_hWnd, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    }
    int Count(int code) const
    {
        int n = 0;
        for (const Sent& s : sent)
            n += s.code == code;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // lParam is the bar's window for a scroll bar control and 0 for a window's own scroll
        // bars, which are left to CWnd.
        if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam != 0) {
            LRESULT reflected = 0;
            // If the bar's object handles the message, it is neither recorded nor answered with a
            // move. The tests of the extended bar rely on this: an empty list there means that the
            // bar took the message.
            if (CWnd::OnWndMsg(message, wParam, lParam, &reflected))  // the bar's own object first
                return reflected;
            HWND hBar = reinterpret_cast<HWND>(lParam);
            sent.push_back({message, LOWORD(wParam), HIWORD(wParam), hBar});
            Move(hBar, LOWORD(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Plays the owner's part: the bar only reports what the user did, and its position changes
    // because this method reads the scroll info, works out a new position and sends it back.
    void Move(HWND hBar, int code)
    {
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        ::SendMessageA(hBar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
        // The last position with a full page in view: 99 + 1 - 10 = 90. In 64 bits, because adding
        // 1 to a maximum of INT_MAX would overflow an int.
        const int64_t last = std::max<int64_t>(si.nMin, int64_t(si.nMax) + 1 - si.nPage);
        int64_t pos = si.nPos;
        switch (code) {
        case SB_LINEUP: pos -= lineStep; break;
        case SB_LINEDOWN: pos += lineStep; break;
        case SB_PAGEUP: pos -= pageStep; break;
        case SB_PAGEDOWN: pos += pageStep; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // A scroll message has only 16 bits for the position, so the full value is read from
            // the bar. It is recorded even when the thumb is not followed.
            trackPositions.push_back(si.nTrackPos);
            if (!followThumb)
                return;
            pos = si.nTrackPos;
            break;
        default: return;
        }
        // The upper bound is never below nMin, since std::clamp is undefined with its bounds
        // crossed: for a range of 10 to 5 both become 10. The inner min matters without a page,
        // where last would be 100 for a maximum of 99.
        pos = std::clamp<int64_t>(pos, si.nMin, std::max<int64_t>(si.nMin, std::min<int64_t>(last, si.nMax)));
        SCROLLINFO set = {sizeof(set), SIF_POS, 0, 0, 0, static_cast<int>(pos), 0};
        ::SendMessageA(hBar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&set));
    }
};

// The bar with its repeat clock replaced: timers are recorded, and a test fires them.
template <class Base>
class FakeClockBar : public Base {
public:
    // Each start with its id and interval, in order; no system timer is ever set, so ticks come
    // only from Fire().
    std::vector<std::pair<UINT_PTR, UINT>> started;
    std::vector<UINT_PTR> stopped;
    // The this-> is needed because Base is a template parameter, and names in such a base are not
    // looked up without it.
    void Fire(UINT_PTR id) { this->SendMessage(WM_TIMER, id, 0); }
    // Works from the records alone: starts minus stops for that id. One start and one stop give 0,
    // so not running.
    bool Running(UINT_PTR id) const
    {
        int n = 0;
        for (const auto& s : started)
            n += s.first == id;
        for (UINT_PTR s : stopped)
            n -= s == id;
        return n > 0;
    }

protected:
    // The two overrides replace the bar's own timer calls. What the bar does on a tick is still
    // its real WM_TIMER handling.
    void StartRepeatTimer(UINT_PTR nID, UINT nElapse) override { started.push_back({nID, nElapse}); }
    void StopRepeatTimer(UINT_PTR nID) override { stopped.push_back(nID); }
};

class SkinBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three rows of cells: normal, hot and pressed.
        m_skin = MakeSkin(kCell, 3);
        // Hidden: the bars are driven by messages and painted into memory DCs.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "bars", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The window goes before the bitmap. The tests destroy their bars themselves, so by this
        // point none is left that could paint from the skin.
        parent.DestroyWindow();
        ::DeleteObject(m_skin);
    }
    template <class Bar>
    void Make(Bar& bar, DWORD style, const RECT& rc)
    {
        // A failed ASSERT leaves only Make(), not the test that called it.
        ASSERT_TRUE(bar.Create(style | WS_VISIBLE, rc, &parent, 7));
        // SetSkinBitmap() returns the rectangle cut to the thickness of the skin, and the caller
        // is the one to apply it. A test that passes a width of 20 therefore ends up with a bar 13
        // wide.
        const CRect placed = bar.SetSkinBitmap(m_skin);
        bar.MoveWindow(&placed);
    }
    // These take client coordinates of the bar. Negative values survive the packing because each
    // is cut to its low 16 bits, and the repeated moves of a drag are sent with the left button
    // flag set.
    void Press(CWnd& bar, int x, int y) { bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void MoveTo(CWnd& bar, int x, int y) { bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(CWnd& bar, int x, int y) { bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    ScrollParent parent;
    HBITMAP m_skin = nullptr;
};

TEST_F(SkinBarTest, SkinSetsTheThicknessAndScrollInfoRoundTrips)
{
    CSkinScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(30, 10, 60, 210), &parent, 7));
    const CRect placed = bar.SetSkinBitmap(m_skin);
    // Only the thickness changes: the right edge becomes 30 + 13 = 43, while the length and the
    // top left corner stay. The horizontal bar keeps its width, and its bottom becomes 220 + 13 =
    // 233.
    EXPECT_EQ(CRect(30, 10, 43, 210), placed);
    EXPECT_EQ(kCell, bar.GetCellSize());
    CSkinScrollBar horz;
    ASSERT_TRUE(horz.Create(SBS_HORZ | WS_VISIBLE, CRect(0, 220, 300, 240), &parent, 8));
    EXPECT_EQ(CRect(0, 220, 300, 233), horz.SetSkinBitmap(m_skin));

    parent.Set(&bar, 0, 99, 10, 33);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    EXPECT_EQ(1, bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si)));
    EXPECT_EQ(0, si.nMin);
    EXPECT_EQ(99, si.nMax);
    EXPECT_EQ(10u, si.nPage);
    EXPECT_EQ(33, si.nPos);
    // -1 stands for no drag in progress.
    EXPECT_EQ(-1, si.nTrackPos);
    SCROLLINFO pos = {sizeof(pos), SIF_POS, 0, 0, 0, 50, 0};  // only what the mask names changes
    EXPECT_EQ(1, bar.SendMessage(SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&pos)));
    EXPECT_EQ(1, bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si)));
    EXPECT_EQ(50, si.nPos);
    EXPECT_EQ(99, si.nMax);
    // A double click in the track is answered as handled but sends the parent nothing.
    EXPECT_EQ(1, bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 100)));
    EXPECT_TRUE(parent.sent.empty());
    bar.DestroyWindow();
    horz.DestroyWindow();
}

// A set position is held where the last whole page still fits, as a system bar holds it,
// whichever of range, page and position the call names.
TEST_F(SkinBarTest, TheSetPositionStaysWithinTheRangeLessThePage)
{
    CSkinScrollBar bar;
    Make(bar, SBS_HORZ, CRect(0, 0, 200, 13));
    struct Case {
        // kept is the position read back. It follows from maximum + 1 - page, but is never below
        // the minimum nor above the maximum: 60 + 1 - 11 = 50 for a range from 20, and 99 without
        // a page.
        int minimum, maximum, page, position, kept;
    };
    const Case cases[] = {
        {0, 99, 10, 99, 90},   // the end: the last page in view
        {0, 99, 10, 90, 90},   {0, 99, 10, -5, 0},  {0, 99, 0, 99, 99},  // no page: up to the maximum
        {0, 99, 1, 200, 99},   {0, 99, 150, 40, 0},                      // a page wider than the range
        {20, 60, 11, 70, 50},  {20, 60, 11, 5, 20},                      // from a minimum
        {0, INT_MAX, 10, INT_MAX, INT_MAX - 9},
    };
    for (const Case& c : cases) {
        parent.Set(&bar, c.minimum, c.maximum, c.page, c.position);
        SCROLLINFO si = {sizeof(si), SIF_POS};
        bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
        EXPECT_EQ(c.kept, si.nPos) << c.minimum << ".." << c.maximum << " page " << c.page << " at " << c.position;
    }
    // A narrower range or a wider page moves a position that no longer fits.
    parent.Set(&bar, 0, 99, 10, 90);
    // The mask names the range only, so the page of 10 stays: 49 + 1 - 10 = 40, and the position
    // of 90 has to come down to that.
    SCROLLINFO range = {sizeof(range), SIF_RANGE, 0, 49, 0, 0, 0};
    bar.SendMessage(SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&range));
    SCROLLINFO si = {sizeof(si), SIF_POS};
    bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
    EXPECT_EQ(40, si.nPos);
    // With the range now 0 to 49, a page of 30 leaves 50 - 30 = 20 as the last position.
    SCROLLINFO page = {sizeof(page), SIF_PAGE, 0, 0, 30, 0, 0};
    bar.SendMessage(SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&page));
    bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
    EXPECT_EQ(20, si.nPos);
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, NarrowSkinPaintsNothingAndHitsNothing)
{
    CSkinScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(0, 0, 13, 200), &parent, 7));
    // A skin is nine cells wide, and eight pixels do not give even one pixel to each, so the cell
    // size is 0.
    HBITMAP narrow = ::CreateBitmap(8, 13, 1, 32, nullptr);
    bar.SetSkinBitmap(narrow);
    EXPECT_EQ(0, bar.GetCellSize());
    parent.Set(&bar, 0, 99, 10, 0);
    EXPECT_EQ(-1, bar.HitTest(CPoint(5, 5)));
    Canvas canvas(13, 200);
    // With no cell size there is nothing to copy: each sampled pixel must keep the fill of the
    // canvas, and the press below must send no message.
    bar.PaintBar(canvas.dc());
    for (int y = 0; y < 200; y += 7)
        EXPECT_EQ(RGB(1, 2, 3), canvas.At(5, y));
    Press(bar, 5, 5);
    EXPECT_TRUE(parent.sent.empty());
    bar.DestroyWindow();
    ::DeleteObject(narrow);
}

// The expected pixel of a part span at (along, across), from the normal row of column col.
COLORREF Tiled(int col, int along, int begin, int across, bool vertical)
{
    // A part starts its cell anew at begin and repeats it every 13 pixels: in a span from 13,
    // pixel 30 is offset 17, so row 4 of the cell.
    const int in = (along - begin) % kCell;
    return vertical ? SkinPixel(col, 0, in, across) : SkinPixel(col, 0, across, in);
}

// The thumb keeps the cell's first and last three pixels as caps and repeats the seven between
// them. In a thumb of 52, offset 9 shows cell pixel 3 + 6 = 9, offset 10 is back at 3, and the
// last pixel shows 12. At the least length of 6 only the caps remain.
COLORREF ThumbAt(int col, int along, int begin, int end, int across, bool vertical)
{
    int in;
    if (along < begin + 3)
        in = along - begin;
    else if (along >= end - 3)
        in = kCell - 3 + (along - (end - 3));
    else
        in = 3 + (along - begin - 3) % (kCell - 6);
    return vertical ? SkinPixel(col, 0, in, across) : SkinPixel(col, 0, across, in);
}

void CheckPainted(CSkinScrollBar& bar, bool vertical)
{
    // The geometry comes from the bar itself, so this checks only that painting agrees with it;
    // the numbers have their own tests above.
    const SkinScrollGeometry g = bar.GetGeometry();
    // Columns 0 to 3 serve a vertical bar and 4 to 7 a horizontal one, both in the order first
    // arrow, last arrow, thumb, track.
    const int base = vertical ? 0 : 4;
    Canvas canvas(vertical ? kCell : g.length, vertical ? g.length : kCell);
    bar.PaintBar(canvas.dc());
    // Swaps the axes for a vertical bar, so that one set of loops checks both directions.
    auto at = [&](int along, int across) { return vertical ? canvas.At(across, along) : canvas.At(along, across); };
    // Both outer lines of the bar and one inside it are enough to show a shift or a swap across
    // its thickness.
    for (int across : {0, 4, 12}) {
        for (int along = 0; along < g.arrow; ++along) {
            EXPECT_EQ(Tiled(base, along, 0, across, vertical), at(along, across)) << along;
            EXPECT_EQ(Tiled(base + 1, g.length - g.arrow + along, g.length - g.arrow, across, vertical),
                      at(g.length - g.arrow + along, across));
        }
        for (int along = g.arrow; along < g.thumbStart; ++along)
            EXPECT_EQ(Tiled(base + 3, along, g.arrow, across, vertical), at(along, across)) << along;
        for (int along = g.thumbStart; along < g.ThumbEnd(); ++along)
            EXPECT_EQ(ThumbAt(base + 2, along, g.thumbStart, g.ThumbEnd(), across, vertical), at(along, across))
                << along;
        // The track behind the thumb starts its tiling at the end of the thumb, so it need not
        // line up with the track in front.
        for (int along = g.ThumbEnd(); along < g.length - g.arrow; ++along)
            EXPECT_EQ(Tiled(base + 3, along, g.ThumbEnd(), across, vertical), at(along, across)) << along;
    }
}

TEST_F(SkinBarTest, PaintedBarsAreTheSkinCells)
{
    CSkinScrollBar vert, horz;
    Make(vert, SBS_VERT, CRect(0, 0, 20, 200));
    Make(horz, SBS_HORZ, CRect(20, 0, 300, 20));
    parent.Set(&vert, 0, 99, 30, 40);  // a thumb of 52 pixels: caps and a tiled middle
    parent.Set(&horz, 0, 99, 10, 20);
    // Guards the purpose of the test: a thumb not longer than two cells would hardly show the
    // repeated middle.
    ASSERT_GT(vert.GetGeometry().thumb, 2 * kCell);
    CheckPainted(vert, true);
    CheckPainted(horz, false);
    vert.DestroyWindow();
    horz.DestroyWindow();
}

TEST_F(SkinBarTest, HalfArrowsAreTheCellStretched)
{
    CSkinScrollBar bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 20));
    parent.Set(&bar, 0, 99, 10, 0);
    Canvas canvas(kCell, 20);
    bar.PaintBar(canvas.dc());
    // The 20-pixel bar has two arrows of ten. Both outer rows of the cell must survive; an arrow
    // that was cut off instead of squeezed would show cell row 9 in its last line, not 12.
    EXPECT_EQ(SkinPixel(0, 0, 0, 6), canvas.At(6, 0));
    EXPECT_EQ(SkinPixel(0, 0, 12, 6), canvas.At(6, 9));   // the whole cell squeezed into 10 rows
    EXPECT_EQ(SkinPixel(1, 0, 0, 6), canvas.At(6, 10));
    EXPECT_EQ(SkinPixel(1, 0, 12, 6), canvas.At(6, 19));
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, HoverAndPressedPartsTakeTheirRows)
{
    FakeClockBar<CSkinScrollBar> bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    parent.Set(&bar, 0, 99, 10, 0);  // thumb 13..29
    // Paints afresh on each call, so every check sees the state after the last message. With the
    // thumb at 13 and the last arrow at 187, y = 20 falls on cell row 7 and y = 192 on cell row 5.
    auto painted = [&](int y) {
        Canvas canvas(kCell, 200);
        bar.PaintBar(canvas.dc());
        return canvas.At(6, y);
    };
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 20));
    EXPECT_EQ(SkinPixel(2, 1, 7, 6), painted(20));  // the thumb hot
    EXPECT_EQ(SkinPixel(1, 0, 5, 6), painted(192));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 192));
    EXPECT_EQ(SkinPixel(2, 0, 7, 6), painted(20));
    EXPECT_EQ(SkinPixel(1, 1, 5, 6), painted(192));  // the last arrow hot
    Press(bar, 6, 192);
    EXPECT_EQ(SkinPixel(1, 2, 5, 6), painted(192));  // pressed
    MoveTo(bar, 6, 100);
    EXPECT_EQ(SkinPixel(1, 0, 5, 6), painted(192));  // pointer outside: normal
    Release(bar, 6, 100);
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, TheDefaultSkinHasOneRowThatServesEveryState)
{
    // The bitmap comes from the resources of the running program, so the test program has to carry
    // it.
    HBITMAP hDefault = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(10300));
    ASSERT_NE(nullptr, hDefault);
    BITMAP bm = {};
    ::GetObjectA(hDefault, sizeof(bm), &bm);
    // Nine cells of 13 pixels make 117, and a height of 13 is a single row. That row has to stand
    // in for the hot and pressed ones.
    EXPECT_EQ(117, bm.bmWidth);
    EXPECT_EQ(13, bm.bmHeight);
    FakeClockBar<CSkinScrollBar> bar;
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(0, 0, 30, 200), &parent, 7));
    const CRect placed = bar.SetSkinBitmap(hDefault);
    bar.MoveWindow(&placed);
    EXPECT_EQ(13, bar.GetCellSize());
    parent.Set(&bar, 0, 99, 10, 0);
    Canvas normal(kCell, 200), pressed(kCell, 200);
    bar.PaintBar(normal.dc());
    Press(bar, 6, 192);
    bar.PaintBar(pressed.dc());
    for (int y = 187; y < 200; ++y)
        EXPECT_EQ(normal.At(6, y), pressed.At(6, y)) << y;  // no row below the bitmap is read
    Release(bar, 6, 192);
    bar.DestroyWindow();
    ::DeleteObject(hDefault);
}

TEST_F(SkinBarTest, HoldingTheLastArrowRepeatsAfterHalfASecondUntilTheMaximum)
{
    FakeClockBar<CSkinScrollBar> bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    // A page of 0 lets the position run to the maximum of 20 itself.
    parent.Set(&bar, 0, 20, 0, 0);
    Press(bar, 6, 195);
    ASSERT_EQ(1u, parent.sent.size());
    EXPECT_EQ(WM_VSCROLL, parent.sent[0].message);
    EXPECT_EQ(SB_LINEDOWN, parent.sent[0].code);
    EXPECT_EQ(bar.m_hWnd, parent.sent[0].from);
    ASSERT_EQ(1u, bar.started.size());
    // Timer 200 is the first wait of 500 ms; timer 100, started when it ends, repeats every 100
    // ms. A press sends its first message at once, before either of them.
    EXPECT_EQ((std::pair<UINT_PTR, UINT>(200, 500)), bar.started[0]);

    bar.Fire(200);  // half a second: the delay gives way to the repeat, which runs at once
    EXPECT_EQ(2, parent.Count(SB_LINEDOWN));
    EXPECT_FALSE(bar.Running(200));
    ASSERT_EQ(2u, bar.started.size());
    EXPECT_EQ((std::pair<UINT_PTR, UINT>(100, 100)), bar.started[1]);
    // The limit of 100 ticks ends the loop even if the bar never stops its timer.
    for (int tick = 0; tick < 100 && bar.Running(100); ++tick)
        bar.Fire(100);
    EXPECT_FALSE(bar.Running(100));
    // One message from the press, one from the end of the wait and 18 from the repeat. The bar can
    // stop only because the parent writes each new position back to it.
    EXPECT_EQ(20, parent.Count(SB_LINEDOWN));
    EXPECT_EQ(20u, parent.sent.size());

    SCROLLINFO si = {sizeof(si), SIF_POS};
    bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
    EXPECT_EQ(20, si.nPos);
    Release(bar, 6, 195);
    EXPECT_EQ(nullptr, ::GetCapture());
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, PressedPointerOutsideThePartPausesTheRepeat)
{
    FakeClockBar<CSkinScrollBar> bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    parent.Set(&bar, 0, 20, 0, 10);
    Press(bar, 6, 5);  // first arrow
    bar.Fire(200);
    EXPECT_EQ(2, parent.Count(SB_LINEUP));
    // The button is still held, so the repeat timer goes on, but its tick must send nothing until
    // the pointer is over the arrow again.
    MoveTo(bar, 6, 100);
    bar.Fire(100);
    EXPECT_EQ(2, parent.Count(SB_LINEUP));
    MoveTo(bar, 6, 6);
    bar.Fire(100);
    EXPECT_EQ(3, parent.Count(SB_LINEUP));
    Release(bar, 6, 6);
    EXPECT_EQ(bar.stopped.back(), CSkinScrollBar::kRepeatTimer);
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, TrackRepeatStopsWhenTheThumbReachesThePointer)
{
    FakeClockBar<CSkinScrollBar> bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    parent.Set(&bar, 0, 99, 10, 0);
    Press(bar, 6, 150);
    EXPECT_EQ(1, parent.Count(SB_PAGEDOWN));
    bar.Fire(200);
    for (int tick = 0; tick < 50 && bar.Running(100); ++tick)
        bar.Fire(100);
    EXPECT_FALSE(bar.Running(100));
    // The press, the end of the wait and five ticks. At position 60 the thumb starts at 13 + 104 =
    // 117 and ends before 150; at 70 it starts at 13 + 122 = 135 and covers the pointer, so paging
    // stops there instead of jumping to and fro.
    EXPECT_EQ(7, parent.Count(SB_PAGEDOWN));  // position 70: the thumb covers 135..151
    EXPECT_EQ(5, bar.HitTest(CPoint(6, 150)));
    Release(bar, 6, 150);
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, DraggingPastTheEndsHoldsAtTheBounds)
{
    CSkinScrollBar bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    // The parent leaves the position alone, so the reported positions come from the drag itself.
    parent.followThumb = false;
    parent.Set(&bar, 0, 99, 10, 0);
    Press(bar, 6, 20);  // on the thumb (13..29)
    EXPECT_TRUE(parent.sent.empty());
    MoveTo(bar, 6, 40);  // 20 pixels of 157 over a range of 90
    ASSERT_EQ(1u, parent.sent.size());
    EXPECT_EQ(SB_THUMBTRACK, parent.sent[0].code);
    // 20 * 90 / 157 is 11 in whole positions.
    EXPECT_EQ(11, parent.sent[0].high);
    MoveTo(bar, 6, 900);
    // Far past the end the value is held at 99 + 1 - 10 = 90, the last position with a full page.
    EXPECT_EQ(90, parent.sent.back().high);
    const size_t n = parent.sent.size();
    MoveTo(bar, 6, 950);  // held at the bound: nothing new
    EXPECT_EQ(n, parent.sent.size());
    MoveTo(bar, 6, -400);
    EXPECT_EQ(SB_THUMBTRACK, parent.sent.back().code);
    EXPECT_EQ(0, parent.sent.back().high);
    Release(bar, 6, -400);
    // Letting go sends a final message of a different code, even though the position is the one
    // last reported.
    EXPECT_EQ(SB_THUMBPOSITION, parent.sent.back().code);
    EXPECT_EQ(0, parent.sent.back().high);
    SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
    bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
    // The drag position goes back to -1 once the button is up, so later readers do not take it for
    // a drag still going on.
    EXPECT_EQ(-1, si.nTrackPos);
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, BrokenRangesHaveNoThumbAndSendNoPositions)
{
    CSkinScrollBar bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    // A maximum below the minimum, and a page wider than the whole range.
    const int ranges[][3] = {{10, 5, 0}, {0, 99, 150}};
    for (const auto& r : ranges) {
        parent.sent.clear();
        parent.Set(&bar, r[0], r[1], r[2], 0);
        EXPECT_EQ(0, bar.GetGeometry().thumb);
        for (int y = 13; y < 187; ++y)
            EXPECT_NE(5, bar.HitTest(CPoint(6, y))) << y;
        Press(bar, 6, 100);
        MoveTo(bar, 6, 150);
        Release(bar, 6, 150);
        // Presses in the track may still page, but nothing may report a thumb position, as there
        // is no thumb to drag.
        for (const auto& s : parent.sent)
            EXPECT_TRUE(s.code == SB_PAGEUP || s.code == SB_PAGEDOWN) << s.code;
        Canvas canvas(kCell, 200);
        bar.PaintBar(canvas.dc());
        // With no thumb the track is still split at 100, where its start is reported, so the
        // tiling may count from 13 or begin again at 100. Either is accepted, but no pixel may
        // come from another column.
        for (int y = 13; y < 187; ++y)
            EXPECT_EQ(SkinPixel(3, 0, (y - 13) % kCell, 6) == canvas.At(6, y) ||
                          SkinPixel(3, 0, (y - 100) % kCell, 6) == canvas.At(6, y),
                      true)
                << y;  // track cells only
    }
    bar.DestroyWindow();
}

TEST_F(SkinBarTest, RandomStatesAndMousePathsStayInBounds)
{
    FakeClockBar<CSkinScrollBar> bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    std::mt19937 rng(20261218);
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 99, 100, INT_MAX - 1, INT_MAX};
    // One value in four is an extreme, where sums in int would overflow; the rest lie between -100
    // and 299. A minimum above the maximum and a negative page are both possible.
    auto pick = [&]() {
        return rng() % 4 == 0 ? extremes[rng() % 9] : static_cast<int>(rng() % 400) - 100;
    };
    for (int round = 0; round < 2000; ++round) {
        const int minimum = pick(), maximum = pick(), page = rng() % 3 == 0 ? pick() : static_cast<int>(rng() % 50);
        parent.Set(&bar, minimum, maximum, page, pick());
        parent.sent.clear();
        parent.trackPositions.clear();
        parent.followThumb = rng() % 2 == 0;
        for (int step = 0; step < 12; ++step) {
            // Points also fall outside the bar on all sides, as they do during a drag with the
            // capture held.
            const int x = static_cast<int>(rng() % 30) - 8, y = static_cast<int>(rng() % 400) - 100;
            switch (rng() % 5) {
            case 0: Press(bar, x, y); break;
            case 1: Release(bar, x, y); break;
            // Ticks are sent whether or not that timer was started, so the bar must also bear one
            // that comes at the wrong moment.
            case 2: bar.Fire(rng() % 2 ? 200 : 100); break;
            default: MoveTo(bar, x, y); break;
            }
        }
        // Ends any press, so that a drag cannot run on into the next round with its new range.
        Release(bar, 0, 0);
        const int64_t barPage = page < 0 ? INT_MAX : page;  // a negative page arrives as a huge UINT
        // In 64 bits, since from INT_MIN to INT_MAX there are 2^32 positions.
        const int64_t range = int64_t(maximum) + 1 - minimum - barPage;
        const int64_t high = std::min<int64_t>(std::max<int64_t>(range, minimum), std::max(maximum, minimum));
        for (int track : parent.trackPositions) {
            EXPECT_GE(track, minimum) << round;
            EXPECT_LE(track, high) << round;
        }
        // Stops at the first bad round; the rounds after it would only bury its number.
        if (::testing::Test::HasFailure())
            break;
    }
    bar.DestroyWindow();
}

// A notify window that keeps what reaches it.
class NotifyWnd : public CWnd {
public:
    // wParam holds the scroll code and position, and lParam is the value FromNotifyParam() turns
    // back into a bar.
    std::vector<std::pair<WPARAM, LPARAM>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VSCROLL || message == WM_HSCROLL)
            got.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SkinBarTest, ExtendedBarPassesReflectedScrollsToItsNotifyWindow)
{
    CSkinScrollBarEx bar;
    Make(bar, SBS_VERT, CRect(0, 0, 13, 200));
    parent.Set(&bar, 0, 99, 10, 30);
    NotifyWnd notify;
    // A message-only window is never shown and has no part in the layout, but messages sent to its
    // handle still arrive.
    ASSERT_TRUE(notify.CreateMessageOnly("grid"));
    bar.SetNotifyWindow(notify.m_hWnd);

    Press(bar, 6, 195);
    Release(bar, 6, 195);
    ASSERT_EQ(1u, notify.got.size());
    EXPECT_EQ(SB_LINEDOWN, LOWORD(notify.got[0].first));
    // The high word carries the bar's position at the time of the press, even for a line message.
    // Nothing has moved it, since the parent never handled the scroll.
    EXPECT_EQ(30, HIWORD(notify.got[0].first));
    EXPECT_TRUE(parent.sent.empty());  // the bar took it from its parent
    // The lookup needs both halves to match: a value that names no bar gives null, and so does the
    // right bar asked for with a window it does not notify.
    EXPECT_EQ(&bar, CSkinScrollBarEx::FromNotifyParam(notify.m_hWnd, notify.got[0].second));
    EXPECT_EQ(nullptr, CSkinScrollBarEx::FromNotifyParam(notify.m_hWnd, 0x12345678));
    EXPECT_EQ(nullptr, CSkinScrollBarEx::FromNotifyParam(parent.m_hWnd, notify.got[0].second));

    bar.SetNotifyWindow(nullptr);  // without one the parent handles its scrolls itself
    Press(bar, 6, 195);
    Release(bar, 6, 195);
    EXPECT_EQ(1u, parent.sent.size());
    EXPECT_EQ(1u, notify.got.size());
    bar.DestroyWindow();
    notify.DestroyWindow();
}

TEST(SkinScrollBarEx, GoneBarsAreNotNamed)
{
    LPARAM stale = 0;
    // Just a number to match against; no message is sent to it in this test.
    HWND hNotify = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    {
        CSkinScrollBarEx bar;
        bar.SetNotifyWindow(hNotify);
        stale = reinterpret_cast<LPARAM>(&bar);
        // The bar can be found as soon as its notify window is set, even before it has a window of
        // its own.
        EXPECT_EQ(&bar, CSkinScrollBarEx::FromNotifyParam(hNotify, stale));
    }
    // The object has left its scope, so the old value may only be compared with the bars that
    // still exist, never followed as a pointer. A scroll message that arrives late then gives
    // null.
    EXPECT_EQ(nullptr, CSkinScrollBarEx::FromNotifyParam(hNotify, stale));
}

}  // namespace
