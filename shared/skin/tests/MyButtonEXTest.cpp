// The flat owner-drawn button: what each drawing action paints, the capture while the
// pointer is inside.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/FrameWnd.h"
#include "shared/skin/MyButtonEX.h"

namespace {

// Attaches CMyButtonEX to a real push button, lets it draw into a memory bitmap of the button's
// size and reads single pixels back. Draw first floods the bitmap with a background colour, so a
// pixel that still shows it was left unpainted. Colours and the transparent setting stay in the
// button between calls, so the steps of a test build on each other. The capture test sends mouse
// messages to the window instead.
class MyButtonEXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
        ASSERT_NE(parent, nullptr);
        const HWND plain = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                                             parent, NULL, NULL, NULL);
        ASSERT_TRUE(button.SubclassWindow(plain));
        screen = ::GetDC(NULL);
        dc = ::CreateCompatibleDC(screen);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
        // made from it would lose the colours.
        bitmap = ::CreateCompatibleBitmap(screen, 80, 30);
        // The former bitmap is kept so that TearDown can select it again; a bitmap still selected
        // into a DC cannot be deleted.
        old = ::SelectObject(dc, bitmap);
    }
    void TearDown() override
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(NULL, screen);
        button.DestroyWindow();
        ::DestroyWindow(parent);
    }
    void Draw(UINT action, UINT state, COLORREF background)
    {
        RECT all{0, 0, 80, 30};
        const HBRUSH brush = ::CreateSolidBrush(background);
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_BUTTON;
        draw.itemAction = action;
        draw.itemState = state;
        draw.hwndItem = button.m_hWnd;
        draw.hDC = dc;
        draw.rcItem = all;
        button.DrawItem(&draw);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }

    HWND parent = NULL;
    CMyButtonEX button;
    HDC screen = NULL, dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
};

TEST_F(MyButtonEXTest, FillFrameTransparentAndSelectionChange)
{
    // SetUp created the window as BS_PUSHBUTTON, so the owner-draw type in the low four bits comes
    // from the subclassing.
    EXPECT_EQ(button.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
    // Defaults: black fill, red frame.
    Draw(ODA_DRAWENTIRE, 0, 0x00FF00);
    // A COLORREF holds red in its lowest byte, so 0x0000FF is red. The two corners show that the
    // frame reaches the first and the last pixel.
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    EXPECT_EQ(At(79, 29), 0x0000FFu);
    EXPECT_EQ(At(3, 3), 0x000000u);
    button.SetFillColor(0x102030);
    button.SetFrameColor(0x405060);
    Draw(ODA_DRAWENTIRE, 0, 0x00FF00);
    EXPECT_EQ(At(0, 15), 0x405060u);
    EXPECT_EQ(At(3, 3), 0x102030u);
    // A change of selection fills dark grey inside the frame.
    Draw(ODA_SELECT, 0, 0x00FF00);
    EXPECT_EQ(At(3, 3), CMyButtonEX::kSelectionFill);
    EXPECT_EQ(At(0, 0), 0x405060u);
    // Selected: only the text; nothing is filled.
    Draw(ODA_SELECT, ODS_SELECTED, 0x00FF00);
    EXPECT_EQ(At(3, 3), 0x00FF00u);
    // Transparent: nothing is filled or framed.
    button.SetTransparent(1);
    Draw(ODA_DRAWENTIRE, 0, 0x00FF00);
    EXPECT_EQ(At(0, 0), 0x00FF00u);
    EXPECT_EQ(At(3, 3), 0x00FF00u);
    button.SetTransparent(2);  // only 1 means transparent
    Draw(ODA_DRAWENTIRE, 0, 0x00FF00);
    EXPECT_EQ(At(3, 3), 0x102030u);
}

TEST_F(MyButtonEXTest, TheTextInItsColourCentred)
{
    ::SetWindowTextA(button.m_hWnd, "II");
    button.SetTextColor(0x00FFFF);
    Draw(ODA_DRAWENTIRE, 0, 0x00FF00);
    int text = 0, left = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (At(x, y) == 0x00FFFFu) {
                ++text;
                // Counts text pixels outside columns 25 to 55, on either side, despite the name.
                left += x < 25 || x > 55 ? 1 : 0;
            }
    EXPECT_GT(text, 4);
    EXPECT_EQ(left, 0);  // centred
}

TEST_F(MyButtonEXTest, CapturesWhileInsideAndReleasesOutside)
{
    ::SendMessageA(button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCapture(), button.m_hWnd);
    ::SendMessageA(button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(500, 5));
    // 500 lies beyond the 80 pixel width. The message is sent straight to the button, so it
    // arrives although the point is outside.
    EXPECT_NE(::GetCapture(), button.m_hWnd);
    // The erase message erases nothing and is answered TRUE.
    EXPECT_EQ(::SendMessageA(button.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
}

}  // namespace
