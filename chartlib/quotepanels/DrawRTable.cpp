/*
 * Keeps the table's geometry and its cell store. SetupTable copies the line definitions, measures
 * their labels, sizes the cell array and ends in SetBounds, where FitSizes adapts rows and columns
 * to the rectangle. Cells lie in one row-major array, index = row * columns + column, while on
 * screen the rows are stacked into groups that stand side by side. GetCellRect maps a cell to its
 * place relative to firstRow, and text writing and cell repaints go through it. SetupTable has to
 * come before any text is written, because the column count decides which index a cell has.
 */
#include "chartlib/quotepanels/DrawRTable.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/TableMeasureDC.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"

CObject* CDrawRTable::CreateObject() { return new CDrawRTable; }
ZQ_IMPLEMENT_RUNTIMECLASS(CDrawRTable, CZqDrawObj, 0, CDrawRTable::CreateObject)

namespace {

constexpr int16_t kNameColor = 6;  // "名称文本"
// A height per row, not a number of rows: GetDesiredRect multiplies it by rowsPerGroup when there
// is no host to measure a font with.
constexpr int kRowsWithoutHost = 20;

CFont* FontOf(const FontItem* item) { return item != nullptr ? item->font : nullptr; }

}  // namespace

CDrawRTable::CDrawRTable() = default;

CDrawRTable::CDrawRTable(CCutBase* pOwnerPane)
{
    owner = pOwnerPane;
    style = 0;
    groups = 1;
    hoveredCell = -1;
}

CDrawRTable::~CDrawRTable() = default;

const RTableLineDef* CDrawRTable::ColumnDef(int column) const
{
    // Checked against the definitions rather than the column count, which is a separate argument
    // of SetupTable: with columns = 3 and two definitions, column 2 gives null.
    return column >= 0 && column < static_cast<int>(columnDefs.size()) ? columnDefs[column].get() : nullptr;
}

const RTableLineDef* CDrawRTable::RowDef(int row) const
{
    if (row < 0 || rowDefs.empty())
        return nullptr;
    // A list table's single definition is the template of every row.
    if (rowDefs.size() == 1 && TestStyle(kTableFixedRows) == 0)
        return rowDefs[0].get();
    // Otherwise a row needs a definition of its own; a row past the last yields null, which
    // GetCellRect turns into "no rectangle".
    return row < static_cast<int>(rowDefs.size()) ? rowDefs[row].get() : nullptr;
}

const RTableLineDef* CDrawRTable::GoverningDef(int index) const
{
    // A table that was not set up has columns = 0, so this test also guards the divisions below.
    if (!IsValidCell(index) || columns < 1)
        return nullptr;
    // With 3 columns, index 7 is row 2, column 1: row definition 2 governs it under the
    // label-column style, column definition 1 otherwise.
    return TestStyle(kTableLabelColumn) != 0 ? RowDef(index / columns) : ColumnDef(index % columns);
}

const StockEntry* CDrawRTable::StockAt(int i) const
{
    return i >= 0 && i < static_cast<int>(stockRecords.size()) ? stockRecords[i].get() : nullptr;
}

void CDrawRTable::ResizeCells(int64_t count)
{
    // The count arrives in 64 bits so that products of rows, groups and columns cannot wrap before
    // they are limited. Rows beyond the limit simply get no cells.
    count = std::clamp<int64_t>(count, 0, kTableMaxCells);
    cellTexts.SetSize(static_cast<INT_PTR>(count));
}

int CDrawRTable::SetupTable(uint16_t styleBits, int columnCount, int rowsInGroup, int groupCount, FontItem* font,
                            int penStyle, int newMarginX, int newMarginY, const COLORREF* horizontalBorder,
                            const COLORREF* verticalBorder, std::span<const RTableLineDef> newColumns,
                            std::span<const RTableLineDef> newRows, CZqView* pHost)
{
    columnDefs.clear();
    rowDefs.clear();
    // Bits are added to the style and none are cleared, so a second setup keeps what the first one
    // set. Being 16 bits wide, the argument cannot carry the history or second-arrow bits.
    if (styleBits != kTableKeepStyle)
        style |= styleBits;
    // The builders' shape is divided by: at least one column and one group.
    columns = std::clamp(columnCount, 1, kTableMaxCells);
    // Limiting the groups by the columns leaves room for at least one row in each group: 16
    // columns allow at most 4096 groups.
    groups = std::clamp(groupCount, 1, kTableMaxCells / columns);
    rowsPerGroup = rowsInGroup;
    labelFont = font;
    borderPenStyle = penStyle;
    marginX = newMarginX;
    marginY = newMarginY;
    // The addresses are kept, not the colours, so the variables must outlive the table. DrawGrid
    // dereferences them without a test, which is why null becomes kTableBlack.
    horizontalBorderColor = horizontalBorder != nullptr ? horizontalBorder : &kTableBlack;
    verticalBorderColor = verticalBorder != nullptr ? verticalBorder : &kTableBlack;

    CZqView* known = pHost != nullptr ? pHost : host;
    TableMeasureDC measure(known);
    measure.Use(FontOf(labelFont));
    CDC* dc = measure.Get();
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);

    labelWidth = 0;
    for (const RTableLineDef& def : newRows) {
        // The definitions are copied because their sizes are changed below and again by FitSizes
        // at each new rectangle.
        auto row = std::make_unique<RTableLineDef>(def);
        // The label with its terminating byte, so that an empty label still has a height.
        const CSize text = dc->GetTextExtent(row->label, static_cast<int>(std::strlen(row->label)) + 1);
        // A row lower than the font gets its height from the text: a text 16 high gives size 16 +
        // 2 * 3 = 22 and minimum 17.
        if (row->size < metrics.tmHeight) {
            row->size = text.cy + 2 * (text.cy / 5);
            row->minimum = text.cy + 1;
        }
        if (TestStyle(kTableLabelColumn) != 0)
            labelWidth = std::max<int32_t>(labelWidth, text.cx);
        rowDefs.push_back(std::move(row));
    }
    if (newRows.size() > 1) {
        // Several row definitions mean one per row, so the fixed-row style is forced and
        // rowsInGroup is overruled. The division rounds up: 7 rows in 2 groups make 4 per group.
        AddStyle(kTableFixedRows);
        rowsPerGroup = (static_cast<int>(newRows.size()) + groups - 1) / groups;
    }
    for (const RTableLineDef& def : newColumns) {
        auto column = std::make_unique<RTableLineDef>(def);
        const CSize text = dc->GetTextExtent(column->label, static_cast<int>(std::strlen(column->label)));
        // A column narrower than its label is widened to fit it. The zero minimum lets FitSizes
        // replace that width with any positive share.
        if (column->size < text.cx) {
            column->size = text.cx + 2;
            column->minimum = 0;
        }
        columnDefs.push_back(std::move(column));
    }
    const int firstHeight = rowDefs.empty() ? 0 : rowDefs[0]->size;
    // A list fills its height, so the passed row count gives way: 200 high with rows of 22 makes
    // 9. A first height of 0 keeps the passed count and avoids dividing by zero.
    if (TestStyle(kTableFixedRows) == 0 && firstHeight > 0)
        rowsPerGroup = bounds.Height() / firstHeight;
    rowsPerGroup = std::clamp(rowsPerGroup, 1, MaxRowsPerGroup());
    // Has to be known before SetBounds below, since DeflateMargins subtracts it.
    headerHeight = TestStyle(kTableHeader) != 0 ? firstHeight : 0;

    ResizeCells(static_cast<int64_t>(rowsPerGroup) * groups * columns);
    // Fits the rectangle the table already has to the new definitions; the top left corner stays
    // and the extents may change.
    const CRect current = bounds;
    SetBounds(&current, known);
    return 1;
}

// Reduces the outer rectangle to the line area of the first group. With 2 groups, no borders,
// marginX = 2 and a width of 200, the right edge lands at 100 - 2 = 98; a label column then moves
// the left edge in by labelWidth + marginX.
void CDrawRTable::DeflateMargins(RECT& rect) const
{
    if (TestStyle(kTableBorderLeft) != 0)
        rect.left += marginX;
    if (TestStyle(kTableBorderTop) != 0)
        rect.top += marginY;
    if (TestStyle(kTableBorderRight) != 0)
        rect.right -= marginX;
    if (TestStyle(kTableBorderBottom) != 0)
        rect.bottom -= marginY;
    if (TestStyle(kTableHeader) != 0)
        rect.top += marginY + headerHeight;
    // The first group only.
    rect.right = rect.left + (rect.right - rect.left) / std::max(groups, 1) - marginX;
    if (TestStyle(kTableLabelColumn) != 0)
        rect.left += labelWidth + marginX;
}

// Undoes DeflateMargins in the opposite order, so a change to one needs the mirrored change in the
// other. The labels come off first because the group width is multiplied from the left edge: (98 +
// 2) * 2 gives 200 again. A remainder lost in the division does not come back, so 201 also returns
// as 200.
void CDrawRTable::InflateMargins(RECT& rect) const
{
    if (TestStyle(kTableLabelColumn) != 0)
        rect.left -= labelWidth + marginX;
    rect.right = rect.left + (rect.right + marginX - rect.left) * std::max(groups, 1);
    if (TestStyle(kTableHeader) != 0)
        rect.top -= marginY + headerHeight;
    if (TestStyle(kTableBorderBottom) != 0)
        rect.bottom += marginY;
    if (TestStyle(kTableBorderRight) != 0)
        rect.right += marginX;
    if (TestStyle(kTableBorderTop) != 0)
        rect.top -= marginY;
    if (TestStyle(kTableBorderLeft) != 0)
        rect.left -= marginX;
}

int CDrawRTable::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    RECT fitted = *rect;
    // The base class receives the fitted rectangle, so the resulting bounds can be smaller or
    // larger than those asked for.
    FitSizes(fitted);
    return CZqDrawObj::SetBounds(&fitted, pHost);
}

void CDrawRTable::FitSizes(RECT& rect)
{
    RECT inner = rect;
    DeflateMargins(inner);
    int w = inner.right - inner.left;
    int h = inner.bottom - inner.top;
    const int perGroup = std::max(rowsPerGroup, 1);

    if (rowDefs.size() == 1) {
        RTableLineDef& row = *rowDefs[0];
        if (TestStyle(kTableFixedRows) != 0) {
            // A single fixed row with a percentage ignores the figure and takes an equal part of
            // the height.
            if (row.Has(kLinePercent))
                row.size = rowsPerGroup > 0 ? h / rowsPerGroup : h;
        } else {
            // The extra 10 admits a last row that nearly fits: 95 high with rows of 21 gives 105 /
            // 21 = 5 rows instead of 4.
            int n = row.size > 0 ? (h + 10) / row.size : h + 10;
            n = std::clamp(n, 1, MaxRowsPerGroup());
            // Cells are added when more rows fit, but none are removed when fewer do, so texts
            // survive a shrinking pane.
            if (n > rowsPerGroup) {
                const int grow = n - std::max(rowsPerGroup, filledRows);
                if (grow > 0)
                    AddRows(grow);
            }
            rowsPerGroup = n;
        }
        // The list height can exceed the given one, because the last row may stick out: 5 rows of
        // 21 need 105 where 95 was offered. It is computed in 64 bits and cut back to the int
        // range.
        const int64_t listHeight = static_cast<int64_t>(rowsPerGroup) * row.size;
        h = static_cast<int>(std::min<int64_t>(std::max<int64_t>(h, listHeight), INT32_MAX));
    } else if (!rowDefs.empty()) {
        int tallest = 0;
        for (int g = 0; g < groups; ++g) {
            int sum = 0;
            for (int k = 0; k < perGroup; ++k) {
                const size_t index = static_cast<size_t>(g) * perGroup + k;
                if (index >= rowDefs.size())
                    break;
                RTableLineDef& row = *rowDefs[index];
                if (row.Has(kLineFill))
                    continue;
                if (row.Has(kLineEqual)) {
                    const int share = h / perGroup;
                    row.size = share > row.minimum ? share : row.minimum;
                } else if (row.Has(kLinePercent)) {
                    // A share of the height, as equal-share rows are sized from it.
                    const int share = static_cast<int>(static_cast<int64_t>(row.Percent()) * h / 100);
                    row.size = share > row.minimum ? share : row.minimum;
                }
                sum += row.size;
            }
            // Groups stand side by side, so the tallest one sets the height of the table.
            tallest = std::max(tallest, sum);
        }
        h = tallest;
    }

    // If several columns are marked to fill, the last one wins and the others count with the size
    // they have.
    int fill = -1;
    for (size_t i = 0; i < columnDefs.size(); ++i) {
        RTableLineDef& column = *columnDefs[i];
        if (column.Has(kLineFill)) {
            fill = static_cast<int>(i);
        } else if (column.Has(kLinePercent)) {
            // A share of 15 percent of 200 is 30. Where the share does not exceed the minimum the
            // column keeps its present size, whereas a row drops to its minimum.
            const int share = static_cast<int>(static_cast<int64_t>(column.Percent()) * w / 100);
            if (share > column.minimum)
                column.size = share;
        } else if (column.Has(kLineEqual)) {
            const int share = w / columns;
            if (share > column.minimum)
                column.size = share;
        }
    }
    int sum = 0;
    for (size_t i = 0; i < columnDefs.size(); ++i)
        if (static_cast<int>(i) != fill)
            sum += columnDefs[i]->size;
    // The fill column takes what the others leave: 200 - 150 = 50. With 190 used and a minimum of
    // 30 it still gets 30, and the table grows to 220.
    if (fill >= 0) {
        RTableLineDef& column = *columnDefs[fill];
        column.size = std::max(w - sum, column.minimum);
        w = sum + column.size;
    } else {
        w = sum;
    }

    // Works on a rectangle at the origin, because just its extents are wanted; the caller's left
    // and top stay untouched.
    RECT outer{0, 0, w, h};
    InflateMargins(outer);
    rect.right = rect.left + (outer.right - outer.left);
    rect.bottom = rect.top + (outer.bottom - outer.top);
}

int CDrawRTable::GetCellRect(int column, int row, RECT* out) const
{
    // Emptied first, so that a failing call leaves an empty rectangle and not an old one.
    if (out != nullptr)
        *out = RECT{0, 0, 0, 0};
    // Positions count from the scrolled first row, so rows above it have no rectangle. With 10
    // rows per group and firstRow = 5, row 18 is position 13: group 1, fourth row.
    const int64_t position = static_cast<int64_t>(row) - firstRow;
    const int perGroup = std::max(rowsPerGroup, 1);
    if (out == nullptr || position < 0 || position >= static_cast<int64_t>(groups) * perGroup || column < 0 || column >= columns ||
        column >= static_cast<int>(columnDefs.size()))
        return 0;
    RECT inner = bounds;
    DeflateMargins(inner);
    const int groupWidth = bounds.Width() / std::max(groups, 1);
    const int group = static_cast<int>(position / perGroup);
    const int inGroup = static_cast<int>(position % perGroup);

    // The first column pushes the later ones by at least 55: with a size of 40, column 1 still
    // starts 55 further right.
    int x = inner.left;
    for (int c = 0; c < column; ++c)
        x += c == 0 ? std::max(columnDefs[0]->size, 55) : columnDefs[c]->size;
    int width = columnDefs[column]->size;
    if (column == 4)
        width = std::min(width, 40);

    int y = inner.top;
    const int firstOfGroup = firstRow + group * perGroup;
    const bool list = rowDefs.size() == 1 && TestStyle(kTableFixedRows) == 0;
    // Rows of a list share one height, so the top is a product; the clamp keeps the addition to
    // inner.top from overflowing. In other tables heights differ, and the loop below adds up the
    // rows above.
    if (list && !rowDefs.empty())
        y += static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(inGroup) * rowDefs[0]->size, INT32_MIN / 2,
                                                  INT32_MAX / 2));
    for (int k = 0; !list && k < inGroup; ++k) {
        const RTableLineDef* def = RowDef(firstOfGroup + k);
        if (def == nullptr)
            return 0;
        y += def->size;
    }
    const RTableLineDef* own = RowDef(firstOfGroup + inGroup);
    if (own == nullptr)
        return 0;
    x += group * groupWidth;
    *out = RECT{x, y, x + width, y + own->size};
    return 1;
}

int CDrawRTable::MaxRowsPerGroup() const
{
    // The largest count that keeps rows * groups * columns within the cell limit: 2 groups of 4
    // columns allow 8192 rows.
    return std::max(1, kTableMaxCells / (std::max(groups, 1) * std::max(columns, 1)));
}

int CDrawRTable::SetCellText(int column, int row, const char* text, CDC*)
{
    // A column beyond the last is no cell: nothing is stored and nothing reported done.
    if (column < 0 || row < 0 || column >= columns)
        return 0;
    const int64_t index = static_cast<int64_t>(row) * columns + column;
    if (index >= CellCount())
        return 0;
    // The text is stored from here on whatever the result: a row scrolled out of view returns 0
    // and still keeps its text.
    cellTexts[static_cast<INT_PTR>(index)] = text != nullptr ? text : "";
    RECT cell;
    const int rectRow = TestStyle(kTableLabelColumn) != 0 && row >= static_cast<int>(rowDefs.size()) ? 0 : row;
    const int valid = GetCellRect(column, rectRow, &cell);
    // Merely notes the area to repaint. Nothing is requested from the host here, so a caller has
    // to do that after writing.
    repaintRect = cell;
    return valid != 0 && !::IsRectEmpty(&cell) ? 1 : 0;
}

void CDrawRTable::GetCellText(int index, CString& out) const
{
    // For an invalid index the caller's string stays as it was.
    if (IsValidCell(index))
        out = cellTexts[index];
}

int CDrawRTable::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    stockRecords.clear();
    ReleaseData();
    stockCount = 0;
    if (stocks != nullptr && count > 0) {
        for (int i = 0; i < count; ++i) {
            // Records are held by pointer, so their addresses do not change while the vector grows
            // or after the first one is passed to SetStockRecord.
            auto copy = std::make_unique<StockEntry>();
            copy->CopyFrom(&stocks[i]);
            stockRecords.push_back(std::move(copy));
        }
        stockCount = count;
        SetStockRecord(stockRecords[0].get());
    }
    for (INT_PTR i = 0; i < cellTexts.GetSize(); ++i)
        cellTexts[i].Empty();

    const ColorItem* nameColor = GetPublicData()->FindColorItem(kNameColor);
    const RTableLineDef* first = ColumnDef(0);
    // The name column is recognised by the address of its colour, not by the colour value: its
    // definition must point at the setting itself.
    if (nameColor != nullptr && first != nullptr && first->valueColor == &nameColor->color &&
        TestStyle(kTableHeader) != 0) {
        const int n = std::min<int64_t>(stockCount, static_cast<int64_t>(rowsPerGroup) * groups);
        for (int i = 0; i < n; ++i) {
            // One byte longer than the name field and zeroed, so a name that fills the field is
            // still terminated.
            char name[kStockNameSize + 1] = {};
            std::memcpy(name, stockRecords[i]->name, kStockNameSize);
            SetCellText(0, i, name, nullptr);
        }
        // Drawing and hit testing stop at filledRows. Without a name column it is left alone here,
        // and the panel has to maintain it.
        filledRows = n;
    }
    CZqView* known = pHost != nullptr ? pHost : host;
    // Returns to the top and also requests the repaint for all the changes above.
    SetScrollPos(known, 0, 0);
    return 1;
}

void CDrawRTable::GetDesiredRect(RECT* out) const
{
    if (out == nullptr)
        return;
    *out = bounds;
    int lineHeight = kRowsWithoutHost;
    if (host != nullptr) {
        TableMeasureDC measure(host);
        measure.Use(FontOf(labelFont));
        TEXTMETRICA metrics{};
        if (measure.Get()->GetTextMetrics(&metrics))
            lineHeight = metrics.tmHeight;
    }
    // For 10 rows and a font 16 high the wanted height is 160; without a host it is 200.
    out->bottom = out->top + rowsPerGroup * lineHeight;
}

void CDrawRTable::AddRows(int count)
{
    // Counts table rows of one cell per column, not rows per group. The cells go to the end of the
    // array, so existing indexes keep their meaning.
    if (count > 0)
        ResizeCells(CellCount() + static_cast<int64_t>(count) * std::max(columns, 1));
}

POINT CDrawRTable::SplitCellIndex(int index) const
{
    if (index < 0 || index >= CellCount() || columns < 1)
        return POINT{-1, -1};
    // The inverse of row * columns + column: with 4 columns, index 9 is column 1, row 2.
    return POINT{index % columns, index / columns};
}

void CDrawRTable::SetScrollPos(CZqView* pHost, int column, int row)
{
    // Callers may pass positions out of range, since both are brought back into it; an empty table
    // always ends at row 0.
    firstColumn = std::clamp(column, 0, std::max(columns, 0));
    firstRow = std::clamp(row, 0, std::max(filledRows, 0));
    RepaintTable(pHost);
}

void CDrawRTable::RepaintTable(CZqView* pHost)
{
    repaintRect = bounds;
    if (CZqView* known = pHost != nullptr ? pHost : host)
        known->InvalidateObject(this);
}

void CDrawRTable::RepaintCell(int column, int row, CZqView* pHost)
{
    // A cell that is scrolled out has no rectangle and needs no repaint. The rectangle is widened
    // by 2 because Draw puts the focus frame 1 outside the cell.
    RECT cell;
    if (GetCellRect(column, row, &cell) == 0)
        return;
    ::InflateRect(&cell, 2, 2);
    repaintRect = cell;
    if (CZqView* known = pHost != nullptr ? pHost : host)
        known->InvalidateObject(this);
}

int CDrawRTable::FocusIndex() const
{
    // Also covers the state without a focus, which SelectCell marks with -1 in both fields.
    if (focusColumn < 0 || focusRow < 0 || focusColumn >= columns)
        return -1;
    const int64_t index = static_cast<int64_t>(focusRow) * columns + focusColumn;
    return index < CellCount() ? static_cast<int>(index) : -1;
}

int CDrawRTable::IsShowingStock(const StockKey& key) const
{
    const StockEntry* mine = GetStockRecord();
    return mine != nullptr && IsSameStock(&mine->key, &key) ? 1 : 0;
}
