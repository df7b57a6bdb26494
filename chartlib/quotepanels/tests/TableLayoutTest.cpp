#include <string>
#include "TableFixture.h"

namespace {

class TableLayout : public ::testing::Test {
protected:
    void SetUp() override { LoadSettingsOnce(); }

    // A table at rect set up with the definitions.
    void Setup(CDrawRTable& table, RECT rect, uint16_t styleBits, int columns, int groups, FontItem* font,
               const std::vector<RTableLineDef>& cols, const std::vector<RTableLineDef>& rows)
    {
        table.bounds = rect;
        ASSERT_EQ(1, table.SetupTable(styleBits, columns, 0, groups, font, PS_SOLID, 0, 0, nullptr, nullptr, cols,
                                      rows, &host));
    }

    PlainHost host;
    std::unique_ptr<FontItem> font12 = MakeFont(12);
    std::unique_ptr<FontItem> font16 = MakeFont(16);
};

TEST_F(TableLayout, RowDefinitionsOverTwoGroupsFillTheLeftStripThenTheRight)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 300, 800}, 0, 1, 2, font12.get(), {Line(50, 0x0200)}, Lines(36, 20, 0));
    EXPECT_NE(0u, table.TestStyle(kTableFixedRows));
    EXPECT_EQ(18, table.rowsPerGroup);
    EXPECT_EQ(36, table.CellCount());

    RECT first, last, right, rightLast;
    ASSERT_EQ(1, table.GetCellRect(0, 0, &first));
    ASSERT_EQ(1, table.GetCellRect(0, 17, &last));
    ASSERT_EQ(1, table.GetCellRect(0, 18, &right));
    ASSERT_EQ(1, table.GetCellRect(0, 35, &rightLast));
    const int groupWidth = table.bounds.Width() / 2;
    EXPECT_EQ(first.left, last.left);
    EXPECT_EQ(first.top + 17 * 20, last.top);
    EXPECT_EQ(first.left + groupWidth, right.left);
    EXPECT_EQ(first.top, right.top);
    EXPECT_EQ(last.top, rightLast.top);
    RECT none;
    EXPECT_EQ(0, table.GetCellRect(0, 36, &none));
    EXPECT_TRUE(::IsRectEmpty(&none));
}

TEST_F(TableLayout, ListRowsFollowTheHeightAndTheCellArrayGrows)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 100, 200}, 0, 2, 1, font12.get(), {Line(40, 0x0200), Line(40, 0x0200)}, {Line(18, 0)});
    EXPECT_EQ(0u, table.TestStyle(kTableFixedRows));
    EXPECT_EQ(11, table.rowsPerGroup);  // (200 + 10) / 18
    EXPECT_EQ(22, table.CellCount());
    table.filledRows = 11;
    table.SetCellText(1, 10, "+1", nullptr);

    const RECT taller{0, 0, 100, 400};
    table.SetBounds(&taller, &host);
    EXPECT_EQ(22, table.rowsPerGroup);  // (400 + 10) / 18
    EXPECT_EQ(44, table.CellCount());
    CString kept;
    table.GetCellText(21, kept);
    EXPECT_STREQ("+1", kept);
}

TEST_F(TableLayout, ATinyTemplateOverATallPaneKeepsTheCellArrayBounded)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 100, 100}, 0, 3, 1, font12.get(), Lines(3, 20, 0x0200), {Line(30, 0)});
    table.rowDefs[0]->size = 1;
    const RECT tall{0, 0, 100, 2000000};
    table.SetBounds(&tall, &host);
    EXPECT_LE(table.CellCount(), kTableMaxCells);
    EXPECT_LE(static_cast<int64_t>(table.rowsPerGroup) * table.columns, kTableMaxCells);
    RECT cell;
    EXPECT_EQ(1, table.GetCellRect(2, table.rowsPerGroup - 1, &cell));
}

TEST_F(TableLayout, ARowBelowTheLineHeightTakesTheTextHeightAndTwoFifths)
{
    const int textHeight = TextHeightOf(font16->font);
    ASSERT_EQ(16, textHeight);

    CDrawRTable table(nullptr);

    table.SetHost(&host);
    Setup(table, {0, 0, 200, 200}, 0, 1, 1, font16.get(), {Line(50, 0x0200)}, {Line(0, 0), Line(30, 0)});
    EXPECT_EQ(22, table.rowDefs[0]->size);  // 16 + 2 x (16 / 5)
    EXPECT_EQ(17, table.rowDefs[0]->minimum);
    EXPECT_EQ(30, table.rowDefs[1]->size);
}

TEST_F(TableLayout, TheFirstColumnIsWidenedAndTheFifthNarrowed)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 400, 100}, 0, 5, 1, font12.get(), Lines(5, 30, 0x0200), {Line(20, 0)});
    table.columnDefs[4]->size = 70;
    RECT first, second, fifth;
    ASSERT_EQ(1, table.GetCellRect(0, 0, &first));
    ASSERT_EQ(1, table.GetCellRect(1, 0, &second));
    ASSERT_EQ(1, table.GetCellRect(4, 0, &fifth));
    EXPECT_GE(second.left - first.left, 55);
    EXPECT_EQ(40, fifth.right - fifth.left);
    EXPECT_EQ(first.left + 55 + 3 * 30, fifth.left);
}

TEST_F(TableLayout, FittingSizesColumnsByPercentShareAndFill)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    std::vector<RTableLineDef> cols = {Line(10, 0x0400 | 25), Line(10, 0x0800), Line(10, 0x0100), Line(5, 0x0400 | 150)};
    Setup(table, {0, 0, 200, 100}, 0, 4, 1, font12.get(), cols, {Line(20, 0)});
    EXPECT_EQ(50, table.columnDefs[0]->size);      // 25 % of 200
    EXPECT_EQ(50, table.columnDefs[1]->size);      // 200 / 4 columns
    EXPECT_EQ(5, table.columnDefs[3]->size);       // above 100 % counts as 0
    EXPECT_EQ(95, table.columnDefs[2]->size);      // the rest
    EXPECT_EQ(200, table.bounds.Width());
}

TEST_F(TableLayout, MarginsDeflateAndInflateBackAndGroupsSplitTheWidth)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    table.bounds = CRect(10, 20, 210, 220);
    table.SetupTable(kTableBorders | kTableHeader | kTableLabelColumn, 1, 0, 2, font12.get(), PS_SOLID, 3, 4, nullptr,
                     nullptr, std::vector<RTableLineDef>{Line(20, 0x0200)}, Lines(4, 20, 0x0200), &host);
    RECT r = {10, 20, 210, 220};
    table.DeflateMargins(r);
    EXPECT_EQ(10 + 3 + table.labelWidth + 3, r.left);
    EXPECT_EQ(20 + 4 + 4 + table.headerHeight, r.top);
    EXPECT_EQ(220 - 4, r.bottom);
    table.InflateMargins(r);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(220, r.bottom);
    EXPECT_NEAR(210, r.right, 2);
}

TEST_F(TableLayout, ALongLabelKeepsSixtyThreeCharacters)
{
    const std::string seventy(70, 'x');
    RTableLineDef def;
    def.Init(10, seventy.c_str(), 0x0a00, DT_CENTER, nullptr, nullptr, 7);
    EXPECT_EQ(63u, std::strlen(def.label));
    EXPECT_EQ(0x0a, def.flags);
    EXPECT_EQ(7, def.extra);
    EXPECT_EQ(kLineNoSeparator, def.separatorPenStyle);
    def.SetLabel(nullptr);
    EXPECT_STREQ("", def.label);
}

TEST_F(TableLayout, ABuilderWithNoGroupsOrColumnsDividesByNothing)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 100, 100}, 0, 0, 0, font12.get(), {}, Lines(3, 20, 0));
    EXPECT_EQ(1, table.groups);
    EXPECT_EQ(1, table.columns);
    RECT cell;
    EXPECT_EQ(0, table.GetCellRect(0, 0, &cell));  // no column definition
    EXPECT_EQ(0, table.SetCellText(0, 0, "x", nullptr));
    const POINT split = table.SplitCellIndex(2);
    EXPECT_EQ(0, split.x);
    EXPECT_EQ(2, split.y);
}

TEST_F(TableLayout, CellTextsOutsideTheTableAreRefusedAndNothingIsStored)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 200, 100}, 0, 2, 1, font12.get(), Lines(2, 40, 0x0200), Lines(3, 20, 0));
    EXPECT_EQ(1, table.SetCellText(1, 2, "+5", nullptr));
    EXPECT_EQ(0, table.SetCellText(2, 0, "beyond", nullptr));  // a column beyond the last
    EXPECT_EQ(0, table.SetCellText(-1, 0, "x", nullptr));
    EXPECT_EQ(0, table.SetCellText(0, 3, "x", nullptr));
    for (int i = 0; i < table.CellCount(); ++i) {
        CString text;
        table.GetCellText(i, text);
        EXPECT_EQ(i == 5 ? CString("+5") : CString(""), text) << i;
    }
    const POINT outside = table.SplitCellIndex(6);
    EXPECT_EQ(-1, outside.x);
    EXPECT_EQ(-1, table.SplitCellIndex(-1).y);
}

TEST_F(TableLayout, StockNamesFillTheNameColumnAndBecomeTheFilledRows)
{
    StockEntry stocks[3];
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (int i = 0; i < 3; ++i) {
        stocks[i].key.type = 0x1101;
        std::strncpy(stocks[i].name, names[i], sizeof stocks[i].name);
    }
    const COLORREF* nameColor = &GetPublicData()->FindColorItem(6)->color;
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    table.bounds = CRect(0, 0, 200, 60);
    table.SetupTable(kTableHeader, 2, 0, 1, font12.get(), PS_SOLID, 0, 0, nullptr, nullptr,
                     std::vector<RTableLineDef>{Line(60, 0x8200, DT_LEFT, "名称", nameColor), Line(60, 0x0200)},
                     std::vector<RTableLineDef>{Line(20, 0)}, &host);
    ASSERT_GE(table.rowsPerGroup, 2);
    table.SetCellText(1, 0, "+1", nullptr);
    table.SetStocks(stocks, 3, &host);
    const int shown = std::min(3, table.rowsPerGroup);
    EXPECT_EQ(shown, table.filledRows);
    EXPECT_EQ(3, table.stockCount);
    CString text;
    table.GetCellText(0, text);
    EXPECT_STREQ("Alpha", text);
    table.GetCellText(2, text);
    EXPECT_STREQ("Beta", text);
    table.GetCellText(1, text);
    EXPECT_STREQ("", text);  // emptied
    ASSERT_NE(nullptr, table.GetStockRecord());
    EXPECT_STREQ("Alpha", table.GetStockRecord()->GetName());
    EXPECT_FALSE(host.redraws.empty());
    EXPECT_EQ(table.bounds, host.redraws.back());
}

TEST_F(TableLayout, ScrollPositionsAreClampedAndTheDesiredHeightFollowsTheRows)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, {0, 0, 200, 100}, 0, 2, 1, font12.get(), Lines(2, 40, 0x0200), Lines(5, 20, 0));
    table.filledRows = 3;
    table.SetScrollPos(&host, 9, 9);
    EXPECT_EQ(2, table.firstColumn);
    EXPECT_EQ(3, table.firstRow);
    table.SetScrollPos(&host, -1, -1);
    EXPECT_EQ(0, table.firstColumn);
    EXPECT_EQ(0, table.firstRow);

    CDC measure;
    measure.Attach(::CreateCompatibleDC(NULL));
    HGDIOBJ old = ::SelectObject(measure.GetSafeHdc(), font12->font->GetSafeHandle());
    TEXTMETRICA metrics{};
    measure.GetTextMetrics(&metrics);
    ::SelectObject(measure.GetSafeHdc(), old);
    ::DeleteDC(measure.Detach());
    RECT desired;
    table.GetDesiredRect(&desired);
    EXPECT_EQ(table.bounds.top + 5 * metrics.tmHeight, desired.bottom);
    CDrawRTable hostless(nullptr);
    hostless.SetHost(nullptr);
    hostless.rowsPerGroup = 4;
    hostless.GetDesiredRect(&desired);
    EXPECT_EQ(80, desired.bottom - desired.top);
}

TEST(TableClass, TheTableIsMadeByItsClassName)
{
    const CRuntimeClass* made = RUNTIME_CLASS(CDrawRTable);
    EXPECT_EQ(0u, made->m_wSchema);
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CDrawRTable"));
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CZqDrawObj)));
    auto* table = static_cast<CDrawRTable*>(object.get());
    EXPECT_EQ(1, table->groups);
    EXPECT_EQ(-1, table->hoveredCell);
}

}  // namespace
