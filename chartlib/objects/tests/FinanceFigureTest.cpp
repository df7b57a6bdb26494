// The finance bar chart: items from report rows, the unit rule, the labels, the tip texts and
// what the bars look like in a memory bitmap.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "chartlib/objects/ZqGraphicFinanceFigure.h"
#include "platform/classlib/Wnd.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "shared/market/StockEntry.h"
#include "ChartTestHost.h"

namespace {

// The bound keeps strncpy off the last byte of the unit array; shorter texts are padded with
// zeros.
FinanceUnitDescriptor Unit(int32_t divisor, const char* text)
{
    FinanceUnitDescriptor unit;
    unit.divisor = divisor;
    std::strncpy(unit.unit, text, sizeof(unit.unit) - 1);
    return unit;
}

// Rows of two columns; the item column is 1.
std::vector<FinanceReportRow> Rows(const std::vector<std::pair<int32_t, float>>& dated)
{
    // Column 0 holds 7 in each row as a decoy: an item that reads the wrong column shows 7 instead
    // of the value passed in.
    std::vector<FinanceReportRow> rows;
    for (const auto& [date, value] : dated)
        rows.push_back(FinanceReportRow{date, {7.0f, value}});
    return rows;
}

// SetItems gets pointers into the caller's rows. Several callers pass a temporary that dies when
// this call ends, so what the figure keeps must not depend on the rows. The column goes in first
// because it decides which value of a row becomes the item.
void Fill(CZqGraphicFinanceFigure& figure, const std::vector<FinanceReportRow>& rows, int column = 1)
{
    std::vector<const FinanceReportRow*> pointers;
    for (const auto& row : rows)
        pointers.push_back(&row);
    figure.SetColumn(column);
    figure.SetItems(pointers);
}

// Antialiasing is off so that glyph pixels have the exact text colour; blended edges would not
// match the colours the drawing tests count. The caller owns the handle and must delete it.
HFONT SharpFont()
{
    return ::CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
}

}  // namespace

TEST(FinanceFigure, DefaultsAndName)
{
    CZqGraphicFinanceFigure figure;
    EXPECT_STREQ("[财务图示]", figure.GetName());
    EXPECT_EQ(10000, figure.valueDivisor);
    EXPECT_EQ(2, figure.valueDecimals);
    EXPECT_STREQ("万", figure.unitText);
    EXPECT_EQ(-1, figure.column);
    EXPECT_EQ(0x00C081u, figure.titleTextColour);
    LOGFONTA font{};
    ASSERT_NE(0, figure.textFont.GetLogFont(&font));
    EXPECT_STREQ("FixedSys", font.lfFaceName);
    // The lookup finds the class only if it is registered under exactly this name. CreateObject
    // returns a new object, which the unique_ptr deletes, and the cast proves its type.
    CRuntimeClass* made = CRuntimeClass::FromName("CZqGraphicFinanceFigure");
    ASSERT_NE(nullptr, made);
    std::unique_ptr<CObject> created(made->CreateObject());
    EXPECT_NE(nullptr, dynamic_cast<CZqGraphicFinanceFigure*>(created.get()));
}

TEST(FinanceFigure, ItemsTakeTheColumnOnlyFromRowsThatHaveIt)
{
    CZqGraphicFinanceFigure figure;
    auto rows = Rows({{20061231, 5.0f}, {20060630, -2.5f}});
    rows.push_back(FinanceReportRow{20051231, {1.0f}});  // lacks column 1
    Fill(figure, rows);
    ASSERT_EQ(2, figure.GetItemCount());
    EXPECT_EQ(20061231, figure.GetItem(0)->date);
    EXPECT_EQ(-2.5, figure.GetItem(1)->value);
    EXPECT_EQ(0x00C000u, figure.GetItem(0)->barColour);
    EXPECT_EQ(15555, figure.GetItem(0)->words[0]);
    // One index below, one just past and one far past the two values of a row. The first pass also
    // shows that SetItems drops the two items left from before even when no row fits.
    for (int column : {-1, 2, 1000}) {
        Fill(figure, rows, column);
        EXPECT_EQ(0, figure.GetItemCount()) << column;
    }
    // Rows end at the first null one.
    std::vector<const FinanceReportRow*> pointers{&rows[0], nullptr, &rows[1]};
    figure.SetColumn(1);
    // A good row stands behind the null, so a count of 1 and not 2 shows that null ends the walk
    // rather than being skipped.
    figure.SetItems(pointers);
    EXPECT_EQ(1, figure.GetItemCount());
}

TEST(FinanceFigure, BarColoursOfOneOrAll)
{
    CZqGraphicFinanceFigure figure;
    Fill(figure, Rows({{20061231, 5.0f}, {20071231, 6.0f}}));
    // A colour of -1 takes the first colour: barColour2 becomes 0x112233, while the third colour
    // is given and kept.
    EXPECT_EQ(1, figure.SetBarColours(1, 0x112233, static_cast<COLORREF>(-1), 0x445566, FALSE));
    EXPECT_EQ(0x112233u, figure.GetItem(1)->barColour2);
    EXPECT_EQ(0x445566u, figure.GetItem(1)->barColour3);
    EXPECT_EQ(0x00C000u, figure.GetItem(0)->barColour);
    // Index -1 addresses every item, and both missing colours fall back on 0x0000FF. The result is
    // 1 for success, not the number of items changed, which is two here.
    EXPECT_EQ(1, figure.SetBarColours(-1, 0x0000FF, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), FALSE));
    EXPECT_EQ(0x0000FFu, figure.GetItem(0)->barColour3);
    EXPECT_EQ(0, figure.SetBarColours(2, 0, 0, 0, FALSE));
    EXPECT_EQ(0, figure.SetBarColours(-2, 0, 0, 0, FALSE));
}

TEST(FinanceFigure, UnitRule)
{
    struct Case {
        int32_t divisor;
        const char* text;
        float smallest;
        int chosen;
        const char* unit;
    };
    // In the first case 250000 thousand yuan are 2.5 亿元, so the raw value is divided by 100000.
    // Likewise 20000 万股 over 10000 gives 2 亿股. With 元 and % the divisor comes back as given,
    // except that 0 is raised to 1 so that nothing is divided by zero.
    const Case cases[] = {
        {1000, "千元", 250000.0f, 100000, "亿元"}, {1000, "千元", 5000.0f, 1000, "百万元"},
        {1000, "千元", 500.0f, 1000, "千元"},      {10000, "万股", 20000.0f, 10000, "亿股"},
        {10000, "万股", 500.0f, 100, "百万股"},    {10000, "万股", 50.0f, 10000, "万股"},
        {1, "元", 5.0e6f, 1, "元"},                {100, "%", 5.0e6f, 100, "%"},
        {0, "%", 5.0f, 1, "%"},
    };
    for (const Case& c : cases) {
        CZqGraphicFinanceFigure figure;
        // A zero does not count as the smallest value.
        Fill(figure, Rows({{20061231, 0.0f}, {20071231, c.smallest}, {20081231, c.smallest * 4}}));
        figure.SetUnitDescriptor(Unit(c.divisor, c.text));
        EXPECT_EQ(c.chosen, figure.ChooseUnit()) << c.text << " " << c.smallest;
        EXPECT_STREQ(c.unit, figure.unitText) << c.text << " " << c.smallest;
    }
}

TEST(FinanceFigure, ThousandsOfYuanAboveHundredMillionTitleAndLabels)
{
    CZqGraphicFinanceFigure figure;
    // The suffix in the title depends on the smallest value, 250000, so the items and the
    // descriptor are in place before SetTitle puts the text together.
    Fill(figure, Rows({{20061231, 250000.0f}, {20071231, 1250000.0f}}));
    figure.SetUnitDescriptor(Unit(1000, "千元"));
    figure.SetTitle("主营收入");
    EXPECT_STREQ("主营收入(亿元)", figure.title);
    EXPECT_STREQ("2.50", figure.FormatValue(250000.0, figure.ChooseUnit()));
    EXPECT_STREQ("12.50", figure.FormatValue(1250000.0, figure.ChooseUnit()));
    figure.SetTitle("");
    EXPECT_STREQ("", figure.title);
}

TEST(FinanceFigure, ValueAndDateTexts)
{
    CZqGraphicFinanceFigure figure;
    EXPECT_STREQ("__", figure.FormatValue(0.0, 10000));
    EXPECT_STREQ("__", figure.FormatValue(std::numeric_limits<double>::quiet_NaN(), 10000));
    EXPECT_STREQ("__", figure.FormatValue(std::numeric_limits<double>::infinity(), 10000));
    EXPECT_STREQ("-5.00", figure.FormatValue(-50000.0, 10000));
    // The quotient is 0.5, and here the text has five places instead of the two in valueDecimals;
    // with two, small values would lose digits.
    EXPECT_STREQ("0.50000", figure.FormatValue(5000.0, 10000));
    EXPECT_STREQ("1.00", figure.FormatValue(1.0, 0));  // a divisor below 1 is 1
    figure.valueDecimals = 0;
    // -129999 / 10000 is -12.9999, which is cut towards zero and not rounded to -13.
    EXPECT_STREQ("-12", figure.FormatValue(-129999.0, 10000));
    // Dates from 1 July on show the year alone, earlier ones the full date; 20060630 and 20060701
    // below lie on either side of that border.
    EXPECT_STREQ("2006", CZqGraphicFinanceFigure::DateLabel(20061231));
    EXPECT_STREQ("2006", CZqGraphicFinanceFigure::DateLabel(20060930));
    EXPECT_STREQ("20060630", CZqGraphicFinanceFigure::DateLabel(20060630));
    EXPECT_STREQ("2006", CZqGraphicFinanceFigure::DateLabel(20060701));
    EXPECT_STREQ("20060331", CZqGraphicFinanceFigure::DateLabel(20060331));
}

TEST(FinanceFigure, HitColumnAndTips)
{
    CZqGraphicFinanceFigure figure;
    const CRect rect(10, 10, 410, 210);
    ASSERT_EQ(1, figure.SetBounds(&rect, nullptr));
    Fill(figure, Rows({{20061231, 250000.0f}, {20070630, 500000.0f}}));
    figure.SetUnitDescriptor(Unit(1000, "千元"));
    figure.SetTitle("主营收入");
    CString tip;
    EXPECT_EQ(-2, figure.HitColumn(CPoint(5, 50)));
    EXPECT_EQ(0, figure.GetTipText(tip, CPoint(5, 50)));
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_EQ(0, figure.HitColumn(CPoint(100, 100)));
    // The bounds are 400 wide, so two columns get 200 each and meet at x = 210: 100 falls into
    // column 0 and 300 into column 1.
    EXPECT_EQ(1, figure.HitColumn(CPoint(300, 100)));
    EXPECT_EQ(1, figure.GetTipText(tip, CPoint(300, 100)));
    // The tip keeps the raw value and the descriptor's own unit; it does not turn 500000 千元 into 5
    // 亿元 as the labels do.
    EXPECT_STREQ("主营收入  日期：20070630  数据：500000.000000 (千元)", tip);
    // Above the columns (the title strip) the tip is the whole title.
    figure.titleHeight = 30;
    EXPECT_EQ(-1, figure.HitColumn(CPoint(100, 20)));
    EXPECT_EQ(1, figure.GetTipText(tip, CPoint(100, 20)));
    EXPECT_STREQ("主营收入(亿元)", tip);
    // Columns split the chart evenly.
    EXPECT_EQ(CRect(210, 40, 410, 210), figure.GetColumnRect(1));
}

TEST(FinanceFigure, ChangesRepaintTheViewWindow)
{
    TestHost& host = SharedHost();
    CWnd window;
    ASSERT_TRUE(window.Attach(host.window));
    CZqGraphicFinanceFigure figure(&window);
    const CRect rect(20, 20, 120, 120);
    // The bounds are set before the window is validated, so a repaint asked for here is cleared
    // and the dirty area found later comes from Fill alone.
    figure.SetBounds(&rect, nullptr);
    ::ValidateRect(host.window, nullptr);
    Fill(figure, Rows({{20061231, 5.0f}}));
    RECT dirty{};
    EXPECT_TRUE(::GetUpdateRect(host.window, &dirty, FALSE));
    EXPECT_EQ(rect, CRect(dirty));
    // The handle belongs to the shared host, so it is taken back out before the local CWnd goes
    // away.
    window.Detach();
}

namespace {

// Eight report dates of positive, zero and negative values drawn into a bitmap.
class FinanceDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = SharpFont();
        figure.titleHost = &host;
        figure.SetSecurity(&stock);
        const CRect rect(0, 0, 800, 300);
        figure.SetBounds(&rect, nullptr);
        Fill(figure, Rows({{20041231, 120000.0f},
                           {20050630, 0.0f},
                           {20051231, -60000.0f},
                           {20060630, 90000.0f},
                           {20061231, 150000.0f},
                           {20070630, -30000.0f},
                           {20071231, 200000.0f},
                           {20080630, 175000.0f}}));
        // The smallest non-zero size is 30000 万, which is 3 亿, so the title is expected to end in
        // 亿股.
        figure.SetUnitDescriptor(Unit(10000, "万股"));
        figure.SetTitle("总股本");
        // The items exist only after Fill, and each gets a pointer to the fixture's CFont. The
        // handle may be attached afterwards, as long as that happens before Draw.
        for (int i = 0; i < figure.GetItemCount(); ++i) {
            figure.items[static_cast<size_t>(i)]->dateFont = &dateFont;
        }
        dateFont.Attach(font);
        // A colour the chart does not use, so that a pixel left unpainted can be found later.
        pixels.Fill(RGB(1, 2, 3));
        figure.Draw(&pixels.dc, CRect(0, 0, 800, 300));
    }
    void TearDown() override { dateFont.DeleteObject(); }

    CRect Column(int i) const { return figure.GetColumnRect(i); }
    CRect DateRow(int i) const
    {
        CRect column = Column(i);
        return CRect(column.left, column.bottom - 20, column.right, column.bottom);
    }

    // Members are destroyed in reverse order, so the figure goes before the host, stock and font
    // it points to.
    PlainHost host;
    StockEntry stock;
    HFONT font = nullptr;
    CFont dateFont;
    CZqGraphicFinanceFigure figure;
    MemoryPixels pixels{800, 300};
};

}  // namespace

TEST_F(FinanceDrawing, TitleStripFrameAndBackground)
{
    EXPECT_GT(figure.titleHeight, 8);
    EXPECT_STREQ("总股本(亿股)", figure.title);
    EXPECT_EQ(0x000080u, pixels.At(0, 150));  // the frame
    EXPECT_EQ(0x000080u, pixels.At(400, 2));  // the strip
    EXPECT_GT(pixels.Count(CRect(0, 0, 800, figure.titleHeight), 0x00C081), 10);
    EXPECT_EQ(0, pixels.Count(CRect(0, 0, 800, 300), RGB(1, 2, 3)));  // all of it painted
}

TEST_F(FinanceDrawing, PositiveBarsHaveThreeFacesAndZeroHasNone)
{
    // The top face is the bar colour at four fifths: 192 * 4 / 5 = 153 in green.
    const COLORREF topFace = RGB(0, 0xC0 * 4 / 5, 0);
    EXPECT_GT(pixels.Count(Column(0), topFace), 10);
    EXPECT_GT(pixels.Count(Column(0), 0x00C000), 10);  // front top row and side face
    EXPECT_EQ(0, pixels.Count(Column(1), topFace));
    EXPECT_EQ(0, pixels.Count(Column(1), 0x00C000));
    // The tallest bar is column 6's.
    auto highest = [&](int i) -> int {
        // Scans downwards and returns the first row with a top-face pixel, or the column's bottom
        // if there is none. A smaller result therefore means a taller bar: 200000 in column 6,
        // 120000 in column 0, 90000 in column 3.
        const CRect c = Column(i);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                if (pixels.At(x, y) == topFace)
                    return y;
        return c.bottom;
    };
    EXPECT_LT(highest(6), highest(0));
    EXPECT_LT(highest(0), highest(3));
}

TEST_F(FinanceDrawing, NegativeBarsRiseInGreyAndWhite)
{
    const COLORREF greyTop = RGB(0xCC, 0xCC, 0xCC);
    EXPECT_GT(pixels.Count(Column(2), greyTop), 10);
    EXPECT_GT(pixels.Count(Column(2), RGB(0xD4, 0xD4, 0xD4)), 5);  // the gradient's first row
    EXPECT_EQ(0, pixels.Count(Column(2), 0x00C000));
    // Upwards: the faces lie above the bottom of the bar area.
    const CRect c = Column(2);
    EXPECT_EQ(0, pixels.Count(CRect(c.left, c.bottom - 20, c.right, c.bottom), greyTop));
}

TEST_F(FinanceDrawing, AlternateColumnsInvertTheDateColour)
{
    const COLORREF plain = 0x808000;
    // The complement of the plain colour, channel by channel: 0x808000 is red 0, green 128, blue
    // 128, which gives 255, 127, 127.
    const COLORREF inverted = RGB(255, 0x7F, 0x7F);
    for (int i = 0; i < 8; ++i) {
        const bool odd = i % 2 == 1;
        // Both sides say whether the colour is absent: 1 expects no such pixel, 0 expects at least
        // one.
        EXPECT_EQ(odd ? 0 : 1, pixels.Count(DateRow(i), inverted) == 0) << i;
        EXPECT_EQ(odd ? 1 : 0, pixels.Count(DateRow(i), plain) == 0) << i;
    }
}
