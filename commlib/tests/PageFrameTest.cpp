// The settings sheet's page frame: its strip and message areas on the classic and the themed
// path (a fake visual-styles table, since Wine runs without styles), the caption's text
// position beside an icon, and the gradient's columns.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <vector>

#include "commlib/PageFrameWnd.h"
#include "commlib/ThemeApiBinding.h"
#include "platform/classlib/DC.h"

namespace {

struct FakeTheme
{
    BOOL active = TRUE;
    bool opens = true;
    int opened = 0, closed = 0;
    std::vector<int> drawnParts;
};
FakeTheme* g_theme = nullptr;

const ThemeApi kFakeApi = {
    [] { return g_theme->active; },
    [](HWND, LPCWSTR cls) -> HANDLE {
        if (!g_theme->opens || lstrcmpW(cls, L"Tab") != 0)
            return nullptr;
        ++g_theme->opened;
        return reinterpret_cast<HANDLE>(1);
    },
    [](HANDLE) -> HRESULT {
        ++g_theme->closed;
        return S_OK;
    },
    [](HANDLE, HDC, int part, int, const RECT* bounds, RECT* content) -> HRESULT {
        *content = *bounds;
        if (part == 9)
            ::SetRect(content, bounds->left + 2, bounds->top + 3, bounds->right - 2, bounds->bottom - 2);
        return S_OK;
    },
    [](HANDLE, HDC, int part, int state, const RECT*, const RECT*) -> HRESULT {
        g_theme->drawnParts.push_back(part * 100 + state);
        return S_OK;
    },
};

class PageFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_theme = &theme;
        CreateThemeBinding();
        GetThemeBinding()->SetApiForTest(&kFakeApi);
    }
    void TearDown() override
    {
        ReleaseThemeBinding();
        g_theme = nullptr;
    }
    FakeTheme theme;
};

// A 32-bit memory DC whose pixels read back exactly.
struct MemoryDC
{
    MemoryDC(int width, int height, COLORREF fill)
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB};
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc.Attach(::CreateCompatibleDC(nullptr));
        old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        RECT all = {0, 0, width, height};
        dc.FillSolidRect(&all, fill);
    }
    ~MemoryDC()
    {
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteDC(dc.Detach());
        ::DeleteObject(bitmap);
    }
    // The first column holding a pixel of the colour, or -1.
    int FirstColumnOf(COLORREF colour, int width, int height) const
    {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (dc.GetPixel(x, y) == colour)
                    return x;
        return -1;
    }
    CDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

HICON SolidIcon(int size, COLORREF colour)
{
    MemoryDC picture(size, size, colour);
    ::SelectObject(picture.dc.GetSafeHdc(), picture.old);
    std::vector<BYTE> maskBits(static_cast<size_t>(size) * size / 8, 0);  // all opaque
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO info = {TRUE, 0, 0, mask, picture.bitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    picture.old = ::SelectObject(picture.dc.GetSafeHdc(), picture.bitmap);
    return icon;
}

TEST_F(PageFrameTest, StripAndMessageAreasOnBothPaths)
{
    CPageFrameWnd frame;
    ASSERT_TRUE(frame.CreateFrame(WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    char text[32] = {};
    ::GetWindowTextA(frame.GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "Page Frame");
    EXPECT_EQ(::GetClassLongA(frame.GetSafeHwnd(), GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), UINT(CS_HREDRAW | CS_VREDRAW));
    CRect client;
    frame.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 200, 100));
    frame.SetStripHeight(20);

    struct Row {
        const char* name;
        BOOL active;
        bool opens;
        bool caption;
        CRect strip, message;
    };
    const Row rows[] = {
        {"classic, caption", FALSE, true, true, {0, 0, 200, 20}, {0, 21, 200, 100}},
        {"classic, no caption", FALSE, true, false, {0, 0, 200, 0}, {0, 0, 200, 100}},
        {"themed, caption", TRUE, true, true, {2, 3, 198, 20}, {2, 21, 198, 98}},
        {"themed, no caption", TRUE, true, false, {2, 3, 198, 3}, {2, 3, 198, 98}},
        {"themed, unopened", TRUE, false, true, {0, 0, 200, 100}, {0, 0, 200, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        theme.active = row.active;
        theme.opens = row.opens;
        frame.ShowCaptionStrip(row.caption);
        EXPECT_EQ(frame.GetStripRect(), row.strip);
        EXPECT_EQ(frame.GetMessageRect(), row.message);
        EXPECT_EQ(theme.opened, theme.closed) << "every opened theme is closed";
    }

    // Erasing: the tab pane's background when themed, answered TRUE even when unopened.
    MemoryDC target(200, 100, RGB(1, 2, 3));
    theme.active = TRUE;
    theme.opens = true;
    theme.drawnParts.clear();  // the window's own first erase
    EXPECT_EQ(::SendMessageA(frame.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.dc.GetSafeHdc()), 0), 1);
    EXPECT_EQ(theme.drawnParts, std::vector<int>{900});
    theme.opens = false;
    EXPECT_EQ(::SendMessageA(frame.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.dc.GetSafeHdc()), 0), 1);
    EXPECT_EQ(theme.drawnParts.size(), 1u);
    theme.active = FALSE;
    ::SendMessageA(frame.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.dc.GetSafeHdc()), 0);
    EXPECT_EQ(target.dc.GetPixel(50, 50), ::GetSysColor(COLOR_BTNFACE)) << "classic erasing uses the class brush";
    EXPECT_EQ(theme.drawnParts.size(), 1u);
}

TEST_F(PageFrameTest, CaptionTextStartsBesideTheIcon)
{
    theme.active = FALSE;
    const COLORREF textColour = ::GetSysColor(COLOR_CAPTIONTEXT);
    const COLORREF back = textColour == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const CRect strip(0, 0, 200, 20);
    const char* caption = "IIII";

    // Where the font's first ink falls for text drawn at x = 2.
    MemoryDC reference(200, 20, back);
    {
        HDC hdc = reference.dc.GetSafeHdc();
        ::SelectObject(hdc, ::GetStockObject(SYSTEM_FIXED_FONT));
        ::SetTextColor(hdc, textColour);
        ::SetBkMode(hdc, TRANSPARENT);
        RECT r = {2, 0, 200, 20};
        ::DrawTextA(hdc, caption, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    const int ink = reference.FirstColumnOf(textColour, 200, 20);
    ASSERT_GE(ink, 2);

    CPageFrameWnd frame;
    {
        MemoryDC plain(200, 20, back);
        frame.SetCaptionContent(caption, nullptr);
        frame.PaintStrip(&plain.dc, strip, caption, nullptr);
        EXPECT_EQ(plain.FirstColumnOf(textColour, 200, 20), ink);
        EXPECT_EQ(plain.dc.GetPixel(0, 5), ::GetSysColor(COLOR_INACTIVECAPTION)) << "the gradient starts left";
        const int oldMode = ::GetBkMode(plain.dc.GetSafeHdc());
        EXPECT_EQ(::GetTextColor(plain.dc.GetSafeHdc()), RGB(0, 0, 0)) << "text colour restored";
        EXPECT_EQ(oldMode, OPAQUE);
    }
    HICON icon = SolidIcon(16, RGB(200, 0, 0));
    ASSERT_NE(icon, nullptr);
    frame.SetCaptionContent(caption, icon);
    EXPECT_EQ(frame.GetCaptionIcons().GetImageCount(), 1);
    MemoryDC withIcon(200, 20, back);
    frame.PaintStrip(&withIcon.dc, strip, caption, icon);
    EXPECT_EQ(withIcon.FirstColumnOf(textColour, 200, 20), ink + 19);
    EXPECT_EQ(withIcon.dc.GetPixel(3, 2), RGB(200, 0, 0)) << "icon at x = 3, centred";
    EXPECT_EQ(withIcon.dc.GetPixel(3, 1), withIcon.dc.GetPixel(2, 1)) << "nothing of the icon above its place";
    frame.SetCaptionContent(caption, nullptr);
    EXPECT_EQ(frame.GetCaptionIcons().GetImageCount(), 0);
    ::DestroyIcon(icon);
}

TEST_F(PageFrameTest, GradientColumnsAccumulateTheStep)
{
    const COLORREF fill = RGB(255, 0, 255);
    const COLORREF left = RGB(10, 200, 31), right = RGB(250, 3, 77);
    MemoryDC mem(120, 10, fill);
    CPageFrameWnd::FillGradientColumns(&mem.dc, CRect(0, 0, 100, 5), left, right);
    EXPECT_EQ(mem.dc.GetPixel(0, 0), left);
    double r = 10, g = 200, b = 31;
    const double sr = (250.0 - 10) / 100, sg = (3.0 - 200) / 100, sb = (77.0 - 31) / 100;
    for (int x = 0; x <= 100; ++x) {
        const COLORREF expected = RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
        ASSERT_EQ(mem.dc.GetPixel(x, 0), expected) << "column " << x;
        ASSERT_EQ(mem.dc.GetPixel(x, 4), expected) << "column " << x;
        r += sr, g += sg, b += sb;
    }
    EXPECT_EQ(mem.dc.GetPixel(101, 0), fill) << "101 columns, no more";
    EXPECT_EQ(mem.dc.GetPixel(50, 5), fill) << "bottom edge exclusive";

    MemoryDC untouched(120, 10, fill);
    CPageFrameWnd::FillGradientColumns(&untouched.dc, CRect(60, 0, 40, 5), left, right);
    EXPECT_EQ(untouched.FirstColumnOf(left, 120, 10), -1);
    EXPECT_EQ(untouched.FirstColumnOf(right, 120, 10), -1);
}

} // namespace
