// The report table's side of the calculation mix-in: one column per drawn formula line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "formula/engine/IndicatorLine.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
bool IsFormulaColumnId(int id) { return id >= kColFirstFormula && id < kColFirstFormula + kFormulaColumnMax; }
constexpr int kMaxPropertyWidth = 12;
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

void CZqGridTable::OnLinesChanged(const std::vector<IndicatorLine*>* lines)
{
    const size_t before = m_columns.size();
    for (size_t i = m_columns.size(); i-- > 0;)
        if (IsFormulaColumnId(m_columns[i]->ColumnId())) {
            delete m_columns[i];
            m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(i));
        }
    const bool removed = m_columns.size() != before;
    int added = 0;
    for (size_t i = 0; lines != nullptr && i < lines->size() && added < kFormulaColumnMax; ++i) {
        IndicatorLine* line = (*lines)[i];
        if (line == nullptr || !line->TestFlags(0x200000))
            continue;
        const int id = kColFirstFormula + added++;
        auto* descriptor = new ColumnDescriptor(static_cast<uint16_t>(id));
        descriptor->text = line->name;
        m_columns.push_back(descriptor);
        m_formulaWidths[static_cast<uint16_t>(m_columns.size() - 1)] = line->name.GetLength() + 1;
    }
    if (!removed && added == 0)
        return;
    RebuildColumnMap();
    // The columns change, the rows stay.
    SetColumnCount(static_cast<int>(m_columns.size()));
    for (int col = 0; col < m_colCount; ++col)
        for (int row = 0; row < m_fixedRowCount && row < m_rowCount; ++row)
            if (GridCell* cell = GetCell(row, col))
                cell->itemData = m_columns[static_cast<size_t>(col)];
    if (m_hWnd != NULL) {
        ResetScrollBars();
        InvalidateGrid();
    }
}

void CZqGridTable::OnLineValue(int column, IndicatorLine* line, int row, void* state, int flags)
{
    if (column < 0 || line == nullptr) {
        // Around a run: hidden at its start, recomputed and shown at its end.
        if (m_hWnd == NULL)
            return;
        if (flags & 0x2) {
            ShowWindow(SW_HIDE);
        } else if (flags & 0x5) {
            CalcAllColumnWidths();
            ResetScrollBars();
            ShowWindow(SW_SHOW);
            InvalidateGrid();
        }
        return;
    }
    FillFormulaColumn(column, line, row, GetRowStock(row + m_fixedRowCount), flags,
                      static_cast<const GridCalcRecord*>(state));
}

void CZqGridTable::FillFormulaColumn(int column, IndicatorLine* line, int row, const StockEntry* stock, int flags,
                                     const GridCalcRecord* record)
{
    const bool textName = record != nullptr && IsTextTargetTable();
    const CString name = textName ? record->GetName() : stock != nullptr ? stock->GetName() : CString();
    const int id = kColFirstFormula + column;
    const int col = GetColumnIndexById(id);
    if (col < 0 || line == nullptr)
        return;
    int width = 0;
    if (auto found = m_formulaWidths.find(static_cast<uint16_t>(col)); found != m_formulaWidths.end())
        width = found->second;
    else if (ColumnProperty* property = GetColProperty(id))
        width = std::min<int>(property->width, kMaxPropertyWidth);
    const int first = std::max(0, row);
    const int n = line->count;
    for (int step = 0; step < n; ++step) {
        const int target = (flags & 1) ? n - 1 - step : step;
        const int gridRow = m_fixedRowCount + first + target;
        if (gridRow >= m_rowCount || target < 0)
            break;
        const double value = line->elements[step].value;
        char text[48];
        if (value == 2147483647.0)
            text[0] = 0;
        else
            std::snprintf(text, sizeof text, "%.3f", value);
        SetItemText(gridRow, col, text);
        if (flags & 0x10 && (stock != nullptr || textName)) {
            if (const int codeCol = GetColumnIndexById(kColCode); codeCol >= 0 && stock != nullptr)
                SetItemText(gridRow, codeCol, stock->GetCode());
            if (const int nameCol = GetColumnIndexById(kColName); nameCol >= 0)
                SetItemText(gridRow, nameCol, name);
        }
        width = std::max<int>(width, static_cast<int>(std::strlen(text)));
    }
    m_formulaWidths[static_cast<uint16_t>(col)] = width;
    if (ColumnProperty* property = GetColProperty(id))
        property->width = ClampColumnWidth(width);
}
