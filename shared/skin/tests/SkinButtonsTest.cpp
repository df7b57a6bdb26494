// The shared glyph strip, the shaded push button and the picture button: pixels drawn into
// memory DCs and real buttons under the virtual display.
#include <gtest/gtest.h>
#include <string>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "shared/market/MenuDrawPalette.h"
#include "shared/skin/GlyphStrip.h"
#include "shared/skin/VelButton.h"
#include "shared/skin/VelShadeButton.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

// Canvases start in this colour, so a pixel that still equals it counts as not painted. Its red
// and green differ (10 and 200), while ShadeColour() gives them equal values, so a shaded row
// cannot be taken for bare paper.
constexpr COLORREF kPaper = RGB(10, 200, 30);

// A 32-bit memory DC filled with kPaper.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) : m_width(width), m_height(height)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc.Attach(::CreateCompatibleDC(screen));
        // The bitmap is made to match the screen DC, not the new memory DC: a fresh memory DC
        // holds a 1 x 1 monochrome bitmap, and one made to match it would be monochrome too.
        m_bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
        ::ReleaseDC(nullptr, screen);
        // The bitmap that came with the DC is kept, because the destructor has to select it back
        // before m_bitmap can be let go.
        m_old = ::SelectObject(m_dc, m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, kPaper);
    }
    // The order matters: the old bitmap goes back in first, then the DC is deleted through
    // Detach() so that m_dc no longer holds the handle. The members are destroyed after this body,
    // by which time m_bitmap is selected nowhere.
    ~MemoryCanvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc.Detach());
    }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // Reads pixel by pixel and stops at the first one that differs. Drawing done in kPaper itself
    // would go unnoticed, so it suits only checks where other colours are expected.
    bool Untouched()
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) != kPaper)
                    return false;
        return true;
    }

private:
    int m_width, m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

TEST(GlyphStrip, GlyphsDrawInButtonTextWithMagentaLeftOut)
{
    ASSERT_TRUE(LoadGlyphStrip());
    // The strip has to be loaded before its glyphs are counted or drawn, which is why the load
    // above is an ASSERT: the index checks below mean nothing without it.
    const int count = GetGlyphCount();
    EXPECT_EQ(count, 20);  // the nine button glyphs, then the tool bars' up to the chevrons 18 and 19
    MemoryCanvas canvas(20, 20);
    // Nine pixels each way, with right and bottom exclusive: the glyph covers 5 to 13. So (13, 13)
    // is its last corner, (9, 9) its centre, and (4, 4) and (14, 14) lie just outside it.
    const RECT at = {5, 5, 14, 14};
    // With valid indexes running from 0 to count - 1, count and -1 are the nearest bad ones at
    // either end. Both must draw nothing, which leaves the same canvas bare for the real glyph
    // below.
    DrawGlyph(canvas.dc(), count, &at);
    DrawGlyph(canvas.dc(), -1, &at);
    EXPECT_TRUE(canvas.Untouched());
    DrawGlyph(canvas.dc(), 0, &at);  // the close cross: corners set, the middle of an edge left out
    EXPECT_EQ(canvas.At(5, 5), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(canvas.At(13, 13), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(canvas.At(9, 9), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(canvas.At(9, 5), kPaper);
    EXPECT_EQ(canvas.At(4, 4), kPaper);
    EXPECT_EQ(canvas.At(14, 14), kPaper);
}

// Sets the hot and focus flags directly and calls DrawShade(), so the shading can be checked
// without a window, a mouse or the keyboard focus.
class ShadeProbe : public CVelShadeButton {
public:
    void Shade(CDC* dc, RECT face, BOOL hot, BOOL focus)
    {
        m_bHot = hot;
        m_bFocus = focus;
        DrawShade(dc, &face);
    }
};

// The colour expected of brush i: red and green fall by i / a, blue by i / b, in whole numbers.
// For i = 63 with a = 3 and b = 5 that is 255 - 21 = 234 and 255 - 12 = 243, so RGB(234, 234,
// 243). A smaller divisor darkens its channel faster.
COLORREF ShadeColour(int i, int a, int b) { return RGB(255 - i / a, 255 - i / a, 255 - i / b); }

TEST(ShadeButton, RowsTakeTheirBrushByHeight)
{
    MemoryCanvas canvas(40, 30);
    ShadeProbe probe;
    probe.Shade(canvas.dc(), RECT{2, 2, 30, 22}, FALSE, FALSE);
    // The face is 20 high, and the expected indexes fit y * 63 / 20 held at 63, with y counted
    // from the top of the canvas, not of the face: 2 gives 6, 10 gives 31, 20 gives 63, and 21
    // would give 66 but stays at 63.
    EXPECT_EQ(canvas.At(2, 2), ShadeColour(6, 3, 5));
    EXPECT_EQ(canvas.At(2, 10), ShadeColour(31, 3, 5));
    EXPECT_EQ(canvas.At(2, 20), ShadeColour(63, 3, 5));
    EXPECT_EQ(canvas.At(2, 21), ShadeColour(63, 3, 5));
    // The face's bottom of 22 is exclusive for most GDI calls, yet row 22 is painted here and row
    // 23 is the first one left alone.
    EXPECT_EQ(canvas.At(2, 22), ShadeColour(63, 3, 5));
    EXPECT_EQ(canvas.At(2, 23), kPaper);
    EXPECT_EQ(canvas.At(29, 10), ShadeColour(31, 3, 5));  // rows run to x = w + 2
    EXPECT_EQ(canvas.At(30, 10), kPaper);
    EXPECT_EQ(canvas.At(1, 10), kPaper);

    struct Tint {
        BOOL hot, focus;
        int a, b;
    } tints[] = {{TRUE, FALSE, 4, 5}, {FALSE, TRUE, 3, 4}, {TRUE, TRUE, 4, 3}};
    // The canvas is not refilled between looks. That works because the four colours at this pixel
    // differ: (234, 234, 243) from the plain look above, then (240, 240, 243), (234, 234, 240) and
    // (240, 240, 234), so a look that failed to repaint would show the previous colour.
    for (const Tint& t : tints) {
        probe.Shade(canvas.dc(), RECT{2, 2, 30, 22}, t.hot, t.focus);
        EXPECT_EQ(canvas.At(2, 20), ShadeColour(63, t.a, t.b)) << t.a << t.b;
    }
}

TEST(ShadeButton, FlatOrUpsideDownFaceDrawsNothing)
{
    MemoryCanvas canvas(40, 30);
    ShadeProbe probe;
    // The first face has height 5 - 5 = 0 and the second 4 - 9 = -5. One canvas serves both, since
    // neither may leave a pixel.
    probe.Shade(canvas.dc(), RECT{2, 5, 30, 5}, FALSE, FALSE);
    probe.Shade(canvas.dc(), RECT{2, 9, 30, 4}, TRUE, FALSE);
    EXPECT_TRUE(canvas.Untouched());
}

// A shown top-level parent that counts the clicks of its buttons.
class ButtonHost {
public:
    ButtonHost()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &ButtonHost::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqButtonHost";
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        ::RegisterClassA(&wc);
        // Several tests build a host, so the class is registered again each time. A repeated
        // registration fails and is ignored; the window is then made from the class that the first
        // call left in place.
        hwnd = ::CreateWindowExA(WS_EX_TOPMOST, "ZqButtonHost", "buttons", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        ::SetForegroundWindow(hwnd);
        PumpPending();
    }
    // Destroying the host destroys its child button too. The tests declare their button object
    // after the host, so that object ends first, while its window still exists.
    ~ButtonHost() { ::DestroyWindow(hwnd); }
    HWND MakeButton(const char* text, int id)
    {
        // The 80 x 26 size is the one DrawInto() and the canvases of the picture button tests
        // assume. For a child window the menu argument carries the control id, hence the cast.
        return ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 80, 26, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                                 nullptr);
    }
    HWND hwnd;
    // Static because Proc is a plain window procedure with no object at hand. The count therefore
    // carries over from one host to the next, and a test must zero it before it presses.
    static int clicks;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        // Neither the id nor the sending window is looked at, which is enough for a host with one
        // button and no menu.
        if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED)
            ++clicks;
        return ::DefWindowProcA(h, m, w, l);
    }
};
int ButtonHost::clicks = 0;

// Packs client coordinates as a mouse message carries them. The WORD casts keep the low 16 bits,
// so -60 travels as 0xFFC4 and reads as -60 again when taken as a signed short.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

TEST(ShadeButton, PushedLookFollowsThePointerDuringAPress)
{
    ButtonHost host;
    CVelShadeButton button;
    ASSERT_TRUE(button.SubclassButton(host.MakeButton("确定", 1)));
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    ButtonHost::clicks = 0;
    ::SetCursorPos(400, 400);
    // SendMessage returns only after the button has handled the message, so its state and the
    // capture can be read on the next line.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    EXPECT_TRUE(button.GetState() & BST_PUSHED);
    EXPECT_EQ(::GetCapture(), button.m_hWnd);
    // Two rounds, because the look must be able to leave and come back repeatedly during one
    // press, not just drop once.
    for (int round = 0; round < 2; ++round) {
        button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(-60, -60));
        EXPECT_FALSE(button.GetState() & BST_PUSHED) << round;
        button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 10));
        EXPECT_TRUE(button.GetState() & BST_PUSHED) << round;
    }
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(-60, -60));
    button.SendMessage(WM_LBUTTONUP, 0, At(-60, -60));
    PumpPending();
    EXPECT_EQ(ButtonHost::clicks, 0);  // released outside: no click
    // A press made by program code clicks at once.
    button.SendMessage(WM_LBUTTONDOWN, 0, At(0, 0));
    button.SendMessage(WM_LBUTTONUP, 0, At(0, 0));
    PumpPending();
    EXPECT_GE(ButtonHost::clicks, 1);
    button.UnsubclassButton();
}

// Draws the button as owner drawing would, into a memory canvas.
void DrawInto(CVelButton& button, MemoryCanvas& canvas, UINT state)
{
    // Fills in what a WM_DRAWITEM would carry and calls DrawItem() directly, so a button can be
    // drawn even while it is hidden. The canvas keeps ownership of the DC; fields not set here
    // stay zero.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.m_hWnd;
    item.hDC = canvas.dc()->GetSafeHdc();
    item.rcItem = RECT{0, 0, 80, 26};
    item.itemState = state;
    button.DrawItem(&item);
}

TEST(PictureButton, FlatButtonHasAnEdgeOnlyUnderTheMouse)
{
    ButtonHost host;
    CVelButton button;
    button.SetFrameStyle(CVelButton::kFlat);
    ASSERT_TRUE(button.SubclassButton(host.MakeButton("", 2)));
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    const MenuDrawPalette& palette = GetMenuDrawPalette();
    // If the colour scheme gave face and highlight the same colour, the edge checks below could
    // not tell an edge from none.
    ASSERT_NE(palette.faceColour, palette.highlightColour);
    {
        // Each state gets a fresh canvas in its own scope, so pixels left by the previous state
        // cannot satisfy a check.
        MemoryCanvas canvas(80, 26);
        DrawInto(button, canvas, 0);
        EXPECT_EQ(canvas.At(0, 0), palette.faceColour);
        EXPECT_EQ(canvas.At(79, 25), palette.faceColour);
    }
    button.SendMessage(WM_MOUSEMOVE, 0, At(10, 10));
    EXPECT_TRUE(button.IsMouseOver());
    {
        MemoryCanvas canvas(80, 26);
        DrawInto(button, canvas, 0);
        EXPECT_EQ(canvas.At(0, 0), palette.highlightColour);
        EXPECT_EQ(canvas.At(79, 25), palette.darkShadowColour);
        EXPECT_EQ(canvas.At(1, 1), palette.faceColour);  // one edge only
    }
    button.SendMessage(WM_MOUSEMOVE, 0, At(-30, 10));
    EXPECT_FALSE(button.IsMouseOver());
    // A window normally hears of a move outside its client area only while it holds the capture.
    // Once the pointer has left, the capture must be given up, or other windows would get no mouse
    // input.
    EXPECT_NE(::GetCapture(), button.m_hWnd);
    MemoryCanvas canvas(80, 26);
    DrawInto(button, canvas, 0);
    EXPECT_EQ(canvas.At(0, 0), palette.faceColour);
}

TEST(PictureButton, RaisedButtonTracksOnlyWithTheLeftButtonDown)
{
    ButtonHost host;
    CVelButton button;
    ASSERT_TRUE(button.SubclassButton(host.MakeButton("x", 3)));
    // No frame style was set, so this is the default look, and wParam 0 says that no mouse button
    // is held. The same message turned on the mouse-over state of the flat button above.
    button.SendMessage(WM_MOUSEMOVE, 0, At(10, 10));
    EXPECT_FALSE(button.IsMouseOver());
    MemoryCanvas canvas(80, 26);
    DrawInto(button, canvas, 0);
    const MenuDrawPalette& palette = GetMenuDrawPalette();
    EXPECT_EQ(canvas.At(0, 0), palette.highlightColour);  // two raised edges always
    // The second edge sits one pixel in, where the flat button shows plain face colour.
    EXPECT_EQ(canvas.At(1, 1), palette.lightColour);
}

TEST(PictureButton, MissingBitmapHidesAndGlyphShows)
{
    ButtonHost host;
    CVelButton button;
    ASSERT_TRUE(button.SubclassButton(host.MakeButton("", 4)));
    EXPECT_TRUE(button.IsWindowVisible());
    button.LoadBitmaps("NO_SUCH_BITMAP", nullptr);
    EXPECT_FALSE(button.IsWindowVisible());

    button.SetGlyph(0);
    MemoryCanvas canvas(80, 26);
    DrawInto(button, canvas, 0);
    // The close glyph centred in the face inside the edges: its corner pixel is button text.
    const int left = (2 + 78 - kGlyphSize) / 2, top = (2 + 24 - kGlyphSize) / 2;
    // Two edges of one pixel each leave a face from 2 to 78 across and 2 to 24 down. Half of what
    // remains after the glyph size gives its top left corner.
    EXPECT_EQ(canvas.At(left, top), ::GetSysColor(COLOR_BTNTEXT));
    // One past the last glyph: the index is accepted, but the spot where the corner pixel was must
    // now show bare face.
    button.SetGlyph(GetGlyphCount());
    MemoryCanvas empty(80, 26);
    DrawInto(button, empty, 0);
    EXPECT_EQ(empty.At(left, top), GetMenuDrawPalette().faceColour);
}

TEST(PictureButton, TooltipMadeOnFirstTextOnly)
{
    ButtonHost host;
    CVelButton button;
    ASSERT_TRUE(button.SubclassButton(host.MakeButton("", 5)));
    button.SetTooltipText(nullptr);
    // Clearing the text of a button that never had any must not create the tooltip window.
    EXPECT_EQ(button.GetToolTip().m_hWnd, nullptr);
    button.SetTooltipText("钉住");
    ASSERT_NE(button.GetToolTip().m_hWnd, nullptr);
    EXPECT_EQ(button.GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(std::string(button.GetToolTip().GetToolText(&button)), "钉住");
    button.SetTooltipText("关闭");
    // A second text replaces the first on the same tool. If each call added a tool, the count
    // would be 2 here.
    EXPECT_EQ(button.GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(std::string(button.GetToolTip().GetToolText(&button)), "关闭");
    button.SetTooltipText(nullptr);
    EXPECT_NE(button.GetToolTip().m_hWnd, nullptr);
}

TEST(PictureButton, OwnedPicturesAreDeletedWhenReplaced)
{
    CVelButton button;
    HDC screen = ::GetDC(nullptr);
    HBITMAP first = ::CreateCompatibleBitmap(screen, 12, 10);
    // Both bitmaps exist before the first is handed over, so the second cannot have been given the
    // first one's freed handle value, which would spoil the check for deletion.
    HBITMAP second = ::CreateCompatibleBitmap(screen, 6, 6);
    ::ReleaseDC(nullptr, screen);
    button.SetBitmaps(first, TRUE, nullptr);
    // FALSE leaves ownership with the caller, so this test deletes the second bitmap itself at the
    // end.
    button.SetBitmaps(second, FALSE, nullptr);
    BITMAP info{};
    // GetObject returns 0 for a handle that no longer names an object, which is how the deletion
    // shows.
    EXPECT_EQ(::GetObjectA(first, sizeof info, &info), 0);  // deleted
    EXPECT_NE(::GetObjectA(second, sizeof info, &info), 0);
    button.ResetPictures();
    EXPECT_NE(::GetObjectA(second, sizeof info, &info), 0);  // not owned: kept
    ::DeleteObject(second);
}

}  // namespace
