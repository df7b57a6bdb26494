// The login page's picture button in a dialog under the virtual display: its two pictures
// from files of a Setting folder, hover and leave, and nothing drawn while pressed or
// disabled or for a picture whose file is no bitmap.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "commlib/MyBitmapButton.h"
#include "platform/classlib/Dialog.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "../../platform/classlib/tests/PumpUntil.h"

namespace {

// A 24-bit bitmap file of one colour.
std::string SolidBitmapFile(int width, int height, COLORREF colour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: width 16 gives 48 with no padding, width 10
    // would give 30 rounded up to 32.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int pixels = rowBytes * height;
    // 54 is the 14-byte file header plus the 40-byte info header. Fields not set below stay zero,
    // which for the compression field means plain RGB.
    std::string file(54 + pixels, '\0');
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i)); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    // One plane and 24 bits per pixel. Both are 16-bit fields whose high byte stays zero.
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red. A positive height means the bottom row comes
            // first, which does not matter with a single colour.
            const size_t at = 54 + static_cast<size_t>(y) * rowBytes + x * 3;
            file[at] = static_cast<char>(GetBValue(colour));
            file[at + 1] = static_cast<char>(GetGValue(colour));
            file[at + 2] = static_cast<char>(GetRValue(colour));
        }
    return file;
}

// A 32 by 32 memory surface filled with one colour, owning its device context and bitmap. The
// destructor selects the old bitmap back first, because a bitmap still selected into a context
// cannot be deleted.
struct Canvas
{
    explicit Canvas(COLORREF fill)
    {
        HDC screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        // The negative height makes the rows run from the top down.
        info.bmiHeader = {sizeof info.bmiHeader, 32, -32, 1, 32, BI_RGB};
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ::ReleaseDC(nullptr, screen);
        old = ::SelectObject(dc, bitmap);
        RECT all = {0, 0, 32, 32};
        HBRUSH brush = ::CreateSolidBrush(fill);
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
    }
    ~Canvas()
    {
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Three different colours, so one pixel tells which picture was drawn, or that none was.
constexpr COLORREF kFill = RGB(9, 9, 9), kHover = RGB(220, 20, 20), kNormal = RGB(20, 20, 220);

// Calls DrawItem directly on a fresh canvas, without waiting for a paint message. The pixel at (3,
// 3) lies inside the 20 by 12 item and inside the 16 by 10 pictures, so kFill as the answer means
// nothing was drawn there.
COLORREF Drawn(CMyBitmapButton& button, UINT state)
{
    Canvas canvas(kFill);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.itemState = state;
    item.hwndItem = button.GetSafeHwnd();
    item.hDC = canvas.dc;
    item.rcItem = {0, 0, 20, 12};
    button.DrawItem(&item);
    return ::GetPixel(canvas.dc, 3, 3);
}

TEST(MyBitmapButton, NormalAtRestHoverUnderTheMouseNothingWhilePressedOrDisabled)
{
    MarketTempFolder folder;
    CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
    // The path handed to LoadBitmaps names the hover picture; the normal one is looked for under
    // the same path with a further ".bmp", here "first.bmp.bmp".
    const std::string path = folder.File("Setting\\first.bmp");
    MarketTempFolder::WriteBytes(path, SolidBitmapFile(16, 10, kHover));
    MarketTempFolder::WriteBytes(path + ".bmp", SolidBitmapFile(16, 10, kNormal));

    CDialog dialog(130);
    ASSERT_TRUE(dialog.Create(130));
    dialog.ShowWindow(SW_SHOW);
    CMyBitmapButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDCANCEL, &dialog));
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(button.LoadBitmaps(path.c_str()), 0);

    EXPECT_EQ(Drawn(button, 0), kNormal);
    ::PostMessageA(button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    // The mouse message is posted, so it takes effect only once the queue is pumped.
    ASSERT_TRUE(PumpUntil([&] { return button.IsHover(); }, 10000));
    EXPECT_EQ(::GetCapture(), button.GetSafeHwnd()) << "the mouse is held inside";
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(NULL, IDC_HAND));
    EXPECT_EQ(Drawn(button, ODS_FOCUS), kHover);
    EXPECT_EQ(Drawn(button, ODS_SELECTED), kFill) << "pressed: nothing drawn";
    EXPECT_EQ(Drawn(button, ODS_DISABLED), kFill) << "disabled: nothing drawn";
    ::PostMessageA(button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
    // The point (-50, -50) is outside the button, which must then give up the capture. The test
    // posts the leave message itself and waits for the hover state to end.
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() != button.GetSafeHwnd(); }, 10000)) << "released outside";
    ::PostMessageA(button.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !button.IsHover(); }, 10000));
    EXPECT_EQ(Drawn(button, 0), kNormal);

    // A file of random bytes leaves its picture empty: nothing is drawn for it.
    std::mt19937 random(174);
    // The fixed seed gives the same 600 bytes on every run.
    std::string noise(600, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    MarketTempFolder::WriteBytes(path + ".bmp", noise);
    CMyBitmapButton second;
    // Uses the other dialog button, since the first object is still attached to IDCANCEL.
    ASSERT_TRUE(second.SubclassDlgItem(IDOK, &dialog));
    second.LoadBitmaps(path.c_str());
    // One unreadable file must not cost the other picture: the hover image still loads.
    EXPECT_EQ(second.m_normalImage.GetSafeHandle(), nullptr);
    EXPECT_NE(second.m_hoverImage.GetSafeHandle(), nullptr);
    EXPECT_EQ(Drawn(second, 0), kFill);
    // The objects let go of their windows before the dialog destroys them.
    button.UnsubclassWindow();
    second.UnsubclassWindow();
    dialog.DestroyWindow();
}

} // namespace
