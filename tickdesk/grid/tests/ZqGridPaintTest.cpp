// Painting of the grid into a memory DC, pixels compared with DrawText of the expected text
// in the same font and place.
#include <gtest/gtest.h>
#include "platform/classlib/tests/MemoryPixels.h"
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "GridLayoutFixtures.h"
#include "GridTestFolder.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"

namespace {

// An id of its own, so that the grids here leave the process-wide id count alone.
constexpr UINT kTestGridId = 7001;

using ZqGridPaintTest = GridTestFolder;

// With columns of 80 px and rows of 20 px, the five default columns take 400 of the 420 px, and
// the height holds a 20 px heading plus ten data rows.
constexpr int kWidth = 420;
constexpr int kHeight = 220;

// The grid's drawing surface, of the test window's size unless told otherwise.
class PixelDC : public MemoryPixels {
public:
    // By default the surface is as large as the grid's window, so a rectangle from GetCellRect can
    // be used as pixel coordinates without any shift.
    PixelDC(int width = kWidth, int height = kHeight) : MemoryPixels(width, height) {}
};

// Counts the differing pixels inside the rectangle. Right and bottom are exclusive, as in any
// RECT, so neighbouring cells are not compared by accident. Zero means the two surfaces agree
// there exactly.
int Differences(const PixelDC& a, const PixelDC& b, const RECT& rect)
{
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

// Reads the live table at the moment of the call, so a test that changes a display colour has to
// do so before it asks for the expected one.
COLORREF Colour(int16_t id)
{
    return GetPublicData()->GetColorMember(id)->color;
}

// Columns 10058 (fixed), 10049, 10057, 10051, 10053 with descriptors, as a report table has.
class PaintGrid : public ProbeGrid {
public:
    // The row count includes the heading row: 4 rows give data rows 1 to 3. The ids are copied
    // into the parameter and only read, so their count can size the base grid before the loop
    // below walks them.
    PaintGrid(int rows, int fixedCols = 1, std::vector<int> ids = {10058, 10049, 10057, 10051, 10053})
        : ProbeGrid(rows, static_cast<int>(ids.size()), 1, fixedCols)
    {
        for (int id : ids)
            columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(id)));
    }
    // The descriptors stay owned by the columns vector, and the caller gets a borrowed pointer. A
    // column number outside the vector gives null instead of an out-of-range access.
    ColumnDescriptor* GetColumnObject(int col) override
    {
        return col >= 0 && col < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(col)].get() : nullptr;
    }
    void SetSortAscending(bool up) { m_sortAscending = up ? 1 : 0; }
    std::vector<std::unique_ptr<ColumnDescriptor>> columns;
};

// The display colours a test changes come back afterwards.
struct SavedColours {
    // Takes a snapshot of the whole colour table, so a test may overwrite entries freely without
    // listing them for restoring. Only colours are covered: flags and column styles need their own
    // saving.
    SavedColours()
    {
        for (int i = 0; i < kColorMemberCount; ++i)
            colours[i] = GetPublicData()->m_colorMembers[i].color;
    }
    ~SavedColours()
    {
        for (int i = 0; i < kColorMemberCount; ++i)
            GetPublicData()->m_colorMembers[i].color = colours[i];
    }
    COLORREF colours[kColorMemberCount];
};

// The member order matters. The colours are saved before any window exists and restored after the
// grid and its host are gone, and the grid, declared last, is destroyed before the host window it
// was created in.
struct PaintFixture {
    explicit PaintFixture(int rows = 4, int sections = 1) : grid(rows) { Setup(sections); }
    PaintFixture(int rows, int fixedCols, std::vector<int> ids) : grid(rows, fixedCols, std::move(ids)) { Setup(1); }
    void Setup(int sections)
    {
        // The grid is a member of the fixture, so its lifetime has to end with the fixture and not
        // with its window.
        grid.SetAutoDelete(false);
        if (sections > 1)
            grid.SetSectionCount(sections);
        grid.Create(RECT{0, 0, kWidth, kHeight}, &host.wnd, kTestGridId);
        grid.Uniform(20, 80);
        // Grid lines are switched off because the tests compare whole cells pixel by pixel, and a
        // line along a cell edge would count as a difference from the plain expected text.
        grid.SetGridStyle((grid.GetGridStyle() & ~kGridLineBits) | kGridNoLines);
    }
    SavedColours saved;
    GridHost host;
    PaintGrid grid;
};

// The font remains the property of the public data. Callers select it for a while and must not
// delete it.
CFont* FontOf(int16_t id)
{
    return GetPublicData()->GetFontMember(id)->font;
}

// What the cell should show: its text drawn by DrawText in its font and colour.
void DrawExpected(PixelDC& target, const RECT& cell, const char* text, CFont* font, COLORREF colour, UINT format)
{
    // The previous font is kept and selected back at the end, so the shared font is no longer held
    // by this surface when the surface goes away.
    HGDIOBJ old = ::SelectObject(target.Get(), font->m_hObject);
    ::SetBkMode(target.Get(), TRANSPARENT);
    ::SetTextColor(target.Get(), colour);
    // The text area is one pixel narrower than the cell on the left and on the right. A cell from
    // 80 to 160 gets its text between 81 and 159, and another inset would move the aligned text
    // off the painted one.
    RECT rect = {cell.left + 1, cell.top, cell.right - 1, cell.bottom};
    ::DrawTextA(target.Get(), text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(target.Get(), old);
}

// The same with the decimals in the underlined copy of the font, as underlined-decimal
// columns draw them.
void DrawExpectedUnderlined(PixelDC& target, const RECT& cell, const char* text, CFont* font, COLORREF colour,
                            UINT format)
{
    HGDIOBJ old = ::SelectObject(target.Get(), font->m_hObject);
    ::SetBkMode(target.Get(), TRANSPARENT);
    ::SetTextColor(target.Get(), colour);
    RECT rect = {cell.left + 1, cell.top, cell.right - 1, cell.bottom};
    CFont* underline = GetPublicData()->GetUnderlineFont(font);
    // A failed ASSERT leaves only this helper, not the calling test. The surface then has no text
    // on it, which the caller's count of text pixels reports.
    ASSERT_NE(underline, nullptr);
    GetPublicData()->DrawAlignedText(target.Get(), text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX, underline,
                                     FALSE);
    ::SelectObject(target.Get(), old);
}

// Draws one text at a time through OnDraw and compares its cell with the same text drawn directly.
// A leading plus selects colour 9, a leading minus colour 10, and anything else, such as 0.00 or
// ?7, colour 11.
TEST_F(ZqGridPaintTest, DataTextTakesItsColourFromItsSignAndLosesTheSignByStyle)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    // The two style words differ in a single bit, 0x800, which decides here whether the sign is
    // shown. Checking them first makes a changed column definition fail at this point and not as a
    // puzzling pixel difference.
    ASSERT_EQ(grid.columns[1]->StyleWord(), 0x20475);  // underlined decimals: the sign goes
    ASSERT_EQ(grid.columns[2]->StyleWord(), 0x20C75);  // the sign stays
    struct Case {
        int col;
        const char* text;
        const char* shown;
        int16_t colour;
    };
    // In column 1 the sign is dropped from the text yet still picks the colour: -0.50 appears as
    // 0.50 in colour 10. Column 2 shows the same input with its sign.
    const Case cases[] = {
        {1, "+1.25", "1.25", 9},  {2, "+1.25", "+1.25", 9}, {1, "-0.50", "0.50", 10},
        {2, "-0.50", "-0.50", 10}, {2, "0.00", "0.00", 11}, {2, "?7", "?7", 11},
    };
    // Distinct colours, so that a wrong choice shows.
    GetPublicData()->GetColorMember(9)->color = RGB(255, 60, 60);
    GetPublicData()->GetColorMember(10)->color = RGB(0, 230, 0);
    GetPublicData()->GetColorMember(11)->color = RGB(230, 230, 230);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.col));
        grid.SetCellText(1, c.col, c.text);
        PixelDC painted;
        grid.OnDraw(&painted.dc);
        RECT cell;
        ASSERT_TRUE(grid.GetCellRect(1, c.col, &cell));
        PixelDC expected;
        // The comparison covers the empty part of the cell as well, so the expected surface must
        // start from the background the grid paints.
        expected.Fill(CZqGridCtrl::GetGridBackgroundColour());
        // Both columns underline their decimals (0x400); only the sign differs.
        DrawExpectedUnderlined(expected, cell, c.shown, FontOf(2007), Colour(c.colour), kColumnDefaultFormat);
        const RECT inner = {cell.left, cell.top, cell.right, cell.bottom};
        // Guards the comparison that follows: if the expected text had not been drawn at all, two
        // blank cells would match and the test would pass for nothing.
        EXPECT_GT(expected.Count(inner, Colour(c.colour)), 0);
        EXPECT_EQ(Differences(painted, expected, inner), 0);
    }
}

// Looks only at whether a cell contains any pixel of the fixed-text colour 0x99FFFF, which as a
// COLORREF is red 255, green 255, blue 153. Shape and position of the text are not compared.
TEST_F(ZqGridPaintTest, TheMarkColumnsDrawNoHeadingAndNoEmptyText)
{
    // 雷 (10075) and the direction mark (10076) beside the code, as the quote report shows them.
    PaintFixture fixture(4, 3, {10075, 10058, 10076, 10049});
    PaintGrid& grid = fixture.grid;
    const char* headings[] = {"雷", "代码", "10076", "现价"};
    for (int col = 0; col < 4; ++col)
        grid.SetCellText(0, col, headings[col]);
    grid.SetCellText(1, 0, "*");
    grid.SetCellText(1, 2, "X");
    grid.SetCellText(2, 0, "");
    grid.SetCellText(2, 2, "");
    PixelDC painted;
    grid.OnDraw(&painted.dc);
    struct Case {
        int row, col;
        bool drawn;
    };
    // The heading row and the data rows are set against each other: columns 0 and 2 have heading
    // texts that must not appear, while the marks in row 1 must. The empty texts in row 2 must
    // leave no trace in that colour.
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {0, 2, false}, {1, 0, true},
                          {1, 2, true},  {2, 0, false}, {2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.col));
        RECT cell;
        ASSERT_TRUE(grid.GetCellRect(c.row, c.col, &cell));
        EXPECT_EQ(painted.Count(cell, 0x99FFFF) > 0, c.drawn);
    }
}

TEST_F(ZqGridPaintTest, FixedCellsStartingWithBangAreBlankAndSubscriptsSitLowerAndSmaller)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    grid.SetCellText(1, 0, "!hidden");
    grid.SetCellText(2, 2, "C<sub>1</sub>");
    GetPublicData()->GetColorMember(11)->color = RGB(250, 250, 250);
    // Both checks below take black as the unlit ground, and colour 11, used for text without a
    // sign, is set close to white so that the glyphs stand out from it.
    GetPublicData()->GetColorMember(4)->color = RGB(0, 0, 0);
    PixelDC painted;
    grid.OnDraw(&painted.dc);
    RECT fixed;
    ASSERT_TRUE(grid.GetCellRect(1, 0, &fixed));
    const RECT fixedInner = {fixed.left, fixed.top, fixed.right, fixed.bottom};
    // The count must equal the full area of the cell, 80 by 20 or 1600 pixels, so a single pixel
    // left over from the hidden text fails the test.
    EXPECT_EQ(painted.Count(fixedInner, RGB(0, 0, 0)), (fixed.right - fixed.left) * (fixed.bottom - fixed.top));

    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(2, 2, &cell));
    // Lit columns split into glyphs: C first, then the 1.
    struct Glyph {
        // These start values mean an empty extent: any real row is smaller than top and larger
        // than bottom, so the first lit pixel sets both. A bottom still below zero marks a column
        // with nothing lit.
        int top = 1 << 20, bottom = -1;
    };
    std::vector<Glyph> glyphs;
    bool inGlyph = false;
    for (int x = cell.left; x < cell.right; ++x) {
        Glyph column;
        for (int y = cell.top; y < cell.bottom; ++y)
            if (painted.At(x, y) != RGB(0, 0, 0)) {
                column.top = std::min(column.top, y);
                column.bottom = std::max(column.bottom, y);
            }
        // An unlit column closes the current glyph, and the next lit one opens a new entry. This
        // relies on at least one dark column between the C and the 1.
        if (column.bottom < 0) {
            inGlyph = false;
            continue;
        }
        if (!inGlyph)
            glyphs.push_back(Glyph{});
        inGlyph = true;
        glyphs.back().top = std::min(glyphs.back().top, column.top);
        glyphs.back().bottom = std::max(glyphs.back().bottom, column.bottom);
    }
    // Has to be an ASSERT, since the next lines read the second entry. It also fails if the tags
    // themselves were drawn, as they would add glyphs.
    ASSERT_EQ(glyphs.size(), 2u);
    // Rows count downwards, so a larger top means the subscript begins lower than the C.
    EXPECT_GT(glyphs[1].top, glyphs[0].top);
    EXPECT_LT(glyphs[1].bottom - glyphs[1].top, glyphs[0].bottom - glyphs[0].top);
}

// Paints two cells with the same text and the same flash, with the display flag off and then on.
// The flash background may show only in column 1 with the flag on, and IsFlashColumn has to agree
// with what was painted.
TEST_F(ZqGridPaintTest, AFlashBoxesOnlyTheFlashColumnsUnderTheFlashStyle)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    grid.SetCellText(1, 1, "12.00");
    grid.SetCellText(1, 3, "12.00");
    const COLORREF back = RGB(20, 40, 200);
    GridFlash flash{back, RGB(255, 255, 0), nullptr};
    // A reference into the process-wide display flags, so each assignment in the loop takes effect
    // at once for the drawing code.
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = flags;
    for (bool on : {false, true}) {
        flags = on ? (saved | kFlashDisplayStyle) : (saved & ~kFlashDisplayStyle);
        PixelDC painted;
        // The surface starts black, so a pixel of the flash background can only come from the
        // DrawCell calls.
        painted.Fill(0);
        RECT flashCell, plainCell;
        ASSERT_TRUE(grid.GetCellRect(1, 1, &flashCell));
        ASSERT_TRUE(grid.GetCellRect(1, 3, &plainCell));
        grid.DrawCell(&painted.dc, 1, 1, &flashCell, TRUE, 0, nullptr, &flash);
        grid.DrawCell(&painted.dc, 1, 3, &plainCell, TRUE, 0, nullptr, &flash);
        EXPECT_EQ(painted.Count(flashCell, back) > 0, on) << on;
        EXPECT_EQ(painted.Count(plainCell, back), 0) << on;
        EXPECT_EQ(CZqGridCtrl::IsFlashColumn(&flash, grid.columns[1].get()), on);
        EXPECT_FALSE(CZqGridCtrl::IsFlashColumn(&flash, grid.columns[3].get()));
    }
    // The fixture restores colours only, so the flag word is put back here for the tests that
    // follow.
    flags = saved;
}

TEST_F(ZqGridPaintTest, TheSortHeadingSwapsColourWithTheDirection)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    const COLORREF ascending = RGB(255, 0, 255);
    const COLORREF descending = RGB(0, 255, 255);
    // Entry 96 belongs to the ascending order and entry 95 to the descending one. They get two
    // strong colours that differ from each other and from the usual heading colour.
    GetPublicData()->GetColorMember(96)->color = ascending;
    GetPublicData()->GetColorMember(95)->color = descending;
    grid.SetSortColumn(2);
    RECT heading;
    ASSERT_TRUE(grid.GetCellRect(0, 2, &heading));
    for (bool up : {true, false}) {
        grid.SetSortAscending(up);
        PixelDC painted;
        grid.OnDraw(&painted.dc);
        EXPECT_GT(painted.Count(heading, up ? ascending : descending), 0) << up;
        // The colour of the other direction must be absent altogether, so a heading drawn in both
        // colours would fail too.
        EXPECT_EQ(painted.Count(heading, up ? descending : ascending), 0) << up;
    }
    RECT other;
    ASSERT_TRUE(grid.GetCellRect(0, 1, &other));
    PixelDC painted;
    grid.OnDraw(&painted.dc);
    // A heading that is not the sort column keeps the ordinary heading colour.
    EXPECT_GT(painted.Count(other, 0x99FFFF), 0);
    // The default sort colours are the background's: the heading is still drawn.
    GetPublicData()->GetColorMember(95)->color = grid.GetGridBackgroundColour();
    // Descending order is chosen because entry 95 is the one just made equal to the background.
    grid.SetSortAscending(false);
    PixelDC hidden;
    grid.OnDraw(&hidden.dc);
    // Text in the background's colour could not be seen, so the heading is expected to fall back
    // to the ordinary heading colour.
    EXPECT_GT(hidden.Count(heading, 0x99FFFF), 0) << "a sort colour like the background";
}

// Measures the bar along one pixel row. Its length follows the value's place between barMin and
// barMax, is limited to the cell's inside, and is never less than one pixel in these cases.
TEST_F(ZqGridPaintTest, ABarStaysInsideItsCellAndFillsItAtTheMaximum)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    ColumnProperty* record = GetColProperty(10053);
    ASSERT_NE(record, nullptr);
    // The drawing style is set in the property record found by column id, not on the descriptor,
    // which only receives the range.
    record->styleWord |= kColumnStyleHorizontalDrawing;
    ColumnDescriptor* column = grid.columns[4].get();
    const COLORREF level = RGB(240, 240, 240);
    GetPublicData()->GetColorMember(11)->color = level;
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, 4, &cell));
    // The bar's top row: its gradient starts there in the bar colour.
    const int mid = cell.top + 3;
    struct Case {
        float low, high;
        const char* text;
        int length;  // expected bar length in pixels
        int16_t colour;
    };
    GetPublicData()->GetColorMember(10)->color = RGB(0, 230, 0);
    // Three pixels stay free on either side, so a cell 80 px wide has room for a bar of 74.
    const int inner = cell.right - cell.left - 6;
    // With the range 0 to 10, the value 5 gives 37 of 74 pixels, and 25 is cut to the full 74. A
    // value of -5 keeps one pixel in the colour for negatives. The range 3 to 3 has no width to
    // divide by and also gives one pixel.
    const Case cases[] = {{0, 10, "10", inner, 11}, {0, 10, "25", inner, 11}, {0, 10, "-5", 1, 10},
                          {3, 3, "3", 1, 11},       {0, 10, "5", inner / 2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        column->barMin = c.low;
        column->barMax = c.high;
        grid.SetCellText(1, 4, c.text);
        PixelDC painted;
        painted.Fill(RGB(1, 2, 3));
        grid.DrawCell(&painted.dc, 1, 4, &cell, TRUE, 0);
        const COLORREF bar = c.colour == 11 ? level : Colour(c.colour);
        int length = 0;
        // The scan includes cell.right, which is already the first pixel of the next cell, so a
        // bar running out of its cell would be counted as too long.
        for (int x = cell.left; x <= cell.right; ++x)
            length += painted.At(x, mid) == bar;
        EXPECT_EQ(length, c.length);
        // For column 4, from 320 to 400, the bar begins at 323. A full bar ends with pixel 396, so
        // both 322 and 397 must not have its colour.
        EXPECT_EQ(painted.At(cell.left + 3, mid), bar);
        EXPECT_NE(painted.At(cell.left + 2, mid), bar);
        EXPECT_NE(painted.At(cell.right - 3, mid), bar);
    }
}

TEST_F(ZqGridPaintTest, UnderlinedDecimalsDifferFromPlainText)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    GetPublicData()->GetColorMember(9)->color = RGB(255, 60, 60);
    grid.SetCellText(1, 1, "+1.25");
    PixelDC painted;
    grid.OnDraw(&painted.dc);
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
    PixelDC plain;
    plain.Fill(CZqGridCtrl::GetGridBackgroundColour());
    // The same text, font and colour as the painted cell but without underlining, so the underline
    // is the only difference expected.
    DrawExpected(plain, cell, "1.25", FontOf(2007), Colour(9), kColumnDefaultFormat);
    const RECT inner = {cell.left, cell.top, cell.right, cell.bottom};
    EXPECT_GT(Differences(painted, plain, inner), 0);
    // The no-value text is drawn plainly.
    grid.SetCellText(1, 1, GetNoValueText());
    PixelDC none;
    grid.OnDraw(&none.dc);
    PixelDC noneExpected;
    noneExpected.Fill(CZqGridCtrl::GetGridBackgroundColour());
    DrawExpected(noneExpected, cell, "－", FontOf(2007), Colour(11), kColumnDefaultFormat);  // the blank goes as a sign
    // Here the match must be exact: the underlining of the column's style must not touch the
    // no-value text.
    EXPECT_EQ(Differences(none, noneExpected, inner), 0);
}

// Runs the two bar styles at the maximum value, where a bar is largest and most likely to leave
// its cell, and looks at the whole surface for stray pixels.
TEST_F(ZqGridPaintTest, BarsAreShadedAndStayInsideTheirCell)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    ColumnProperty* record = GetColProperty(10053);
    ASSERT_NE(record, nullptr);
    const int32_t savedStyle = record->styleWord;
    ColumnDescriptor* column = grid.columns[4].get();
    column->barMin = 0;
    column->barMax = 10;
    const COLORREF level = RGB(240, 240, 240);
    GetPublicData()->GetColorMember(11)->color = level;
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, 4, &cell));
    const COLORREF back = RGB(1, 2, 3);
    for (int32_t drawing : {kColumnStyleHorizontalDrawing, 0x4000000}) {
        SCOPED_TRACE(drawing);
        // Both style bits are cleared before one is set, so the second pass does not still carry
        // the style of the first.
        record->styleWord = (savedStyle & ~(kColumnStyleHorizontalDrawing | 0x4000000)) | drawing;
        grid.SetCellText(1, 4, "10");
        PixelDC painted;
        painted.Fill(back);
        grid.DrawCell(&painted.dc, 1, 4, &cell, FALSE, 0);
        int outside = 0;
        // Any pixel outside the cell that no longer has the fill colour counts, which catches
        // spills above and below as well as to the sides.
        for (int y = 0; y < painted.height; ++y)
            for (int x = 0; x < painted.width; ++x)
                outside += (x < cell.left || x >= cell.right || y < cell.top || y >= cell.bottom) &&
                           painted.At(x, y) != back;
        EXPECT_EQ(outside, 0);
        const int x = cell.left + 3;
        if (drawing == kColumnStyleHorizontalDrawing) {
            EXPECT_EQ(painted.At(x, cell.top + 3), level);
            const COLORREF low = painted.At(x, cell.bottom - 4);
            EXPECT_LT(GetRValue(low), GetRValue(level));
            // The fill's red part is 1, so an unpainted pixel would also pass as darker than the
            // level. This check makes sure that the bar really reaches its bottom row.
            EXPECT_NE(low, back);
        } else {
            // Front face stepped from the colour toward black, faces in the darker shade.
            EXPECT_GT(painted.Count(cell, level), 0);
            EXPECT_GT(painted.Count(cell, level & 0xF0F0F0), 0);
        }
    }
    // The record is shared by every grid that uses this column id, so its style is put back.
    record->styleWord = savedStyle;
}

TEST_F(ZqGridPaintTest, TwoSectionsRepeatTheHeadingAndContinueTheRows)
{
    PaintFixture fixture(21, 2);
    PaintGrid& grid = fixture.grid;
    grid.SetPagedMode(TRUE);
    // The paging divides the data height by this row height, so it must be set before
    // RecalcSectionRows: 200 px by 20 gives 10 rows a section, which puts row 11 at the top of the
    // right one.
    grid.SetDefaultRowHeightForTest(20);
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));
    GetPublicData()->GetColorMember(11)->color = RGB(250, 250, 250);
    grid.SetCellText(11, 1, "8.88");
    PixelDC painted;
    grid.OnDraw(&painted.dc);
    // Row 11 is the first line of the right section.
    const int width = grid.GetSectionWidth();
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(11, 1, &cell));
    EXPECT_GE(cell.left, width);
    EXPECT_GT(painted.Count(cell, RGB(250, 250, 250)), 0);
    RECT leftCell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &leftCell));
    // Cell (1, 1) is the same line and column in the left section. It has no text, so a hit here
    // would mean that row 11 was drawn on the left as well.
    EXPECT_EQ(painted.Count(leftCell, RGB(250, 250, 250)), 0);
    // The separator left of the right section.
    const COLORREF line = Colour(79);
    // The separator lies two pixels before the right section begins, and the height of 100 is well
    // inside the data rows.
    EXPECT_EQ(painted.At(width - 2, 100), line);
    // Both headings are drawn.
    EXPECT_GT(painted.Count(RECT{0, 0, width - 4, 20}, 0x99FFFF), 0);
    EXPECT_GT(painted.Count(RECT{width, 0, 2 * width, 20}, 0x99FFFF), 0);
}

TEST_F(ZqGridPaintTest, RedrawCellDrawsIntoTheWindowAndSectionsInvalidate)
{
    PaintFixture fixture;
    PaintGrid& grid = fixture.grid;
    grid.SetCellText(1, 1, "+3.00");
    PixelDC painted;
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
    EXPECT_TRUE(grid.RedrawCell(1, 1, &painted.dc));
    EXPECT_GT(painted.Count(cell, Colour(9)), 0);
    // The grid has 4 rows, so row 50 is refused with FALSE.
    EXPECT_FALSE(grid.RedrawCell(50, 1, &painted.dc));  // outside the grid
    ::ValidateRect(grid.m_hWnd, nullptr);
    grid.SetSectionCount(2);
    EXPECT_TRUE(grid.RedrawCell(1, 1, &painted.dc));
    RECT update = {};
    // The window was validated just before the section count changed, so an update region found
    // now comes from that change or from the redraw after it.
    EXPECT_TRUE(::GetUpdateRect(grid.m_hWnd, &update, FALSE));
}

TEST_F(ZqGridPaintTest, RandomTextsAndScrollsPaintWithoutATrap)
{
    // A fixed seed repeats the same texts and messages on every run, so a failing round can be
    // reproduced.
    std::mt19937 random(1217);
    // The pieces include unclosed and cut-off tags, a single byte above 0x7F and an empty string,
    // to bring the text parsing to its edges when they are joined in any order.
    const char* pieces[] = {"+", "-", "?", "!", " ", "1.25", "<sub>", "</sub>", "<su", "\xB9", "\xC9\xCF", "", "99999999"};
    PaintFixture fixture(40, 2);
    PaintGrid& grid = fixture.grid;
    grid.SetGridStyle((grid.GetGridStyle() & ~kGridLineBits) | kGridBothLines);
    PixelDC painted;
    for (int round = 0; round < 40; ++round) {
        for (int n = 0; n < 30; ++n) {
            std::string text;
            // Counts down from 0 to 3, so a text is made of one to four pieces. The counter must
            // be signed, or the loop would not end.
            for (int k = random() % 4; k >= 0; --k)
                text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
            grid.SetCellText(static_cast<int>(random() % 40), static_cast<int>(random() % 5), text.c_str());
        }
        grid.SetItemState(1 + static_cast<int>(random() % 39), 1, random() % 2 ? kCellHighlighted | kCellMarked : kCellFramed);
        // Codes 0 to 7 run from SB_LINEUP to SB_BOTTOM and include both thumb codes.
        grid.SendMessage(random() % 2 ? WM_VSCROLL : WM_HSCROLL, random() % 8, 0);
        // Rounds 0 to 19 paint two sections and the rest one, on the same grid with its texts and
        // scroll state kept.
        if (round == 20)
            grid.SetSectionCount(1);
        grid.OnDraw(&painted.dc);
        const GridCellId hit = grid.GetCellFromPoint(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight), TRUE);
        // A miss gives row -1, which passes too. No pixels are compared in this test: it is enough
        // that painting and hit testing complete and the row stays below the row count.
        EXPECT_LT(hit.row, grid.GetRowCount());
    }
}

}  // namespace
