/*
 * Checks the GDI wrapper classes against real GDI: who owns a handle, what selecting an object
 * gives back, and which pixels a call changes. The drawing tests build a MemoryCanvas, draw
 * through its context and read the result with GetPixel, so they need no window. The window test
 * paints a real popup through a CPaintDC inside its window procedure. Ownership is judged with
 * GetObjectType and GetCurrentObject on the raw handles, which tells whether GDI itself agrees
 * with the wrappers. Objects selected into a context are selected out again before they are
 * destroyed, and new tests should keep that order.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Palette.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/WindowDC.h"
#include "platform/classlib/Wnd.h"

namespace {

// A 16 x 16 memory context over a bitmap of its own, white to start with.
class MemoryCanvas {
public:
    // A null window gives the context of the whole screen, which serves as the model for both the
    // memory context and the bitmap.
    MemoryCanvas() : screen(nullptr)
    {
        dc.CreateCompatibleDC(&screen);
        // Made to match the screen, not dc: a new memory context holds a 1 x 1 monochrome bitmap,
        // and a bitmap compatible with that would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, 16, 16);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    }
    // The first bitmap goes back before the members are destroyed, because GDI does not delete a
    // bitmap that is still selected into a context.
    ~MemoryCanvas() { dc.SelectObject(old); }

    CClientDC screen;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
};

TEST(GdiObjectsTest, ObjectsOwnTheirHandles)
{
    HGDIOBJ handle;
    {
        CPen pen(PS_SOLID, 2, RGB(1, 2, 3));
        ASSERT_NE(pen.m_hObject, nullptr);
        LOGPEN lp{};
        EXPECT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof(lp)));
        EXPECT_EQ(lp.lopnWidth.x, 2);
        EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
        EXPECT_EQ(pen.GetObjectType(), static_cast<UINT>(OBJ_PEN));
        handle = pen.m_hObject;
    }
    EXPECT_EQ(GetObjectType(handle), 0u);  // deleted with its object

    CBrush brush(RGB(9, 8, 7));
    HGDIOBJ first = brush.m_hObject;
    EXPECT_TRUE(brush.CreateSolidBrush(RGB(1, 1, 1)));  // a second create replaces the first
    EXPECT_EQ(GetObjectType(first), 0u);
    // Detach hands the handle out and leaves the wrapper empty, so DeleteObject has nothing to
    // delete and reports FALSE while the brush itself lives on and can be attached again.
    HGDIOBJ detached = brush.Detach();
    EXPECT_EQ(brush.m_hObject, nullptr);
    EXPECT_FALSE(brush.DeleteObject());
    EXPECT_TRUE(brush.Attach(detached));
    EXPECT_FALSE(brush.Attach(detached));  // holds one already

    {
        CGdiObject stock;
        EXPECT_TRUE(stock.CreateStockObject(BLACK_PEN));
    }
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));  // never deleted

    CFont font;
    LOGFONTA lf{};
    // A negative height asks for the height of the characters rather than of the cell, so the sign
    // has to survive the round trip through the font.
    lf.lfHeight = -12;
    lstrcpyA(lf.lfFaceName, "Arial");
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONTA back{};
    font.GetLogFont(&back);
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_FALSE(font.CreateFontIndirect(nullptr));

    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBitmap(3, 5, 1, 1, nullptr));
    EXPECT_EQ(bitmap.GetSize().cx, 3);
    EXPECT_EQ(bitmap.GetSize().cy, 5);
    // A wrapper without a bitmap reports a size of zero instead of leaving the value undefined.
    EXPECT_EQ(CBitmap().GetSize().cx, 0);

    CBitmap section;
    void* bits = nullptr;
    ASSERT_TRUE(section.CreateDIBSection(4, 2, 32, &bits));
    ASSERT_NE(bits, nullptr);
    {
        CClientDC screen(nullptr);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* old = memory.SelectObject(&section);
        memory.SetPixel(0, 0, RGB(10, 20, 30));  // top row, stored last
        // GDI may batch drawing calls; without the flush the direct read of the bits could come
        // before the pixel is written.
        GdiFlush();
        // The section is stored bottom row first, so the top row of this 4 x 2 bitmap starts at
        // index 1 * 4 = 4. Blue is the lowest byte of a pixel: 10, 20, 30 reads as 0x0A141E. The
        // mask drops the top byte, which holds no colour.
        EXPECT_EQ(static_cast<uint32_t*>(bits)[4] & 0xFFFFFF, 0x0A141Eu);
        memory.SelectObject(old);
    }
    EXPECT_FALSE(section.CreateDIBSection(0, 2, 32, nullptr));

    // LOGPALETTE has room for one entry only; the second array puts another directly behind it, to
    // match the count of 2 in the header.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } pal{{0x300, 2, {{255, 0, 0, 0}}}, {{0, 255, 0, 0}}};
    CPalette palette;
    EXPECT_TRUE(palette.CreatePalette(&pal.head));
    EXPECT_EQ(palette.GetEntryCount(), 2);
}

TEST(GdiObjectsTest, SelectionIsRestoredAroundDrawing)
{
    MemoryCanvas canvas;
    CDC& dc = canvas.dc;
    // Raw handles are noted before anything is selected, so the later comparisons do not depend on
    // the wrappers.
    HGDIOBJ originalPen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ originalBrush = GetCurrentObject(dc, OBJ_BRUSH);
    {
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CBrush blue(RGB(0, 0, 255));
        CPen* oldPen = dc.SelectObject(&red);
        CBrush* oldBrush = dc.SelectObject(&blue);
        ASSERT_NE(oldPen, nullptr);
        ASSERT_NE(oldBrush, nullptr);
        EXPECT_EQ(oldPen->m_hObject, originalPen);
        EXPECT_EQ(oldBrush->m_hObject, originalBrush);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red.m_hObject);
        dc.Rectangle(2, 2, 10, 10);
        // Rectangle leaves out its right and bottom edges, so this one covers 2 to 9 both ways.
        // Column 2 is the one-pixel outline and (5, 5) lies inside it.
        EXPECT_EQ(dc.GetPixel(2, 5), RGB(255, 0, 0));   // the pen's edge
        EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 255));   // the brush's inside
        // Both old objects must be back before the block ends, since red and blue delete their
        // handles there.
        CPen* back = dc.SelectObject(oldPen);
        EXPECT_EQ(back->m_hObject, red.m_hObject);
        dc.SelectObject(oldBrush);
        // Selecting a null pen returns null and changes nothing: the check after the block still
        // finds the original pen.
        EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), originalPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), originalBrush);
    // The wrapper of a handle selected out never deleted it.
    EXPECT_EQ(GetObjectType(originalPen), static_cast<DWORD>(OBJ_PEN));

    CGdiObject* oldFont = dc.SelectStockObject(ANSI_VAR_FONT);
    ASSERT_NE(oldFont, nullptr);
    // The result is typed as the common base, but the object behind it must be of the class that
    // fits what was replaced, here a font.
    EXPECT_NE(dynamic_cast<CFont*>(oldFont), nullptr);
    dc.SelectObject(oldFont);
}

TEST(GdiObjectsTest, DrawingCalls)
{
    MemoryCanvas canvas;
    CDC& dc = canvas.dc;
    // A colour different from the fill, so the check below can tell whether FillSolidRect left its
    // own colour behind.
    dc.SetBkColor(RGB(1, 2, 3));
    dc.FillSolidRect(0, 0, 4, 4, RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));  // put back

    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(0, 8);
    dc.LineTo(16, 8);
    dc.SelectObject(old);
    EXPECT_EQ(dc.GetPixel(7, 8), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(7, 9), RGB(255, 255, 255));

    dc.Draw3dRect(10, 10, 5, 5, RGB(255, 0, 0), RGB(0, 0, 255));
    // A 5 x 5 frame at 10 covers 10 to 14. The first colour draws the top and left edges, the
    // second the bottom and right ones, so opposite corners show one each.
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(14, 14), RGB(0, 0, 255));

    const CSize extent = dc.GetTextExtent(CString("Wide text"));
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);

    CDC copy;
    ASSERT_TRUE(copy.CreateCompatibleDC(&dc));
    CBitmap target;
    target.CreateCompatibleBitmap(&dc, 16, 16);
    CBitmap* oldTarget = copy.SelectObject(&target);
    EXPECT_TRUE(copy.BitBlt(0, 0, 16, 16, &dc, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.GetPixel(3, 3), RGB(0, 128, 0));
    copy.SelectObject(oldTarget);
}

// Constructing the CPaintDC begins the paint and validates the update region; its destructor ends
// the paint. A WM_PAINT handled without that would keep coming back.
LRESULT CALLBACK PaintWithPaintDC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(CWnd::FromHandle(hWnd));
        dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 0, 255));
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(GdiObjectsTest, WindowContexts)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintWithPaintDC;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GdiObjectsTestWindow";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "gdi", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    InvalidateRect(hWnd, nullptr, TRUE);
    // UpdateWindow calls the window procedure directly, so painting is finished when it returns
    // and the test needs no message loop.
    UpdateWindow(hWnd);
    EXPECT_FALSE(GetUpdateRect(hWnd, nullptr, FALSE));  // the paint context validated it
    CWnd* wnd = CWnd::FromHandle(hWnd);
    {
        // The block makes both contexts release their handles while the window still exists.
        CClientDC client(wnd);
        ASSERT_NE(client.m_hDC, nullptr);
        EXPECT_EQ(WindowFromDC(client), hWnd);
        CWindowDC whole(wnd);
        ASSERT_NE(whole.m_hDC, nullptr);
    }
    CClientDC screen(nullptr);
    EXPECT_GT(screen.GetDeviceCaps(BITSPIXEL), 0);
    DestroyWindow(hWnd);
    // The class can be unregistered only once its last window is gone, hence after DestroyWindow.
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace
