// The report table's sort state: which column the server (or the table itself) sorts by.
#include <algorithm>
#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
double FinanceKey(const StockEntry* stock, int id)
{
    const FinanceRecord* record = stock != nullptr ? FindFinanceData(&stock->key) : nullptr;
    const double v = record != nullptr ? GetFinanceValue(reinterpret_cast<const float*>(record), id) : kInvalidItemValue;
    return v == kInvalidItemValue ? 0 : v;
}

// Whether a comes before b in ascending order of the column.
bool Before(const StockEntry* a, const StockEntry* b, int id)
{
    if (a == nullptr || b == nullptr)
        return a != nullptr && b == nullptr;
    if (id == kColCode)
        return a->GetCode().Compare(b->GetCode()) < 0;
    if (id == kColName)
        return a->GetName().Compare(b->GetName()) < 0;
    return FinanceKey(a, id) < FinanceKey(b, id);
}
}  // namespace

void CZqGridTable::SortRowStocksLocally(int columnId)
{
    const size_t fixed = std::min(m_rowStocks.size(), static_cast<size_t>(std::max(0, m_fixedRowCount)));
    const bool descending = m_sortAscending != 0;
    std::stable_sort(m_rowStocks.begin() + static_cast<ptrdiff_t>(fixed), m_rowStocks.end(),
                     [&](const StockEntry* a, const StockEntry* b) {
                         return descending ? Before(b, a, columnId) : Before(a, b, columnId);
                     });
    // The rows now hold the order themselves: they are bound from the list again.
    m_listSorter.columnId = columnId;
    m_listSorter.direction = m_sortAscending;
    if (GridPageRange* range = GetSelectedRowItem())
        OnPageChanged(range);
}

void CZqGridTable::SetSortState(int extraColumn, uint8_t direction)
{
    m_sortColumn = m_fixedColCount;
    m_sortAscending = direction;
    m_extraSortColumn = extraColumn;
}

int CZqGridTable::GetExtraSortColumn()
{
    return m_extraSortColumn;
}

void CZqGridTable::SortByFirstDataColumn(int extraColumn)
{
    m_sortColumn = m_fixedColCount;
    m_sortAscending = 0;
    m_extraSortColumn = extraColumn;
    SetColumnList(m_columnListText);
    if (ColumnDescriptor* column = GetColumnObject(m_sortColumn))
        ApplyColumnWidth(column->ColumnId());
    InvalidateGrid();
    RequestSorted(m_sortColumn, -1, TRUE);
}

void CZqGridTable::ClearSort(int)
{
    if (m_sortColumn < 0)
        return;
    m_sortColumn = -1;
    if (m_extraSortColumn >= 0) {
        m_extraSortColumn = -1;
        SetColumnList(m_columnListText);
        for (int col = 0; col < m_fixedColCount; ++col)
            ApplyColumnWidthAt(col);
    }
    m_listSorter.keys.clear();
    m_listSorter.columnId = -1;
    // A changed first code character makes the report class take it as a new request and
    // load its stocks again.
    ChartOpenRequest reopened = m_reportRequest;
    reopened.key.code[0] = static_cast<char>(reopened.key.code[0] + 1);
    OpenReport(&reopened, nullptr);
    m_sortAscending = 1;
    m_sortColumn = GetColumnIndexById(kColCode);
    RequestSorted(m_sortColumn, -1, FALSE);
    m_sortColumn = -1;
}

BOOL CZqGridTable::CanSortColumn(int row, int col)
{
    ColumnDescriptor* column = GetColumnObject(col);
    int count = 0;
    uint16_t kind = 0;
    ChartOpenRequest request = m_reportRequest;
    if (column == nullptr || !GetRequestScope(&request, column->ColumnId(), &count, &kind))
        return CZqGridCtrl::CanSortColumn(row, col);
    const uint16_t group = kind & 0xF000;
    if (kind == kReportKindList || kind == kReportKindBlock || group == 0x1000 || group == 0x2000 || group == 0x4000 || group == 0x7000 ||
        group == 0x8000)
        return CZqGridCtrl::CanSortColumn(row, col);
    return FALSE;
}
