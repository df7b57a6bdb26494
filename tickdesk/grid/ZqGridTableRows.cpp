// The report table's rows: the stock list they are bound to, and binding grid rows to it.
#include <algorithm>
#include <new>
#include "shared/market/StockCompare.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
// Keeps the list of stocks behind the report table and writes it into the grid's cells. The list,
// m_rowStocks, starts with one null entry per fixed row, so its indexes are row numbers of the
// unpaged table; the cells hold what a row shows right now. Under a page or a sort the two differ,
// which is why GetRowStock reads the list and GetStockAtRow the cells. The list is set first, then
// the row count, and then the rows are filled.
constexpr uint32_t kFocusRowState = 0x22;
constexpr int kRowsWhenNoneVisible = 25;

// Empties texts and state but keeps itemData, so a cleared row still answers GetStockAtRow with
// its stock until it is filled again.
void ClearCell(GridCell* cell)
{
    if (cell == nullptr)
        return;
    cell->state = 0;
    cell->text.Empty();
    cell->altText.Empty();
}
}  // namespace

void CZqGridTable::ClearRowStocks()
{
    // Only pointers are dropped; the stock entries themselves are not freed.
    m_rowStocks.clear();
    m_rowStocks.shrink_to_fit();
}

void CZqGridTable::AddRowStock(StockEntry* stock)
{
    m_rowStocks.push_back(stock);
}

void CZqGridTable::ResetRowStocks()
{
    ClearRowStocks();
    // The null entries stand for the heading rows: with one fixed row the first stock gets index
    // 1.
    m_rowStocks.resize(static_cast<size_t>(std::max(0, m_fixedRowCount)), nullptr);
    m_markedStockIndex = -1;
}

// Binds the table to the first count stocks of the list, null entries included. An empty list or a
// count below 1 returns 0 and leaves the old rows bound.
int CZqGridTable::SetRowStocksFromList(const std::vector<StockEntry*>& list, int count)
{
    count = std::min(count, static_cast<int>(list.size()));
    if (count <= 0)
        return 0;
    ResetRowStocks();
    for (int i = 0; i < count; ++i) {
        AddRowStock(list[static_cast<size_t>(i)]);
        // The first stock equal to the request's key is marked, counted from 1: a match at list
        // index 2 gives 3.
        if (m_markedStockIndex == -1 && list[static_cast<size_t>(i)] != nullptr &&
            IsSameStock(&list[static_cast<size_t>(i)]->key, &m_reportRequest.key))
            m_markedStockIndex = i + 1;
    }
    return count;
}

int CZqGridTable::SetRowStocksFromArray(StockEntry* records, int count)
{
    if (records == nullptr || count <= 0)
        return 0;
    ResetRowStocks();
    for (int i = 0; i < count; ++i) {
        // The list keeps addresses inside the array, so the array must stay in place while the
        // rows are bound to it.
        AddRowStock(&records[i]);
        if (m_markedStockIndex == -1 && IsSameStock(&records[i].key, &m_reportRequest.key))
            m_markedStockIndex = i + 1;
    }
    return count;
}

const StockEntry* CZqGridTable::GetRowStock(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowStocks.size()))
        return nullptr;
    return m_rowStocks[static_cast<size_t>(row)];
}

// Reads the stock from the row's name cell, or from its code cell if the first gives none. A table
// with neither column has no stock for any row, and row 0 never has one.
const StockEntry* CZqGridTable::GetStockAtRow(int row)
{
    if (row < 1 || row >= m_rowCount)
        return nullptr;
    for (int id : {kColName, kColCode}) {
        const int col = LookupColumnIndex(id);
        GridCell* cell = col >= 0 ? GetCell(row, col) : nullptr;
        if (cell != nullptr && cell->itemData != nullptr)
            return static_cast<const StockEntry*>(cell->itemData);
    }
    return nullptr;
}

const StockEntry* CZqGridTable::GetSelectedStock()
{
    // A focus cell inside the grid decides alone: if its row has no stock the result is null, and
    // the anchor is not tried.
    if (IsInside(m_focusCell.row, m_focusCell.col))
        return GetStockAtRow(m_focusCell.row);
    if (IsInside(m_selectionAnchor.row, m_selectionAnchor.col))
        return GetStockAtRow(m_selectionAnchor.row);
    return nullptr;
}

void* CZqGridTable::FindVisibleRowOfStock(const StockKey* key, int* row)
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    int last = range.bottom;
    // The range covers one section. Rows 1 to 10 in two sections end at 1 + 10 * 2 - 1 = 20.
    if (m_sectionCount >= 2)
        last = range.top + (range.bottom - range.top + 1) * m_sectionCount - 1;
    last = std::min(last, m_rowCount - 1);
    for (int r = range.top; r <= last; ++r) {
        const StockEntry* stock = GetStockAtRow(r);
        if (stock != nullptr && IsSameStock(&stock->key, key)) {
            if (row != nullptr)
                *row = r;
            return const_cast<StockEntry*>(stock);
        }
    }
    return nullptr;
}

// Appends all stocks in the order the user sees. The result is the size of the vector, so it
// includes whatever the caller had put there before.
int CZqGridTable::CollectStocks(std::vector<const StockEntry*>& stocks)
{
    ColumnDescriptor* column = m_sortColumn >= 0 ? GetColumnObject(m_sortColumn) : nullptr;
    // The cells give the order only when the list was not sorted by this column and the server did
    // not order the rows; otherwise the list is used.
    const bool gridOrder = column != nullptr && column->ColumnId() != m_listSorter.columnId && !m_rowsInServerOrder;
    if (gridOrder) {
        for (int row = m_fixedRowCount; row < m_rowCount; ++row)
            if (const StockEntry* stock = GetStockAtRow(row))
                stocks.push_back(stock);
    } else {
        for (StockEntry* stock : m_rowStocks)
            if (stock != nullptr)
                stocks.push_back(stock);
    }
    return static_cast<int>(stocks.size());
}

int CZqGridTable::GetSelectedStocks(std::vector<const StockEntry*>& stocks, int mode)
{
    if (mode == 1)
        return CollectStocks(stocks);
    if (mode == 2) {
        int first = GetTopLeftNonFixedCell().row - 1;
        int count = GetVisibleRowCount();
        // At the top of the table a very small visible count is replaced by 30, then cut to the
        // rows and stocks that exist.
        if (first == 0 && count < 4)
            count = 30;
        first = std::max(0, first);
        count = std::max(0, std::min(count, m_rowCount - m_fixedRowCount - first));
        count = std::min(count, static_cast<int>(m_rowStocks.size()) - first - m_fixedRowCount);
        count = std::max(0, count);
        m_blockFirst = first;
        m_blockEnd = first + count;
        // Counts rows, so it can exceed the number of stocks collected when a row has none.
        m_pageStockCount = count;
        for (int i = 0; i < count; ++i)
            if (const StockEntry* stock = GetStockAtRow(first + m_fixedRowCount + i))
                stocks.push_back(stock);
        return static_cast<int>(stocks.size());
    }
    // Several selected cells may share a row: cells in rows 5, 3 and 5 give the stocks of rows 3
    // and 5 once each, in grid order.
    std::vector<int> rows;
    for (const auto& entry : m_selectedCells)
        rows.push_back(entry.second.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (const StockEntry* stock = GetStockAtRow(row))
            stocks.push_back(stock);
    // Mode 5 leaves the selection standing; other modes that reach this point use it up.
    if (mode != 5)
        ResetSelectedRange();
    return static_cast<int>(stocks.size());
}

int CZqGridTable::RemoveStockFromList(BOOL save, const StockEntry* stock)
{
    if (stock == nullptr)
        stock = GetSelectedStock();
    // The name may fill its array without a closing zero, hence the bounded length. A save without
    // a name stops before anything is changed.
    const size_t nameLength = strnlen(m_reportRequest.name, sizeof m_reportRequest.name);
    if (save && nameLength == 0)
        return -1;
    // Removes every entry with this very pointer, starting behind the fixed rows. If the list is
    // shorter than the fixed rows, the start is the end and nothing goes.
    if (stock != nullptr)
        m_rowStocks.erase(std::remove(m_rowStocks.begin() + std::min<size_t>(m_rowStocks.size(), m_fixedRowCount),
                                      m_rowStocks.end(), stock),
                          m_rowStocks.end());
    if (save) {
        // The block is replaced as a whole through a temporary file: a failed write keeps the
        // old members instead of an emptied block.
        CPtrArray list;
        for (StockEntry* entry : m_rowStocks)
            if (entry != nullptr)
                list.Add(entry);
        GetPublicData()->ReplaceBlockStocks(CString(m_reportRequest.name, static_cast<int>(nameLength)), list);
    }
    ReportTabSetting setting;
    setting.flags = kInitRows;
    InitTable(&setting);
    RequestData(-1);
    return 1;
}

// --- binding rows ---

void CZqGridTable::SetRowCountForStocks(int count, int fromStart)
{
    if (m_sectionCount >= 2)
        count *= m_sectionCount;
    count = std::max(0, count);
    // Taken before SetRowCount changes m_rowCount: without fromStart only the newly added rows are
    // filled.
    const int from = fromStart ? 0 : m_rowCount;
    try {
        SetRowCount(count);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("内存不足", MB_ICONSTOP);
        return;
    }
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    const int lastVisible = range.bottom >= range.top ? range.bottom : kRowsWhenNoneVisible;
    for (int row = std::max(from, m_fixedRowCount); row < m_rowCount; ++row) {
        const StockEntry* stock = GetRowStock(row);
        if (stock == nullptr)
            continue;
        for (int col = 0; col < m_fixedColCount; ++col)
            FillFixedCell(row, col, GetCell(row, col), stock, -1);
        // The remaining columns are emptied only on screen, where old values would be seen.
        if (row >= range.top && row <= lastVisible)
            for (int col = m_fixedColCount; col < m_colCount; ++col)
                ClearCell(GetCell(row, col));
    }
}

// Binds a row to a stock, or to the list entry of the same number if none is given. Bit 1 of flags
// forces the refill; without it a row that already shows the stock is left alone.
void CZqGridTable::RefillRow(int row, const StockEntry* stock, int flags)
{
    if (stock == nullptr)
        stock = GetRowStock(row);
    if (!(flags & 1) && GetStockAtRow(row) == stock)
        return;
    // Clearing comes first, because it would wipe the texts the fill writes.
    for (int col = m_fixedColCount; col < m_colCount; ++col)
        ClearCell(GetCell(row, col));
    for (int col = 0; col < m_colCount; ++col)
        FillFixedCell(row, col, GetCell(row, col), stock, -1);
}

void* CZqGridTable::FillRowForStock(int row, const StockEntry* stock, int flags)
{
    RefillRow(row, stock, flags);
    return nullptr;
}

void CZqGridTable::RefillVisibleRows()
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    // The range's bottom is the last visible row itself: left out, it kept the cells of the
    // columns before (a new field group showed the code under 名称 there).
    for (int row = range.top; row <= range.bottom; ++row)
        RefillRow(row, nullptr, 1);
}

void CZqGridTable::OnPageChanged(GridPageRange* range)
{
    if (range == nullptr)
        return;
    try {
        // Both ends of the range count: 21 to 40 with one fixed row gives 21 rows. ShowPageRows
        // stops at the row count, so this has to come first.
        SetRowCount(std::max(0, range->last - range->first + 1) + m_fixedRowCount);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("内存不足", MB_ICONSTOP);
        return;
    }
    ShowPageRows(range);
    CalcAllColumnWidths();
    InvalidateGrid();
}

// Fills the grid with one page. The number starts at range->first while the grid row starts behind
// the fixed rows, so for a page from 21 the first data row shows list entry 21.
void CZqGridTable::ShowPageRows(GridPageRange* range)
{
    if (range == nullptr)
        return;
    if (!m_focusCell.IsValid() && m_rowCount > m_fixedRowCount && m_colCount > m_fixedColCount)
        m_focusCell = GridCellId{m_fixedRowCount, m_fixedColCount};
    const bool serverSorted = HasGridSort() != FALSE;
    // A page never fills past the grid's rows nor past the stock list.
    const int pageRows = std::max(1, m_sectionCount) * m_rowsPerSection;
    // A page size of zero means all rows. Two sections of 15 behind one fixed row fill rows 1 to
    // 30.
    const int end = std::min(m_rowCount, m_fixedRowCount + (pageRows > 0 ? pageRows : m_rowCount));
    int number = range->first;
    for (int row = m_fixedRowCount; row < end; ++row, ++number) {
        if (!serverSorted && number >= static_cast<int>(m_rowStocks.size())) {
            // Past the end of the list: the row shows nothing rather than an old stock.
            for (int col = 0; col < m_colCount; ++col)
                if (GridCell* cell = GetCell(row, col)) {
                    ClearCell(cell);
                    // ClearCell keeps this pointer, and GetStockAtRow would go on finding the old
                    // stock through it.
                    cell->itemData = nullptr;
                }
            continue;
        }
        // In a server-sorted page the list's order says nothing about the row, so only the number
        // is passed.
        const StockEntry* stock = serverSorted ? nullptr : GetRowStock(number);
        for (int col = 0; col < m_colCount; ++col) {
            FillFixedCell(row, col, GetCell(row, col), stock, number);
            if (row == m_focusCell.row)
                if (GridCell* cell = GetCell(row, col))
                    cell->state |= kFocusRowState;
        }
    }
}

int CZqGridTable::InsertRowForStock(ColumnDescriptor* descriptor, int index, BOOL show, const GridCellItem* item)
{
    if (index >= m_colCount)
        return -1;
    const int row = InsertRow(item != nullptr ? static_cast<LPCSTR>(item->text)
                                              : descriptor != nullptr ? static_cast<LPCSTR>(descriptor->GetHeadingText())
                                                                      : "",
                              index < 0 ? -1 : index);
    if (row < 0)
        return -1;
    // The cell keeps the bare pointer, so the descriptor must live as long as the row.
    if (GridCell* cell = GetCell(row, 0))
        cell->itemData = descriptor;
    const CString none = GetNoValueText();
    for (int col = 1; col < m_colCount; ++col)
        SetCellText(row, col, none, 0);
    // The focus stays on its content: with focus in row 5, a row inserted at 3 moves it to 6.
    if (m_focusCell.row >= row && index >= 0)
        ++m_focusCell.row;
    if (show)
        InvalidateGrid();
    else
        ResetScrollBars();
    return row;
}

BOOL CZqGridTable::CanDragOut()
{
    return GetOwnerPage() != nullptr;
}

void CZqGridTable::PlaceInHost(CWnd* host, int left, int top, int right, int bottom)
{
    if (host == nullptr || m_hWnd == NULL)
        return;
    CRect rect;
    host->GetClientRect(&rect);
    // The left and top margins get one pixel more: with zero margins a client area of 400 by 300
    // leaves 399 by 299, starting at 1, 1.
    rect.DeflateRect(left + 1, top + 1, right, bottom);
    // Nothing is repainted here; the caller has to see to that.
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOREDRAW);
}

BOOL CZqGridTable::SkipRowReload() { return FALSE; }
int CZqGridTable::ResetShared() { return 1; }
void CZqGridTable::ReloadRows() {}

void CZqGridTable::RefreshRows()
{
    // With the bodies above, this calls an empty ReloadRows and changes nothing.
    if (!SkipRowReload())
        ReloadRows();
}
