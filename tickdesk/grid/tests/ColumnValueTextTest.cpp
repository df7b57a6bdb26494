// A formatted value drawn as one cell line: its colour by the sign character and the column,
// the sign itself left out, nothing for a column the dictionary does not know.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "GridTestFolder.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/ColumnValueText.h"

namespace {

class ColumnValueTextTest : public GridTestFolder {
protected:
    // The pixels of a 100 x 20 surface after the drawing.
    template <class F>
    std::vector<COLORREF> Pixels(F&& draw)
    {
        HDC screen = ::GetDC(NULL);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 100, 20);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const RECT all = {0, 0, 100, 20};
        ::SetBkColor(dc, RGB(0, 0, 0));
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 255, 255));
        draw(dc);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(::GetPixel(dc, x, y));
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(NULL, screen);
        return pixels;
    }
    static COLORREF Setting(int16_t id) { return GetPublicData()->GetColorMember(id)->color; }
};

TEST_F(ColumnValueTextTest, SignColoursAndIsLeftOut)
{
    BuildColumnDictionary();
    ASSERT_TRUE(IsColumnDefined(10049));
    const COLORREF rising = Setting(9), falling = Setting(10);
    ASSERT_NE(rising, falling);
    struct Case {
        const char* text;
        const char* shown;
        COLORREF colour;
        int alignment;
    } cases[] = {
        {"+1.05", "1.05", rising, kColumnTextRight},
        {"-0.02", "0.02", falling, kColumnTextLeft},
        {" 9.99", "9.99", RGB(255, 255, 255), kColumnTextRight},
        {"股票", "股票", RGB(255, 255, 255), kColumnTextLeft},
    };
    const RECT cell = {0, 0, 100, 20};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnValueColour(c.text, 10049, RGB(255, 255, 255)), c.colour) << c.text;
        const auto drawn = Pixels([&](HDC dc) { DrawColumnValueText(dc, c.text, 10049, cell, c.alignment); });
        const auto plain = Pixels([&](HDC dc) {
            ::SetTextColor(dc, c.colour);
            RECT r = cell;
            ::DrawTextA(dc, c.shown, static_cast<int>(std::strlen(c.shown)), &r,
                        (c.alignment == kColumnTextRight ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        });
        EXPECT_EQ(drawn, plain) << c.text;
        EXPECT_NE(drawn, Pixels([](HDC) {})) << c.text;
    }
    // An id the dictionary does not know draws nothing.
    EXPECT_EQ(Pixels([&](HDC dc) { DrawColumnValueText(dc, "+1.05", 4242, cell, kColumnTextLeft); }), Pixels([](HDC) {}));
    // A column with its own colour keeps it whatever the sign.
    GetColProperty(10049)->colourId = 11;
    EXPECT_EQ(ColumnValueColour("+1.05", 10049, 0), Setting(11));
    GetColProperty(10049)->colourId = -1;
}

}  // namespace
