// Gradients, columns, icons, underlined fonts, packed dates and small texts, checked on the
// pixels of a memory DC where they draw.
#include <gtest/gtest.h>
#include "platform/classlib/tests/MemoryPixels.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include "chartlib/settings/DateHelpers.h"
#include "chartlib/settings/DrawingHelpers.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/StringArray.h"
#include "TestProgramFolder.h"

namespace {

// Not plain black, so black drawn by a gradient or a column still counts as paint.
constexpr COLORREF kBack = RGB(1, 2, 3);

// A memory bitmap filled with kBack.
class Pixels : public MemoryPixels {
public:
    Pixels(int width = 120, int height = 100) : MemoryPixels(width, height) { Fill(kBack); }
    // Pixels other than the background outside rect.
    int PaintedOutside(const RECT& rect) const
    {
        // Right and bottom are exclusive, so an empty rectangle contains no pixel; Painted relies
        // on that to count the whole bitmap.
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += !(x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) && At(x, y) != kBack;
        return n;
    }
    int Painted() const { return PaintedOutside(RECT{0, 0, 0, 0}); }
};

TEST(GradientFill, TenRowsGoFromTheNearColourTowardTheFarOne)
{
    Pixels pixels;
    GetPublicData()->DrawGradientFill(&pixels.dc, 10, 20, 50, 30, 0, 0.0f, RGB(255, 255, 255));
    // Row k is 255 * (10 - k) / 10 with the fraction dropped: k = 1 gives 229.5, so 229, and k = 9
    // gives 25. The far colour, black, is approached but not reached.
    const int expected[] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pixels.At(10, 20 + k), RGB(expected[k], expected[k], expected[k]));
        EXPECT_EQ(pixels.At(49, 20 + k), RGB(expected[k], expected[k], expected[k]));
    }
    EXPECT_EQ(pixels.PaintedOutside(RECT{10, 20, 50, 30}), 0);
}

TEST(GradientFill, ColumnsRunFromTheLeftAndOtherDirectionsPaintNothing)
{
    Pixels pixels;
    // The far colour is a COLORREF value carried in a float: pure blue here.
    GetPublicData()->DrawGradientFill(&pixels.dc, 10, 5, 14, 9, 1, static_cast<float>(RGB(0, 0, 255)),
                                      RGB(200, 0, 0));
    EXPECT_EQ(pixels.At(10, 5), RGB(200, 0, 0));
    // Four columns make steps of a quarter: at x = 11 red is 200 - 50 = 150 and blue is 255 / 4 =
    // 63.75, cut to 63.
    EXPECT_EQ(pixels.At(11, 8), RGB(150, 0, 63));
    EXPECT_EQ(pixels.At(13, 5), RGB(50, 0, 191));
    EXPECT_EQ(pixels.PaintedOutside(RECT{10, 5, 14, 9}), 0);

    Pixels none;
    for (int direction : {2, -1}) {
        GetPublicData()->DrawGradientFill(&none.dc, 10, 5, 40, 30, direction, 0.0f, RGB(255, 0, 0));
    }
    // An empty rectangle and one whose bottom lies above its top paint nothing; the edges are not
    // swapped. The null DC call can only show that it returns.
    GetPublicData()->DrawGradientFill(&none.dc, 10, 5, 10, 5, 0, 0.0f, RGB(255, 0, 0));
    GetPublicData()->DrawGradientFill(&none.dc, 10, 9, 20, 5, 0, 0.0f, RGB(255, 0, 0));
    GetPublicData()->DrawGradientFill(nullptr, 10, 5, 20, 9, 0, 0.0f, RGB(255, 0, 0));
    EXPECT_EQ(none.Painted(), 0);
}

TEST(SteppedGradient, RowsStepAndColumnsSitOnePixelLeft)
{
    Pixels rows;
    FillSteppedGradient(&rows.dc, RECT{20, 10, 30, 14}, RGB(0, 0, 0), RGB(200, 100, 40), FALSE);
    EXPECT_EQ(rows.At(20, 10), RGB(0, 0, 0));
    EXPECT_EQ(rows.At(29, 11), RGB(50, 25, 10));
    EXPECT_EQ(rows.At(25, 13), RGB(150, 75, 30));
    EXPECT_EQ(rows.PaintedOutside(RECT{20, 10, 30, 14}), 0);

    Pixels columns;
    // Left and right are given in reverse, and the ten columns are still painted from the left.
    // They cover x = 19 to 28 instead of 20 to 29, and column 19 + i has the value 100 - 10 * i.
    FillSteppedGradient(&columns.dc, RECT{30, 10, 20, 14}, RGB(100, 100, 100), RGB(0, 0, 0), TRUE);
    EXPECT_EQ(columns.At(19, 12), RGB(100, 100, 100));
    EXPECT_EQ(columns.At(20, 12), RGB(90, 90, 90));
    EXPECT_EQ(columns.At(28, 12), RGB(10, 10, 10));
    EXPECT_EQ(columns.At(29, 12), kBack);
    EXPECT_EQ(columns.PaintedOutside(RECT{19, 10, 29, 14}), 0);

    Pixels empty;
    FillSteppedGradient(&empty.dc, RECT{20, 10, 20, 30}, 0, 0xFFFFFF, TRUE);
    FillSteppedGradient(&empty.dc, RECT{20, 10, 40, 10}, 0, 0xFFFFFF, FALSE);
    // A negative left or top edge makes the call paint nothing, rather than clip to the visible
    // part.
    FillSteppedGradient(&empty.dc, RECT{-5, 10, 40, 20}, 0, 0xFFFFFF, TRUE);
    FillSteppedGradient(&empty.dc, RECT{5, -10, 40, 20}, 0, 0xFFFFFF, FALSE);
    EXPECT_EQ(empty.Painted(), 0);
}

TEST(ThreeDColumn, FortyPixelsWideHasFacesTenDeepInTheDarkerShade)
{
    Pixels pixels;
    const COLORREF colour = RGB(0x3F, 0xCF, 0x8A);
    // The faces use the colour with the low four bits of each channel cleared: 0x3F becomes 0x30,
    // 0xCF becomes 0xC0, 0x8A becomes 0x80.
    const COLORREF shade = RGB(0x30, 0xC0, 0x80);
    // An RGB value is at most 0xFFFFFF and a float holds whole numbers up to 2^24 exactly, so the
    // cast loses nothing.
    GetPublicData()->Draw3DColumn(&pixels.dc, 20, 40, 60, 90, 1, static_cast<float>(colour), 0);
    // Front face: the rectangle, stepped from the colour to black.
    EXPECT_EQ(pixels.At(20, 60), colour);
    EXPECT_EQ(pixels.At(19, 60), kBack);
    EXPECT_NE(pixels.At(59, 60), colour);
    // Top face rows 30..39, side face columns 60..69.
    EXPECT_EQ(pixels.At(45, 30), shade);
    EXPECT_EQ(pixels.At(45, 29), kBack);
    EXPECT_EQ(pixels.At(69, 60), shade);
    EXPECT_EQ(pixels.At(70, 60), kBack);
    EXPECT_EQ(pixels.PaintedOutside(RECT{20, 30, 70, 90}), 0);
}

TEST(ThreeDColumn, NarrowColumnsStayInsideTheRectangleAndOtherModesAreGradients)
{
    for (int width : {0, 1, 3}) {
        SCOPED_TRACE(width);
        Pixels pixels;
        GetPublicData()->Draw3DColumn(&pixels.dc, 20, 40, 20 + width, 60, 1, static_cast<float>(RGB(0, 255, 0)), 0);
        EXPECT_EQ(pixels.PaintedOutside(RECT{20, 40, 20 + width, 60}), 0);
        // With nothing painted outside, this count means the rectangle is filled completely and no
        // depth faces are added: 60 pixels for width 3, none for width 0.
        EXPECT_EQ(pixels.Painted(), width * 20);
    }
    Pixels gradient;
    // In mode 0 the float is the far colour and the last argument the near one, as in
    // DrawGradientFill; in mode 1 the float is the column's own colour.
    GetPublicData()->Draw3DColumn(&gradient.dc, 10, 10, 20, 20, 0, 0.0f, RGB(255, 255, 255));
    EXPECT_EQ(gradient.At(15, 10), RGB(255, 255, 255));
    EXPECT_EQ(gradient.At(15, 19), RGB(25, 25, 25));
}

TEST(ImageListIcon, TheFocusFrameIsDottedInTheInverseOfTheBackground)
{
    if (GetPublicData()->GetColorMember(4) == nullptr)
        GetPublicData()->LoadDefaults();
    ColorItem* background = GetPublicData()->GetColorMember(4);
    ASSERT_NE(background, nullptr);
    // The colour table belongs to the shared public data, so the old value is kept and put back at
    // the end for other tests.
    const COLORREF saved = background->color;
    background->color = RGB(0, 0, 0x40);
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR32, 1, 1));
    CBitmap picture;
    // No bits are passed, so the picture's contents are undefined; the checks look at the frame
    // and outside the icon, not at its 8 x 8 pixels.
    ASSERT_TRUE(picture.CreateBitmap(8, 8, 1, 32, nullptr));
    ASSERT_EQ(list.Add(&picture, CLR_NONE), 0);

    Pixels framed;
    EXPECT_TRUE(DrawImageListIcon(&list, &framed.dc, 0, 40, 40, 2, nullptr));
    // Each channel is 255 minus the background's: 0, 0, 0x40 gives 255, 255, 0xBF.
    const COLORREF ink = RGB(255, 255, 0xBF);
    int onLeft = 0;
    for (int y = 40; y < 53; ++y)
        onLeft += framed.At(39, y) == ink;
    EXPECT_GT(onLeft, 3);
    EXPECT_LT(onLeft, 13);  // dotted, not solid
    int onBottom = 0;
    for (int x = 39; x < 50; ++x)
        onBottom += framed.At(x, 53) == ink;
    EXPECT_GT(onBottom, 2);
    EXPECT_EQ(framed.PaintedOutside(RECT{39, 40, 51, 54}), 0);

    Pixels plain;
    EXPECT_TRUE(DrawImageListIcon(&list, &plain.dc, 0, 40, 40, 0, nullptr));
    EXPECT_EQ(plain.PaintedOutside(RECT{40, 40, 48, 48}), 0);
    EXPECT_FALSE(DrawImageListIcon(nullptr, &plain.dc, 0, 40, 40, 2, nullptr));
    background->color = saved;
}

TEST(UnderlineFont, SystemBecomesAnUnderlinedSongTiTwoPixelsSmaller)
{
    struct Case {
        int height;
        const char* face;
        int expectedHeight;
        const char* expectedFace;
    };
    // The height shrinks by two in magnitude in each case. System, matched without regard to case,
    // and an empty face also flip the sign and become 宋体: 16 gives -14, while Tahoma at 12 gives
    // 10.
    const Case cases[] = {
        {16, "System", -14, "宋体"}, {-16, "system", 14, "宋体"}, {16, "", -14, "宋体"},
        {-12, "Tahoma", -10, "Tahoma"}, {12, "Tahoma", 10, "Tahoma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        CFont source;
        ASSERT_TRUE(source.CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face));
        CFont* underline = GetPublicData()->GetUnderlineFont(&source);
        ASSERT_NE(underline, nullptr);
        // The result is the font held by the shared object, not one for the caller to own; each
        // pass finds other attributes in the same member.
        EXPECT_EQ(underline, GetPublicData()->m_pUnderlineFont);
        LOGFONTA got{};
        ASSERT_TRUE(underline->GetLogFont(&got));
        EXPECT_EQ(got.lfHeight, c.expectedHeight);
        EXPECT_STREQ(got.lfFaceName, c.expectedFace);
        EXPECT_TRUE(got.lfUnderline);
        // The raw handle gives the same.
        CFont* again = GetPublicData()->GetUnderlineFont(static_cast<HFONT>(source.m_hObject));
        ASSERT_NE(again, nullptr);
        LOGFONTA second{};
        again->GetLogFont(&second);
        EXPECT_EQ(second.lfHeight, c.expectedHeight);
    }
    // The casts pick the overload; a bare nullptr would fit both the CFont* and the HFONT version.
    EXPECT_EQ(GetPublicData()->GetUnderlineFont(static_cast<CFont*>(nullptr)), nullptr);
    EXPECT_EQ(GetPublicData()->GetUnderlineFont(static_cast<HFONT>(nullptr)), nullptr);
}

TEST(SolidBrush, EachCallMakesTheBrushAnewInTheColour)
{
    for (COLORREF colour : {RGB(10, 20, 30), RGB(200, 0, 7)}) {
        CBrush* brush = GetPublicData()->GetSolidBrush(colour);
        ASSERT_NE(brush, nullptr);
        LOGBRUSH got{};
        ASSERT_TRUE(brush->GetLogBrush(&got));
        EXPECT_EQ(got.lbColor, colour);
        EXPECT_EQ(got.lbStyle, static_cast<UINT>(BS_SOLID));
    }
}

int64_t LocalMoment(int year, int month, int day, int hour, int minute)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // Minus one lets the C library decide whether summer time applies at that date.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST(PackedDates, MinuteNumbersAreUnsignedAndReadBackToTheSameMoment)
{
    struct Case {
        int year, month, day, hour, minute;
        uint32_t packed;
    };
    // The digits are YYMMDDhhmm with years counted from 1990: 2005 gives 15, so 15 03 04 09 30.
    // From 2012 on the number exceeds the signed limit of 2147483647. The last year is 2032, as
    // 2033 would need 4301010000, above 4294967295.
    const Case cases[] = {
        {2005, 3, 4, 9, 30, 1503040930u},
        {2011, 7, 1, 15, 30, 2107011530u},
        {2012, 1, 2, 9, 31, 2201020931u},
        {2032, 12, 31, 23, 59, 4212312359u},
        {1995, 6, 1, 10, 0, 506011000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(PackDateTimeNumber(c.year, c.month, c.day, c.hour, c.minute), c.packed);
        EXPECT_EQ(DateTimeNumberToTime(c.packed), LocalMoment(c.year, c.month, c.day, c.hour, c.minute));
    }
    EXPECT_EQ(PackDateTimeNumber(0, 1, 1, 0, 0), 0u);
    EXPECT_EQ(PackDateTimeNumber(-5, 1, 1, 0, 0), 0u);
    EXPECT_EQ(PackDateTimeNumber(2033, 1, 1, 0, 0), 0u);  // past what 32 bits hold
}

TEST(PackedDates, DayAndMonthDayFormsAndPartsOutOfRange)
{
    EXPECT_EQ(DateTimeNumberToTime(20110701u), LocalMoment(2011, 7, 1, 0, 0));
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_s(&today, &now);
    // Read as month, day, hour and minute, 07 01 15 30, in the current year.
    EXPECT_EQ(DateTimeNumberToTime(7011530u), LocalMoment(today.tm_year + 1900, 7, 1, 15, 30));
    // In order: month 13, month 0, day 32, hour 24, minute 60, month 13 in a plain date, month 13
    // in the short form, and zero.
    const uint32_t bad[] = {2113011530u, 2100011530u, 2107321530u, 2107012430u, 2107011560u, 20111301u, 13011530u, 0u};
    for (uint32_t number : bad)
        EXPECT_EQ(DateTimeNumberToTime(number), -1) << number;

    const int64_t moment = LocalMoment(2011, 7, 1, 15, 30) + 45;
    // The number is MMDDhhmmss without its leading zero: 07 01 15 30 45.
    EXPECT_EQ(TimeToMonthDayNumber(&moment), 701153045);
    EXPECT_EQ(TimeToMonthDayNumber(nullptr), 0);
}

TEST(SmallTexts, WeekdaysMarksJoinsAndSplits)
{
    // Days count from 1 for Sunday to 7 for Saturday; 0 and 8 lie outside and give an empty text.
    const char* days[] = {"", "日", "一", "二", "三", "四", "五", "六", ""};
    for (int day = 0; day <= 8; ++day)
        EXPECT_EQ(std::string(WeekdayName(day)), days[day]) << day;
    EXPECT_EQ(std::string(WeekdayName(-1)), "");

    CPublicData* data = GetPublicData();
    EXPECT_EQ(data->CycleMarkChar(0), '~');
    EXPECT_EQ(data->CycleMarkChar(4), '`');
    EXPECT_EQ(data->CycleMarkChar(5), '^');
    EXPECT_EQ(data->CycleMarkChar(-1), '^');

    char buffer[8];
    // Filling with x makes a missing terminator visible. The three pieces total 8 characters, so
    // the 8-byte buffer keeps 7 of them and the zero.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(JoinThreeStrings(buffer, 8, "ab", "cd", "efgh"), buffer);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_STREQ(JoinThreeStrings(buffer, 8, "a", nullptr, "b"), "ab");
    EXPECT_EQ(buffer[7], '\0');

    CStringArray parts;
    parts.Add("old");
    // Each character of the second argument is a delimiter, empty pieces are dropped, and the
    // array is emptied first, so old is gone.
    EXPECT_EQ(data->SplitString(",,a,;b,,", ",;", parts), 2);
    EXPECT_EQ(std::string(parts[0]), "a");
    EXPECT_EQ(std::string(parts[1]), "b");
    EXPECT_EQ(data->SplitString("", ",", parts), 0);
    // 0x81 0x40 is one character: its second byte is not the delimiter '@'.
    EXPECT_EQ(data->SplitString("a\x81\x40z@c", "@", parts), 2);
    EXPECT_EQ(std::string(parts[0]), "a\x81\x40z");
}

TEST(BitmapFromFile, LoadsAWholeBitmapFileAndRefusesOthers)
{
    const std::string folder = TestProgramFolder();
    const std::string good = folder + "one.bmp";
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // Two 24-bit pixels take 6 bytes, and a bitmap row is padded to a multiple of 4, so 2 rows of
    // 8 bytes make 16.
    const uint8_t rows[16] = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + sizeof rows;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(reinterpret_cast<const char*>(rows), sizeof rows);
    WriteTextFile(good, bytes);
    // Only the two signature bytes change, so the refusal rests on the signature alone.
    WriteTextFile(folder + "not.bmp", "XX" + bytes.substr(2));
    CBitmap loaded;
    EXPECT_EQ(LoadBitmapFromFile(&loaded, good.c_str(), nullptr), 1);
    EXPECT_EQ(loaded.GetSize().cx, 2);
    CBitmap other;
    EXPECT_EQ(LoadBitmapFromFile(&other, (folder + "not.bmp").c_str(), nullptr), 0);
    EXPECT_EQ(LoadBitmapFromFile(&other, (folder + "missing.bmp").c_str(), nullptr), 0);
}

}  // namespace
