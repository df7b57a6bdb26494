// The test road itself: code page 936, an X display, and a CJK font behind the names the
// program asks for.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>

namespace {

// The pixels of one string drawn with the named font into a memory DC.
std::vector<COLORREF> DrawText(const char* face, const char* text)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 64, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HFONT font = CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT r{0, 0, 64, 32};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutA(dc, 0, 0, text, lstrlenA(text));
    std::vector<COLORREF> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            px.push_back(GetPixel(dc, x, y));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(dc);
    return px;
}

} // namespace

TEST(TestRoad, AnsiCodePageIsGbk)
{
    EXPECT_EQ(GetACP(), 936u);
}

TEST(TestRoad, ChineseTextRoundTripsThroughAControl)
{
    HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(top, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "行情报价", WS_CHILD | WS_VISIBLE, 0, 0, 180, 24,
                                top, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    char buf[32] = {};
    GetWindowTextA(edit, buf, sizeof buf);
    // The four characters as GBK bytes.
    EXPECT_STREQ(buf, "\xD0\xD0\xC7\xE9\xB1\xA8\xBC\xDB");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 8);
    DestroyWindow(top);
}

TEST(TestRoad, NamedChineseFontsDrawRealGlyphs)
{
    // Two different characters give two different pictures only when a CJK font stands
    // behind the name; missing glyphs would all be the same box.
    for (const char* face : {"宋体", "SimSun", "黑体", "楷体_GB2312", "MS Shell Dlg"}) {
        auto a = DrawText(face, "行");
        auto b = DrawText(face, "情");
        EXPECT_NE(a, b) << face;
        int ink = 0;
        for (COLORREF c : a)
            ink += c != RGB(255, 255, 255);
        EXPECT_GT(ink, 20) << face;
    }
}
