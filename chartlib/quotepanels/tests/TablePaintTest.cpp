#include <string>
#include "TableFixture.h"
#include "chartlib/settings/NoValueText.h"

namespace {

struct DrawnText {
    std::string text;
    COLORREF color;
    UINT format;
    RECT rect;
};

// Records what each value cell hands to the drawing hook, then draws it.
class RecordingTable : public CDrawRTable {
public:
    using CDrawRTable::CDrawRTable;
    void DrawCellText(CDC* pDC, const char* text, int length, RECT* rect, UINT format) override
    {
        drawn.push_back({std::string(text, static_cast<size_t>(length)), pDC->GetTextColor(), format, *rect});
        CDrawRTable::DrawCellText(pDC, text, length, rect, format);
    }
    CRect TextRect(int index, CDC* dc)
    {
        RECT cell;
        GetCellRect(index % columns, index / columns, &cell);
        return GetCellTextRect(cell, index, dc);
    }
    std::vector<DrawnText> drawn;
};

class TablePaint : public ::testing::Test {
protected:
    void SetUp() override { LoadSettingsOnce(); }

    // One value column of the flags, rows of 24 pixels.
    void Setup(RecordingTable& table, uint16_t columnFlags, int rows, uint32_t styleBits = 0,
               const COLORREF* valueColor = nullptr)
    {
        table.bounds = CRect(10, 10, 210, 10 + rows * 24);
        table.SetupTable(static_cast<uint16_t>(styleBits), 1, 0, 1, font.get(), PS_SOLID, 0, 0, nullptr, nullptr,
                         std::vector<RTableLineDef>{Line(200, columnFlags, DT_RIGHT, "", valueColor)},
                         Lines(rows, 24, 0), &host);
        table.filledRows = rows;
    }

    PlainHost host;
    std::unique_ptr<FontItem> font = MakeFont(12);
    MemoryCanvas canvas{260, 300};
};

TEST_F(TablePaint, TheSignCharacterChoosesTheColourAndIsNormallyNotShown)
{
    struct Case {
        const char* text;
        uint16_t flags;
        const char* shown;
        int16_t colorId;
    };
    const Case cases[] = {
        {"+12.3", 0x0200, "12.3", 9},  {"-0.5", 0x8200, "-0.5", 10}, {"-0.5", 0x0200, "0.5", 10},
        {"+7", 0x8200, "7", 9},        {"~A", 0x0200, "A", 136},     {"`B", 0x0200, "B", 137},
        {"^C", 0x0200, "C", 138},      {" 5", 0x0200, "5", 11},
    };
    for (const Case& c : cases) {
        RecordingTable table(nullptr);
        table.SetHost(&host);
        Setup(table, c.flags, 1);
        table.SetCellText(0, 0, c.text, nullptr);
        table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
        ASSERT_EQ(1u, table.drawn.size()) << c.text;
        EXPECT_EQ(c.shown, table.drawn[0].text) << c.text;
        EXPECT_EQ(SettingColor(c.colorId), table.drawn[0].color) << c.text;
        EXPECT_EQ(static_cast<UINT>(DT_RIGHT | DT_SINGLELINE), table.drawn[0].format);
    }
}

TEST_F(TablePaint, ARiseValueLeavesRisePixelsInItsCell)
{
    RecordingTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 0x0200, 2);
    table.SetCellText(0, 0, "+12.3", nullptr);
    table.SetCellText(0, 1, "-0.5", nullptr);
    table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    RECT first, second;
    table.GetCellRect(0, 0, &first);
    table.GetCellRect(0, 1, &second);
    EXPECT_GT(canvas.Count(first, SettingColor(9)), 0);
    EXPECT_EQ(0, canvas.Count(first, SettingColor(10)));
    EXPECT_GT(canvas.Count(second, SettingColor(10)), 0);
}

TEST_F(TablePaint, OnlyValueLinesAndFilledRowsArePainted)
{
    RecordingTable plain(nullptr);
    plain.SetHost(&host);
    Setup(plain, 0x0000, 2);
    plain.SetCellText(0, 0, "+1", nullptr);
    plain.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    EXPECT_TRUE(plain.drawn.empty());

    RecordingTable partly(nullptr);

    partly.SetHost(&host);
    Setup(partly, 0x0200, 3);
    partly.filledRows = 2;
    for (int row = 0; row < 3; ++row)
        partly.SetCellText(0, row, "+1", nullptr);
    partly.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    EXPECT_EQ(2u, partly.drawn.size());

    RecordingTable none(nullptr);

    none.SetHost(&host);
    Setup(none, 0x0200, 2);
    none.filledRows = 0;
    none.SetCellText(0, 0, "+1", nullptr);
    none.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    EXPECT_TRUE(none.drawn.empty());
}

TEST_F(TablePaint, AnEmptyCellShowsTheNoValueText)
{
    RecordingTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 0x0200, 1);
    table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    ASSERT_EQ(1u, table.drawn.size());
    EXPECT_EQ(std::string(kNoValueText + 1), table.drawn[0].text);
    CString stored;
    table.GetCellText(0, stored);
    EXPECT_STREQ(kNoValueText, stored);
}

TEST_F(TablePaint, RowLabelsStopAtTheFilledRows)
{
    const COLORREF white = RGB(255, 255, 255);
    RecordingTable table(nullptr);
    table.SetHost(&host);
    std::vector<RTableLineDef> rows = Lines(3, 24, 0x0200);
    for (auto& row : rows) {
        row.SetLabel("WWWW");
        row.labelColor = &white;
    }
    table.bounds = CRect(10, 10, 210, 82);
    table.SetupTable(kTableLabelColumn, 1, 0, 1, font.get(), PS_SOLID, 0, 0, nullptr, nullptr,
                     std::vector<RTableLineDef>{Line(100, 0x0200)}, rows, &host);
    table.filledRows = 1;
    table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    const RECT firstLabel{10, 10, 10 + table.labelWidth + 2, 34};
    const RECT secondLabel{10, 34, 10 + table.labelWidth + 2, 58};
    EXPECT_GT(canvas.Count(firstLabel, white), 0);
    EXPECT_EQ(0, canvas.CountNot(secondLabel, RGB(0, 0, 0)));
}

TEST_F(TablePaint, TheMarkMarkerStandsTenPixelsLeftOfTheText)
{
    const COLORREF green = RGB(0, 255, 0);
    RecordingTable table(nullptr);
    table.SetHost(&host);
    table.bounds = CRect(10, 10, 210, 34);
    table.SetupTable(0, 1, 0, 1, font.get(), PS_SOLID, 0, 0, nullptr, nullptr,
                     std::vector<RTableLineDef>{Line(200, 0x2200, DT_CENTER, "", &green)}, Lines(1, 24, 0), &host);
    table.filledRows = 1;
    table.SetCellText(0, 0, " 88", nullptr);
    table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    const CRect text = table.TextRect(0, &canvas.dc);
    const RECT marker{text.left - 10, text.top - 4, text.left - 1, text.bottom + 4};
    EXPECT_GT(canvas.Count(marker, green), 0);
    const RECT beforeMarker{10, 10, text.left - 11, 34};
    EXPECT_EQ(0, canvas.Count(beforeMarker, green));

    // The no-value text gets no marker.
    MemoryCanvas clean(260, 60);
    RecordingTable empty(nullptr);
    empty.SetHost(&host);
    empty.bounds = table.bounds;
    empty.SetupTable(0, 1, 0, 1, font.get(), PS_SOLID, 0, 0, nullptr, nullptr,
                     std::vector<RTableLineDef>{Line(200, 0x2200, DT_CENTER, "", &green)}, Lines(1, 24, 0), &host);
    empty.filledRows = 1;
    empty.Draw(&clean.dc, CRect(0, 0, 0, 0));
    const CRect emptyText = empty.TextRect(0, &clean.dc);
    EXPECT_EQ(0, clean.Count(RECT{10, 10, emptyText.left, 34}, green));
}

TEST_F(TablePaint, TheHoveredCellIsFilledBlueAndTheFocusCellFramedRed)
{
    RecordingTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 0x0200, 2, kTableSelectable);
    table.SetCellText(0, 0, "+12.3", nullptr);
    table.SetCellText(0, 1, "-1", nullptr);
    table.hoveredCell = 0;
    table.focusColumn = 0;
    table.focusRow = 1;
    table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    const CRect text = table.TextRect(0, &canvas.dc);
    EXPECT_GT(canvas.Count(RECT{text.left - 2, text.top, text.right + 1, text.bottom}, RGB(0, 0, 255)), 0);
    RECT second;
    table.GetCellRect(0, 1, &second);
    // The fill reaches one pixel below its own cell, no further.
    EXPECT_EQ(0, canvas.Count(RECT{second.left, second.top + 1, second.right, second.bottom}, RGB(0, 0, 255)));
    EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(second.left - 1, second.top - 1));
    EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(second.right, second.bottom));
    RECT first;
    table.GetCellRect(0, 0, &first);
    EXPECT_NE(RGB(255, 0, 0), canvas.dc.GetPixel(first.left - 1, first.top - 1));
}

TEST_F(TablePaint, ArrowsFollowTheValueInTheRoomKeptForThem)
{
    RecordingTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 0x1200, 2);
    table.SetCellText(0, 0, "+3", nullptr);
    table.SetCellText(0, 1, "-3", nullptr);
    table.Draw(&canvas.dc, CRect(0, 0, 0, 0));
    ASSERT_EQ(2u, table.drawn.size());
    RECT cell;
    table.GetCellRect(0, 0, &cell);
    EXPECT_EQ(cell.right - 10, table.drawn[0].rect.right);
    const RECT upRoom{table.drawn[0].rect.right + 2, cell.top, cell.right + 2, cell.bottom};
    EXPECT_GT(canvas.Count(upRoom, SettingColor(9)), 0);
    RECT below;
    table.GetCellRect(0, 1, &below);
    const RECT downRoom{table.drawn[1].rect.right + 2, below.top, below.right + 2, below.bottom};
    EXPECT_GT(canvas.Count(downRoom, SettingColor(10)), 0);
}

TEST_F(TablePaint, CellsOutsideTheUpdateRectangleAreSkipped)
{
    RecordingTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 0x0200, 3);
    for (int row = 0; row < 3; ++row)
        table.SetCellText(0, row, "+1", nullptr);
    RECT second;
    table.GetCellRect(0, 1, &second);
    table.Draw(&canvas.dc, CRect(second));
    EXPECT_EQ(1u, table.drawn.size());
}

}  // namespace
