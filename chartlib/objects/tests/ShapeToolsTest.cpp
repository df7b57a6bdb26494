// The shape tools: arrows' tips, the half circles and arc halves as pixels, the ellipse hit
// test of a wide arc, the rectangle's handles, and the text box with its in-place editor
// under the virtual display.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "ArchiveBytes.h"
#include "LineFixture.h"
#include "chartlib/objects/DrawLEdit.h"
#include "chartlib/objects/DrawShapeTools.h"
#include "chartlib/objects/DrawTextBox.h"
#include "chartlib/objects/DrawTitle.h"
#include "chartlib/objects/TextEditFlag.h"
#include "chartlib/settings/DisplayItems.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// The bitmap has the size of the rectangle given to DrawLines, 1280 x 720 from 0,0, so a pixel
// position taken from a tool can be looked up in the bitmap without a shift.
struct ShapeFixture : LineFixture {
    MemoryDC memory{1280, 720};
    void Paint()
    {
        // A repaint after a drag would otherwise leave the old outline in place, and RedNear could
        // pass on pixels of the earlier position.
        memory.Clear();
        figure->DrawLines(&memory.cdc, CRect(0, 0, 1280, 720));
    }
    // One exact match in the square is enough: reach 1 looks at 9 pixels and absorbs rounding,
    // reach 0 asks for the pixel itself. In an EXPECT_FALSE the whole square has to be free of
    // red.
    bool RedNear(int x, int y, int reach = 1) const
    {
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                if (memory.At(x + dx, y + dy) == kRed)
                    return true;
        return false;
    }
};

}  // namespace

TEST(ShapeToolsTest, ArrowTipsAreFilledPixels)
{
    ShapeFixture f;
    CDrawLineBase* down = f.Add(30310, 20, 10500, 22, 10400);
    CDrawLineBase* up = f.Add(30309, 60, 10500, 62, 10400);
    ASSERT_NE(down, nullptr);
    EXPECT_STREQ(down->TypeName(), "DownArrow");
    EXPECT_STREQ(up->TypeName(), "UpArrow");
    f.Paint();
    const RECT d = static_cast<CDrawArrow*>(down)->ArrowBox(), u = static_cast<CDrawArrow*>(up)->ArrowBox();
    EXPECT_EQ(d.right - d.left, kArrowWidth);
    EXPECT_EQ(d.bottom - d.top, kArrowHeight);
    // Column 6 is followed down to the tip: row 11 is the last red one. The up arrow below starts
    // at row 4 of its own box, with row 3 still black.
    EXPECT_EQ(f.memory.At(d.left + 6, d.top + 11), kRed);
    EXPECT_EQ(f.memory.At(d.left + 6, d.top + 12), RGB(0, 0, 0));  // just past the tip
    EXPECT_EQ(f.memory.At(d.left + 6, d.top + 5), kRed);            // filled, not outlined
    EXPECT_EQ(f.memory.At(u.left + 6, u.top + 4), kRed);
    EXPECT_EQ(f.memory.At(u.left + 6, u.top + 3), RGB(0, 0, 0));
    EXPECT_EQ(f.memory.At(u.left + 6, u.top + 10), kRed);
    // Inside the box the arrow is hit as a move; a drag moves it whole.
    EXPECT_EQ(down->HitTestHandles(d.left + 3, d.top + 3, &f.host, 1, 0), -1);
    // The hit above left the press point at +3,+3, and the move is the difference to it: 23 - 3 =
    // 20 to the right and 13 - 3 = 10 down. Without that hit test first the drag would have no
    // start.
    down->MoveHandleTo(5, d.left + 23, d.top + 13, &f.host);
    const RECT moved = static_cast<CDrawArrow*>(down)->ArrowBox();
    EXPECT_EQ(moved.left, d.left + 20);
    EXPECT_EQ(moved.top, d.top + 10);
    // Before its first click an arrow has no drag point: a drag does nothing.
    CDrawLineBase* fresh = f.Add(30309, 100, 10500, 102, 10400);
    fresh->dragPoint = POINT{-1, -1};
    // A copy taken before the drag, so that it can be compared with the bounds the arrow holds
    // afterwards.
    const RECT still = fresh->PixelRect();
    fresh->MoveHandleTo(5, 10, 10, &f.host);
    EXPECT_TRUE(::EqualRect(&still, &fresh->bounds));
}

TEST(ShapeToolsTest, HalfArcsDrawTheBaseLineAndFiveHalfCircles)
{
    ShapeFixture f;
    auto* arcs = static_cast<CDrawHalfArcs*>(f.Add(30307, 40, 10500, 80, 11500));
    ASSERT_NE(arcs, nullptr);
    EXPECT_EQ(arcs->GetHandleCount(), 8);
    f.Paint();
    PixelSegment s;
    arcs->GetSegment(&s, 1);
    ASSERT_FALSE(s.IsEmpty());
    ASSERT_LT(s.y2, s.y1);  // the second point is higher
    // The length is cut to whole pixels before it is multiplied, and each radius is cut again. A
    // segment of 300 by 400 has length 500 and gives the radii 333, 305, 250, 194 and 166.
    const double length = std::trunc(std::hypot(double(s.x2 - s.x1), double(s.y2 - s.y1)));
    const double ratios[] = {0.666666, 0.611111, 0.5, 0.388888, 0.333333};
    for (double k : ratios) {
        const int r = static_cast<int>(length * k);
        // All five circles are centred on the first point, so their tops lie straight above it at
        // one radius.
        EXPECT_TRUE(f.RedNear(s.x1, s.y1 - r)) << k;   // the top of the upper half
        EXPECT_FALSE(f.RedNear(s.x1, s.y1 + r)) << k;  // no lower half
        // A point on the circle (within the squared tolerance of 200) is hit.
        const double l2 = double(s.x2 - s.x1) * (s.x2 - s.x1) + double(s.y2 - s.y1) * (s.y2 - s.y1);
        bool found = false;
        // Rounding dx can miss the circle by more than the tolerance, so dy grows until a whole
        // pixel fits. With length 500 and k = 0.666666 the squared radius is about 111110.9: 333,0
        // is off by 221.9 and rejected, while 333,5 is off by 196.9 and used.
        for (int dy = 0; dy < 40 && !found; ++dy) {
            const int dx = static_cast<int>(std::lround(std::sqrt(l2 * k * k - dy * dy)));
            if (std::fabs(double(dx) * dx + double(dy) * dy - l2 * k * k) < 200) {
                EXPECT_EQ(arcs->HitTestHandles(s.x1 - dx, s.y1 - dy, &f.host, 1, 0), -1) << k;
                found = true;
            }
        }
        EXPECT_TRUE(found) << k;
    }
    // 0.55 falls between the rings at 0.5 and 0.611111. With length 500 that is 275 against 250
    // and about 305, far outside the squared tolerance, so the gap between two rings must not
    // count as a hit.
    const int between = static_cast<int>(length * 0.55);
    EXPECT_EQ(arcs->HitTestHandles(s.x1, s.y1 - between, &f.host, 1, 0), 0);
    EXPECT_TRUE(f.RedNear((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2));  // the base line
    // A point below the first: the lower halves.
    auto* lower = static_cast<CDrawHalfArcs*>(f.Add(30307, 150, 11000, 170, 10500));
    f.Paint();
    lower->GetSegment(&s, 1);
    const int r = static_cast<int>(std::trunc(std::hypot(double(s.x2 - s.x1), double(s.y2 - s.y1))) * 0.5);
    EXPECT_TRUE(f.RedNear(s.x1, s.y1 + r));
    EXPECT_FALSE(f.RedNear(s.x1, s.y1 - r));
    // The handle drag stores the pixel length.
    const POINT end = f.Pixel(90, 11500);
    arcs->MoveHandleTo(2, end.x, end.y, &f.host);
    const RECT b = arcs->PixelRect();
    // The radii use a truncated length, but the stored one keeps its fraction: the tolerance of
    // 1e-9 would fail on a value cut to whole pixels.
    EXPECT_NEAR(arcs->baseLength, std::hypot(double(b.right - b.left), double(b.bottom - b.top)), 1e-9);
}

TEST(ShapeToolsTest, ArcHalvesAndBothHalvesWhenStraightBelow)
{
    ShapeFixture f;
    CDrawLineBase* arc = f.Add(30306, 40, 11000, 60, 10500);  // second point lower and right
    f.Paint();
    PixelSegment s;
    arc->GetSegment(&s, 1);
    // The ellipse is centred at x2,y1, with dx as its half width and y2 - y1 as its half height.
    // The curve therefore runs from the first point through the second and ends at x2 + dx.
    const long dx = s.x2 - s.x1;
    EXPECT_TRUE(f.RedNear(s.x2, s.y2));            // the apex
    EXPECT_TRUE(f.RedNear(s.x2 + dx, s.y1, 2));     // the mirror point
    EXPECT_FALSE(f.RedNear(s.x2, s.y1 - (s.y2 - s.y1)));  // not the upper half
    // dx = 0: a degenerate ellipse drawn above and below the first point.
    ShapeFixture g;
    CDrawLineBase* straight = g.Add(30306, 40, 11000, 40, 10500);
    g.Paint();
    straight->GetSegment(&s, 1);
    ASSERT_EQ(s.x1, s.x2);
    const long dy = s.y2 - s.y1;
    // Reach 0 demands the exact column: with no width the curve shrinks to a vertical line through
    // the first point.
    EXPECT_TRUE(g.RedNear(s.x1, s.y1 + dy / 2, 0));
    EXPECT_TRUE(g.RedNear(s.x1, s.y1 - dy / 2, 0));
}

TEST(ShapeToolsTest, WideArcIsHitOnItsEllipseNotAtItsCentre)
{
    // 2000 x 1000 pixels: the terms pass 2^31.
    const PixelSegment wide(POINT{0, 1000}, POINT{2000, 0});
    EXPECT_TRUE(CDrawArc::NearEllipse(wide, 0, 1000));     // P1
    EXPECT_TRUE(CDrawArc::NearEllipse(wide, 2000, 0));     // the apex
    EXPECT_TRUE(CDrawArc::NearEllipse(wide, 4000, 1000));  // the mirror point
    EXPECT_FALSE(CDrawArc::NearEllipse(wide, 2000, 1000)); // the centre
    // Halfway from the centre to the apex the ellipse equation gives 0.25 instead of 1, so the
    // inside of the arc is no hit.
    EXPECT_FALSE(CDrawArc::NearEllipse(wide, 2000, 500));
    // Through the tool on the figure.
    ShapeFixture f;
    CDrawLineBase* arc = f.Add(30306, 20, 10200, 120, 11800);
    f.Paint();
    PixelSegment s;
    arc->GetSegment(&s, 1);
    EXPECT_EQ(arc->HitTestHandles(s.x2 + (s.x2 - s.x1), s.y1, &f.host, 1, 0), -1);
    EXPECT_EQ(arc->HitTestHandles(s.x2, s.y1, &f.host, 1, 0), 0);
}

TEST(ShapeToolsTest, RectangleHandlesMoveTheirEdges)
{
    ShapeFixture f;
    CDrawLineBase* rect = f.Add(30305, 20, 11000, 60, 10500);
    f.Paint();
    const RECT r0 = rect->PixelRect();
    EXPECT_TRUE(f.RedNear((r0.left + r0.right) / 2, r0.top, 0));
    EXPECT_TRUE(f.RedNear(r0.right, (r0.top + r0.bottom) / 2, 0));
    // The flags name the edges a handle may change; the others must keep their exact pixel. Handle
    // 3, the top right corner, moves top and right and leaves left and bottom alone.
    struct Case {
        int handle;
        bool left, top, right, bottom;
    } cases[] = {{3, false, true, true, false}, {4, false, false, true, false}, {5, false, false, true, true},
                 {8, true, false, false, false}, {2, false, true, false, false}};
    for (const Case& c : cases) {
        // Handles 1 and 5 put both corners back first, since the previous case left the rectangle
        // changed.
        rect->MoveHandleTo(1, r0.left, r0.top, &f.host);
        rect->MoveHandleTo(5, r0.right, r0.bottom, &f.host);
        const RECT before = rect->PixelRect();
        rect->MoveHandleTo(c.handle, before.right + 40, before.bottom + 40, &f.host);
        // For the left and top handles the first drag goes past the opposite edge. The second
        // brings them out 30 pixels beyond their own side, and the edge they crossed must end up
        // where it was.
        if (c.handle == 8 || c.handle == 2)
            rect->MoveHandleTo(c.handle, before.left - 30, before.top - 30, &f.host);
        f.Paint();
        const RECT after = rect->PixelRect();
        EXPECT_EQ(after.left != before.left, c.left) << c.handle;
        EXPECT_EQ(after.top != before.top, c.top) << c.handle;
        EXPECT_EQ(after.right != before.right, c.right) << c.handle;
        EXPECT_EQ(after.bottom != before.bottom, c.bottom) << c.handle;
    }
    // LoadCursor returns the same shared handle for a system cursor each time, so handles can be
    // compared directly and need no destroying.
    EXPECT_EQ(rect->GetHandleCursor(4), ::LoadCursorA(NULL, IDC_SIZEWE));
    EXPECT_EQ(rect->GetHandleCursor(3), ::LoadCursorA(NULL, IDC_SIZENESW));
    EXPECT_EQ(rect->GetHandleCursor(-1), ::LoadCursorA(NULL, IDC_SIZEALL));
    EXPECT_EQ(rect->GetHandleCursor(9), static_cast<HCURSOR>(NULL));
}

TEST(ShapeToolsTest, TitleDrawsInItsColourAndRepaintsItsBounds)
{
    CountingHost host;
    ColorItem colour;
    colour.color = RGB(0, 255, 0);
    CDrawTitle title(RECT{10, 10, 200, 40}, "标题", &colour, DT_LEFT | DT_SINGLELINE);
    MemoryDC memory(220, 60);
    title.Draw(&memory.cdc, CRect(0, 0, 220, 60));
    EXPECT_GT(memory.Count(RGB(0, 255, 0), RECT{10, 10, 200, 40}), 0);
    // The bitmap is larger than the title's box so that text spilling out below it would be seen.
    EXPECT_EQ(memory.Count(RGB(0, 255, 0), RECT{0, 41, 220, 60}), 0);
    title.SetTitleText("新标题", &host);
    EXPECT_STREQ(title.text, "新标题");
    ASSERT_EQ(host.redrawn.size(), 1u);
    EXPECT_TRUE(::EqualRect(&title.repaintRect, &title.bounds));
    // Nothing of it is saved.
    EXPECT_TRUE(ArchiveBytes([&](CArchive& ar) { title.Serialize(ar); }).empty());
}

namespace {

// A line host with a shown window, as a page is, for the editor.
class EditHost : public LineHost {
public:
    EditHost()
    {
        // The window must be visible itself: IsWindowVisible on a child is true only if its
        // parents are shown too, so the editor checks would fail under a hidden host.
        window = ::CreateWindowExA(0, "STATIC", "edit host", WS_POPUP | WS_VISIBLE | SS_NOTIFY, 0, 0, 1280, 720,
                                   NULL, NULL, ::GetModuleHandleA(nullptr), nullptr);
    }
    ~EditHost() override { ::DestroyWindow(window); }
    HWND GetHostWindow() const override { return window; }
    HWND window = NULL;
};

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is reached through free functions and outlives a single box, so a value left by
        // another test has to be cleared here.
        SetTextEditFlag(0);
        box = static_cast<CDrawTextBox*>(f.Add(30308, 30, 11000, 50, 10900));
        ASSERT_NE(box, nullptr);
        box->SetHost(&host);
        f.figure->SetHost(&host);
        f.DrawAll();
    }
    std::string EditorText() const
    {
        char buffer[300] = {};
        ::GetWindowTextA(box->Editor()->GetSafeHwnd(), buffer, sizeof buffer);
        return buffer;
    }
    // Replaces the whole content without sending keys. The box takes the text over only when a
    // later message or click ends the edit.
    void Type(const char* text) { ::SetWindowTextA(box->Editor()->GetSafeHwnd(), text); }
    HWND Edit() const { return box->Editor()->GetSafeHwnd(); }
    LineFixture f;
    EditHost host;
    CDrawTextBox* box = nullptr;
};

}  // namespace

TEST_F(TextBoxTest, PromptOpensEmptyAndEnterEscAndFocusHandTheText)
{
    EXPECT_STREQ(box->text, "请输入文本");
    box->BeginEdit('A', &host);
    ASSERT_NE(box->Editor(), nullptr);
    EXPECT_EQ(::GetParent(Edit()), host.window);
    EXPECT_EQ(::GetDlgCtrlID(Edit()), kTextBoxEditorId);
    // Without this style a single-line edit refuses text that is wider than its window.
    EXPECT_NE(::GetWindowLongA(Edit(), GWL_STYLE) & ES_AUTOHSCROLL, 0);
    EXPECT_TRUE(::IsWindowVisible(Edit()));
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(GetTextEditFlag(), 1);  // the opening key is not typed twice
    // Taking the flag also clears it, so the second call finds nothing.
    EXPECT_TRUE(TakeTextEditFlag());
    EXPECT_FALSE(TakeTextEditFlag());
    Type("hello");
    ::SendMessageA(Edit(), WM_CHAR, VK_RETURN, 0);
    EXPECT_STREQ(box->text, "hello");
    EXPECT_FALSE(::IsWindowVisible(Edit()));
    // Another text opens with the caret at its end.
    box->BeginEdit('B', &host);
    EXPECT_EQ(EditorText(), "hello");
    DWORD start = 0, end = 0;
    ::SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 5u);
    Type("abc");
    ::SendMessageA(Edit(), WM_CHAR, VK_ESCAPE, 0);  // Esc keeps what was typed
    EXPECT_STREQ(box->text, "abc");
    box->BeginEdit('C', &host);
    Type("xyz");
    ::SendMessageA(Edit(), WM_KILLFOCUS, 0, 0);
    EXPECT_STREQ(box->text, "xyz");
    // A click beside the box with the end-edit flag ends the edit too.
    box->BeginEdit('D', &host);
    Type("beside");
    const RECT r = box->ShownBox();
    box->HitTestHandles(r.right + 200, r.bottom + 200, &host, 1, 0);
    EXPECT_STREQ(box->text, "beside");
    // The box follows the text on the next draw.
    f.DrawAll();
    // The width is kept from before the longer text. PixelRect grows as soon as EndEdit returns,
    // ShownBox is compared after another draw.
    const int wide = box->ShownBox().right - box->ShownBox().left;
    box->EndEdit("a much longer text than before", CWnd::FromHandle(host.window));
    EXPECT_GT(box->PixelRect().right - box->PixelRect().left, wide);  // the anchors follow the text
    f.DrawAll();
    EXPECT_GT(box->ShownBox().right - box->ShownBox().left, wide);
}

TEST_F(TextBoxTest, SpacesKeptEmptyIgnoredAndIgnoredKeys)
{
    box->BeginEdit(VK_TAB, &host);
    box->BeginEdit(VK_ESCAPE, &host);
    box->BeginEdit(VK_F5, &host);
    box->BeginEdit(VK_HOME, &host);
    EXPECT_EQ(box->Editor(), nullptr);
    EXPECT_EQ(GetTextEditFlag(), 0);
    box->BeginEdit('1', &host);
    Type("   ");
    ::SendMessageA(Edit(), WM_CHAR, VK_RETURN, 0);
    EXPECT_STREQ(box->text, "   ");
    // The text itself keeps the three spaces, while the shown form has a single one.
    EXPECT_STREQ(box->ShownText(), " ");
    box->BeginEdit('2', &host);
    Type("");
    ::SendMessageA(Edit(), WM_CHAR, VK_RETURN, 0);
    EXPECT_STREQ(box->text, "   ");
    // At most 255 bytes, never half a character.
    std::string long1(254, 'a');
    long1 += "中文";
    box->EndEdit(long1.c_str(), nullptr);
    EXPECT_EQ(std::strlen(box->text), 254u);
    box->EndEdit(std::string(400, 'b').c_str(), nullptr);
    EXPECT_EQ(std::strlen(box->text), 255u);
}

TEST_F(TextBoxTest, EditorThatCannotOpenClearsTheFlag)
{
    EditHost gone;
    ::DestroyWindow(gone.window);  // its handle no longer names a window
    box->BeginEdit('A', &gone);
    EXPECT_EQ(box->Editor(), nullptr);
    // A flag left at 1 would report an edit that never opened to the next TakeTextEditFlag.
    EXPECT_EQ(GetTextEditFlag(), 0);
}

TEST_F(TextBoxTest, LoadedBufferWithoutItsZeroIsCut)
{
    std::vector<uint8_t> bytes = ArchiveBytes([&](CArchive& ar) { box->Serialize(ar); });
    ASSERT_EQ(bytes.size(), 153u + 260u);
    EXPECT_EQ(std::memcmp(bytes.data() + 157, "请输入文本", std::strlen("请输入文本") + 1), 0);
    // The text field takes the last 256 bytes, from 157 to the end at 413. Filling all of it
    // removes the terminating zero, so loading has to put one in the last byte, which leaves 255
    // characters.
    std::memset(bytes.data() + 157, 'X', 256);
    CDrawTextBox loaded(RECT{}, f.figure.get());
    ASSERT_EQ(LoadArchive(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0);
    EXPECT_EQ(std::strlen(loaded.text), 255u);
    EXPECT_EQ(loaded.ShownText().GetLength(), 256);
    MemoryDC memory(1280, 720);
    loaded.Draw(&memory.cdc, CRect(0, 0, 1280, 720));  // draws at most 255 characters
}

TEST_F(TextBoxTest, CtrlAndShiftKeysReachTheEditBeforeAccelerators)
{
    box->BeginEdit('A', &host);
    Type("hello");
    ::SendMessageA(Edit(), EM_SETSEL, 5, 5);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The changes go into a copy, and the untouched state is put back at the end so that later
    // tests see no held Shift or Ctrl. The high bit, 0x80, marks a key as down.
    BYTE held[256];
    std::memcpy(held, keys, sizeof held);
    held[VK_SHIFT] = 0x80;
    ::SetKeyboardState(held);
    // The page's accelerators would take Shift+Left; the edit comes first.
    ACCEL accel{FVIRTKEY | FSHIFT, VK_LEFT, 40001};
    HACCEL table = ::CreateAcceleratorTableA(&accel, 1);
    MSG msg{Edit(), WM_KEYDOWN, VK_LEFT, 0x014B0001, 0, {0, 0}};
    // Same order as a message loop: the windows from the edit up to the host are asked first, and
    // the accelerator table gets the key only if none took it.
    BOOL taken = CWnd::WalkPreTranslateTree(host.window, &msg);
    if (!taken)
        ::TranslateAcceleratorA(host.window, table, &msg);
    DWORD start = 0, end = 0;
    ::SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_TRUE(taken);
    // The caret stood at 5, and Shift+Left extends the selection over the last letter, giving 4 to
    // 5. Had the accelerator taken the key, both ends would still be 5.
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 5u);
    // Ctrl+C: the edit copies its selection.
    held[VK_SHIFT] = 0;
    held[VK_CONTROL] = 0x80;
    ::SetKeyboardState(held);
    ::SendMessageA(Edit(), EM_SETSEL, 0, -1);
    // Emptied first, so that a "hello" left from earlier cannot make the test pass.
    if (::OpenClipboard(host.window)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    MSG copy{Edit(), WM_KEYDOWN, 'C', 0x002E0001, 0, {0, 0}};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(host.window, &copy));
    MSG pending;
    // Translating a key-down posts its character message instead of sending it, so the edit's
    // queue is drained before the clipboard is read and while Ctrl still counts as held.
    while (::PeekMessageA(&pending, Edit(), 0, 0, PM_REMOVE))
        ::DispatchMessageA(&pending);
    ::SetKeyboardState(keys);
    ::DestroyAcceleratorTable(table);
    std::string clip;
    if (::OpenClipboard(host.window)) {
        // The handle stays the clipboard's property: it is locked, copied into the string and
        // unlocked, but not freed. If the clipboard cannot be opened, the string stays empty and
        // the comparison fails.
        if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
            clip = static_cast<const char*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    EXPECT_EQ(clip, "hello");
}
