// The report table's side of the calculation mix-in: one column per drawn formula line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "formula/engine/IndicatorLine.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "platform/classlib/DC.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/grid/GridCalcHelper.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
// Turns the drawn lines of a formula into columns and their values into cell texts. OnLinesChanged
// comes first: it makes the columns and writes each column's id into its line. OnLineValue then
// hands each line to FillFormulaColumn, which finds the column by that id, makes rows where the
// target has none and widens the column to fit. A call without a line marks the begin or end of a
// run. When m_rowFormula is set, OnLinesChanged leaves the rows alone and has
// RebuildWithFormulaColumns change the columns.
bool IsFormulaColumnId(int id) { return id >= kColFirstFormula && id < kColFirstFormula + kFormulaColumnMax; }
constexpr int kMaxPropertyWidth = 12;
constexpr uint32_t kLineShownAsColumn = 0x200000;
constexpr int32_t kColumnStyleOwnColour = 0x1000;      // cell texts in the column's colour
constexpr int32_t kColumnStyleNumericSort = 0x60000;
constexpr int32_t kColumnStyleFirstLine = 0x80000;
constexpr int32_t kTextTargetOpenType = 162;
constexpr uint32_t kTextTargetSubType = 30999;
}  // namespace

bool CZqGridTable::IsTextTargetTable() const
{
    return m_reportRequest.openType == kTextTargetOpenType && m_reportRequest.subType == kTextTargetSubType;
}

int CZqGridTable::GetFormulaColumnCount() const
{
    return static_cast<int>(std::count_if(m_columns.begin(), m_columns.end(), [](const ColumnDescriptor* c) {
        return IsFormulaColumnId(c->ColumnId());
    }));
}

void CZqGridTable::ClearRowList()
{
    m_rowStocks.clear();
}

void CZqGridTable::OnLinesChanged(const std::vector<IndicatorLine*>* lines)
{
    // The widths are kept by column index, which means another column once the columns change.
    m_formulaWidths.clear();
    // Without lines and without a formula column on show there is nothing to take away, so no
    // rebuild is done.
    if (!m_rowFormula.IsEmpty()) {
        // A stock report keeps its rows and its own columns; only the line columns change.
        if (lines != nullptr || GetFormulaColumnCount() > 0)
            RebuildWithFormulaColumns(lines);
        return;
    }
    if (lines == nullptr) {
        // The lines are about to be freed: no column keeps a reference to a line's colour.
        for (ColumnDescriptor* column : m_columns)
            if (IsFormulaColumnId(column->ColumnId()))
                column->ForgetOwnColour();
        DeleteNonFixedRows();
        ClearRowList();
        ReportTabSetting reset;
        reset.flags = kInitColumns;
        // One row, and that one fixed: only the heading row is left.
        reset.rows = 1;
        reset.columns = 1;
        reset.fixedRows = 1;
        reset.value1 = 3;
        reset.value2 = 0;
        reset.columnList = m_columnListText;  // the table's own column list, rebuilt
        // The qualified name runs this class's own InitTable even where a derived class overrides
        // it.
        CZqGridTable::InitTable(&reset);
        return;
    }
    DeleteColumn(m_fixedColCount - 1, FALSE);
    for (size_t i = 0; i < lines->size() && i < static_cast<size_t>(kFormulaColumnMax); ++i) {
        IndicatorLine* line = (*lines)[i];
        if (line == nullptr || !line->TestFlags(kLineShownAsColumn))
            continue;
        const int id = kColFirstFormula + static_cast<int>(i);
        line->int32_76 = id;  // the line's column id
        InsertColumn(id, -1, TRUE);  // an id that has a column keeps it
        // The table's own heading and width: another table may show other lines under the id.
        if (ColumnDescriptor* column = FindColumnObject(id)) {
            // The column is given the address of the line's colour, so a line must outlive its
            // column's use of it; the branch for null lines ends that use.
            column->UseOwnRecord(line->name, line->name.GetLength() + 1, reinterpret_cast<COLORREF*>(&line->color));
            *column->mask |= kColumnStyleOwnColour;
            if (id == kColFirstFormula)
                *column->mask = (*column->mask & ~kColumnStyleNumericSort) | kColumnStyleFirstLine;
        }
        ApplyColumnWidth(id);
    }
    ReportTabSetting empty;
    empty.flags = 0x200000;
    empty.rows = 0;
    empty.columns = 1;
    empty.fixedRows = 1;
    empty.value1 = 3;
    empty.value2 = 0;
    empty.columnList = m_columnListText;
    InitTable(&empty);
    SetFixedColumnCount(m_fixedColCount + 1);
}

void CZqGridTable::OnLineValue(int position, IndicatorLine* line, GridCalcRecord* target, int* rowRef, int flags)
{
    // A null line carries no value; the flags then tell where the run stands.
    if (line != nullptr) {
        FillFormulaColumn(position, line, target, rowRef, 0, flags);
        return;
    }
    // A run's begin hides the table while this thread calculates; its end shows it again.
    if ((flags & (kCalcRestart | kCalcFirstStep)) != 0 && !IsWorkerRunning() && m_hWnd != NULL)
        ShowWindow(SW_HIDE);
    // kCalcRestart passes both tests, so one call hides the table, finishes the run and shows it
    // again. kCalcFirstStep alone stops here, and the table waits for kCalcLastStep.
    if ((flags & (kCalcRestart | kCalcLastStep)) == 0)
        return;
    RenumberRows();
    ChangeFocusCell(GridCellId{m_fixedRowCount, m_fixedColCount});
    HDC dc = GetGridDC();
    // Read after the focus has moved, so the selection covers the row that really has it.
    const int focusRow = m_focusCell.row;
    CDC gridDC;
    if (dc != NULL)
        gridDC.Attach(dc);
    SetSelectedRange(dc != NULL ? &gridDC : nullptr, focusRow, focusRow, TRUE, 0);
    // The DC belongs to the window. Left attached, it would be deleted by the destructor of
    // gridDC, and CalcRowTextHeight still needs it below.
    if (dc != NULL)
        gridDC.Detach();
    if (const int height = CalcRowTextHeight(0, 0, dc); height != 0)
        SetRowHeight(0, height);
    if (dc != NULL)
        ::ReleaseDC(m_hWnd, dc);
    ResetScrollBars();
    if (m_hWnd != NULL)
        ShowWindow(SW_SHOW);
}

void CZqGridTable::FillFormulaColumn(int, IndicatorLine* line, const GridCalcRecord* target, int* rowRef, int,
                                     int flags)
{
    // A count of 0 passes on purpose of the row logic below: such a target still gets one row.
    if (line == nullptr || rowRef == nullptr || line->count < 0)
        return;
    const int id = line->int32_76;
    const int col = id >= 0 ? GetColumnIndexById(id) : -1;
    // A line whose column is not in this table is passed over.
    if (col < 0)
        return;
    const int n = line->count;
    if (*rowRef == 0) {
        // The target has no row yet: room after the rows (0x10) or right after the fixed ones (1).
        int row = -1;
        if (flags & kCalcStep)
            row = m_rowCount;
        else if (flags & kCalcRestart)
            row = m_fixedRowCount;
        if (row < 0)
            return;
        if (flags & kCalcStep) {
            // With 8 rows and 3 values the count becomes 11 and the values go to rows 8 to 10.
            SetRowCount(row + std::max(1, n));
        } else {
            // Each insert at the same index pushes the former one down; the new rows are all
            // empty, so their order does not matter.
            for (int k = 0; k < std::max(1, n); ++k)
                InsertRow("", row);
        }
        *rowRef = row;
        if ((flags & kCalcStep) && target != nullptr) {
            const StockEntry* stock = FindStock(&target->key, false);
            // A text target is named by the target itself; elsewhere the name comes from the stock
            // table, and an unknown stock gets an empty one.
            const CString name = IsTextTargetTable() ? target->GetName() : stock != nullptr ? stock->GetName() : CString();
            for (int k = 0; k < std::max(1, n); ++k) {
                if (const int codeCol = GetColumnIndexById(kColCode); codeCol >= 0)
                    SetItemText(row + k, codeCol, target->key.GetCode());
                if (const int nameCol = GetColumnIndexById(kColName); nameCol >= 0)
                    SetItemText(row + k, nameCol, name);
            }
        }
    }
    const int first = *rowRef;
    int width = 0;
    // Within one set of lines the width only grows. The first call for a column starts from its
    // own width, held to 12: a width of 20 starts as 12, and a text of 8 characters, asking for 9,
    // leaves it there.
    if (auto found = m_formulaWidths.find(static_cast<uint16_t>(col)); found != m_formulaWidths.end())
        width = found->second;
    else
        width = std::min(GetColumnWidthById(FindColumnObject(id)), kMaxPropertyWidth);
    for (int step = 0; step < n && line->elements != nullptr; ++step) {
        const int gridRow = first + step;
        // Values past the last grid row are dropped; no rows are added for them here.
        if (gridRow >= m_rowCount)
            break;
        const double value = line->elements[step].value;
        char text[48];
        // This number marks a step without a value and gives an empty text. Longer numbers than
        // the buffer holds are cut by snprintf.
        if (value == 2147483647.0)
            text[0] = 0;
        else
            std::snprintf(text, sizeof text, "%.3f", value);
        SetItemText(gridRow, col, text);
        width = std::max<int>(width, static_cast<int>(std::strlen(text)) + 1);
    }
    m_formulaWidths[static_cast<uint16_t>(col)] = width;
    SetColumnWidthById(FindColumnObject(id), width);
    ApplyColumnWidth(id);
}
