// The centred label lands on the pixels DrawText gives the same text and rectangle: odd and
// even sizes, texts wider or taller than their box, boxes off the origin, and a text DrawText
// still draws itself.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "chartlib/objects/CentredLabel.h"
#include "platform/classlib/tests/MemoryPixels.h"

namespace {

// Draws each combination of font, text and box twice, once with DrawTextA and once with
// DrawCentredLabel, on two bitmaps prepared alike, and requires that no pixel differs. A second
// test checks that a zero or negative length leaves the background as it was. Prepare gives both
// sides the same font, colours and background mode, so a difference can come only from the drawing
// call. kWidth and kHeight size the bitmaps and also bound the pixel loops, so they belong
// together.
constexpr int kWidth = 160;
constexpr int kHeight = 60;

HFONT MakeFont(const char* face, int height)
{
    return ::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

void Prepare(MemoryPixels& pixels, HFONT font)
{
    // AnEmptyTextDrawsNothing counts pixels of exactly this colour, so the two values must change
    // together.
    pixels.Fill(RGB(10, 20, 30));
    ::SelectObject(pixels.Get(), font);
    ::SetBkMode(pixels.Get(), TRANSPARENT);
    ::SetTextColor(pixels.Get(), RGB(250, 240, 5));
}

int Differing(const MemoryPixels& a, const MemoryPixels& b)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

}  // namespace

TEST(CentredLabel, LandsWhereDrawTextPutsTheSameText)
{
    const HFONT fonts[] = {MakeFont("FixedSys", -16), MakeFont("宋体", -13), MakeFont("Arial", 15)};
    const char* texts[] = {"2019", "3456.", "-2.50", "__", "0.00750", "20020630", "1", "12345678901234567890",
                           "演示100", "a\tb"};
    // {10, 7, 11, 30} is one pixel wide, so the texts overflow it; {-7, -3, 30, 14} starts outside
    // the bitmap and {150, 50, 170, 70} runs past its 160 by 60 pixels.
    const RECT boxes[] = {{0, 0, 40, 20},    {3, 5, 42, 24},    {10, 7, 11, 30},  {5, 5, 37, 12},
                          {20, 10, 120, 51}, {-7, -3, 30, 14},  {0, 0, 159, 59},  {33, 2, 64, 17},
                          {1, 1, 2, 2},      {150, 50, 170, 70}};
    for (HFONT font : fonts) {
        ASSERT_NE(font, nullptr);
        for (const char* text : texts) {
            for (const RECT& box : boxes) {
                MemoryPixels expected(kWidth, kHeight);
                Prepare(expected, font);
                // DrawTextA takes a writable rectangle, so it gets a copy and DrawCentredLabel
                // still receives the untouched box.
                RECT copy = box;
                ::DrawTextA(expected.Get(), text, static_cast<int>(std::strlen(text)), &copy,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                MemoryPixels drawn(kWidth, kHeight);
                Prepare(drawn, font);
                DrawCentredLabel(drawn.Get(), text, static_cast<int>(std::strlen(text)), box);
                EXPECT_EQ(Differing(expected, drawn), 0)
                    << text << " in " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
            }
        }
    }
    for (HFONT font : fonts)
        ::DeleteObject(font);
}

TEST(CentredLabel, AnEmptyTextDrawsNothing)
{
    MemoryPixels pixels(kWidth, kHeight);
    const HFONT font = MakeFont("FixedSys", -16);
    Prepare(pixels, font);
    DrawCentredLabel(pixels.Get(), "", 0, RECT{0, 0, 100, 40});
    // A length of -1 must draw nothing here, although DrawText itself takes -1 to mean a
    // null-terminated text.
    DrawCentredLabel(pixels.Get(), "abc", -1, RECT{0, 0, 100, 40});
    EXPECT_EQ(pixels.Count(RECT{0, 0, kWidth, kHeight}, RGB(10, 20, 30)), kWidth * kHeight);
    ::DeleteObject(font);
}
