/*
 * Ties a grid table to an AnalysisSession that holds the request, columns, formulas and results of
 * a report. Messages enter through the map and go to the session, except column naming and the end
 * of a run, which the table handles so that its virtual methods take part. Results are kept by
 * stock and column id; the table finds the stock of a row and copies its cells into the columns it
 * has. The session is owned here but may still be in use by a running calculation, so on
 * destruction it is handed to AnalysisRunKeeper instead of being freed.
 */
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WaitCursor.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/reports/AnalysisProgressWindow.h"
#include "tickdesk/reports/AnalysisRunKeeper.h"
#include "tickdesk/reports/HeadingClickSort.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {
// These three hooks are shared by all tables and stay null until set, so each use tests for null
// first.
AnalysisInfoTextHandler g_infoTextHandler = nullptr;
AnalysisFrameQuery g_frameQuery = nullptr;
AnalysisWarningHandler g_warningHandler = nullptr;
// GetCaptionFormat adds this bit to a style borrowed from a reference column, and
// IsAbsoluteSortColumn tests for it.
constexpr int32_t kAbsoluteSortStyle = 0x800000;
constexpr int32_t kCaptionDefaultStyle = 0x60100;
}  // namespace

ZQ_SEAM(AnalysisInfoTextHandler);
void SetAnalysisInfoTextHandler(AnalysisInfoTextHandler handler) { ZQ_SEAM_SET(AnalysisInfoTextHandler, handler); g_infoTextHandler = handler; }
ZQ_SEAM(AnalysisFrameQuery);
void SetAnalysisFrameQuery(AnalysisFrameQuery query) { ZQ_SEAM_SET(AnalysisFrameQuery, query); g_frameQuery = query; }
void SetAnalysisWarningHandler(AnalysisWarningHandler handler) { g_warningHandler = handler; }

IMPLEMENT_DYNCREATE(CGridReportAnalysisBase, CZqGridTable)

BEGIN_MESSAGE_MAP(CGridReportAnalysisBase, CZqGridTable)
    ON_MESSAGE(kAnalysisHostCommand, OnHostCommandEntry)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileDataEntry)
END_MESSAGE_MAP()

ReportTabSetting CGridReportAnalysisBase::TabSetting(uint32_t flags, int rows)
{
    // Callers choose just the flags and the row count; one column, one heading row and the value 3
    // are common to all layouts.
    ReportTabSetting setting;
    setting.flags = flags;
    setting.rows = rows;
    setting.columns = 1;
    setting.fixedRows = 1;
    setting.value1 = 3;
    return setting;
}

CGridReportAnalysisBase::CGridReportAnalysisBase() : m_session(std::make_unique<AnalysisSession>())
{
    SetPagedMode(TRUE);
    // The session keeps a pointer back to the table, so a session created later needs these two
    // calls as well, as in OnDestroy. The default columns wait for OnCreateGrid: a virtual call
    // from this constructor would not reach a derived class.
    m_session->SetHost(this);
    m_session->SetOwnerAddress(this);
}

CGridReportAnalysisBase::~CGridReportAnalysisBase()
{
    // The session is handed over whether or not a run is active. Without a frame query the keeper
    // gets a null window.
    if (m_session)
        AnalysisRunKeeper::StopAndKeep(std::move(m_session), g_frameQuery ? g_frameQuery() : NULL);
}

LRESULT CGridReportAnalysisBase::OnCompileDataEntry(WPARAM wParam, LPARAM lParam)
{
    // Through the table's own handling, once the sender is known to be of this process.
    const MSG* current = GetCurrentMessage();
    // With no current message the number 0 is passed to the check. A refused message returns 0 and
    // never reaches the virtual handler.
    if (!m_session || !AcceptRegisteredMessage(m_hWnd, current ? current->message : 0, wParam, lParam))
        return 0;
    return OnAnalysisMessage(wParam, lParam);
}

LRESULT CGridReportAnalysisBase::OnHostCommandEntry(WPARAM wParam, LPARAM lParam) { return OnHostCommand(wParam, lParam); }

LRESULT CGridReportAnalysisBase::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    // The column naming goes through the table, whose kinds follow its own columns.
    if (wParam == kAnalysisColumns) {
        // The virtual call matters: CGridPhaseReport sets its column kinds after the naming, which
        // a direct call to the session would skip.
        ApplyColumns(reinterpret_cast<const ColumnNamingRecord*>(lParam));
        return 1;
    }
    if (wParam == kAnalysisEnd)
        return OnRunEnd();
    return m_session->OnAnalysisMessage(wParam, lParam);
}

LRESULT CGridReportAnalysisBase::OnRunEnd()
{
    // The rows are laid out before the default sort, which puts the listed stocks in order and
    // fills the table again. The calculation is ended last, after the results have been read for
    // the rows, the summary and the sort.
    LayOutResultRows(m_session->GetResults().GetCount());
    CloseProgress();
    ShowSummaryText();
    ApplyDefaultSort(0);
    EndCalculation();
    return 1;
}

void CGridReportAnalysisBase::ShowSummaryText() { m_session->ShowSummaryText(); }

// These one-line methods pass the work to the session; they are virtual steps where a derived
// report can add its own part before or after.
void CGridReportAnalysisBase::EndCalculation() { m_session->EndCalculation(); }
void CGridReportAnalysisBase::BuildDefaultColumns() { m_session->BuildDefaultColumns(); }
void CGridReportAnalysisBase::TakeStockResult(const CalcResultDetail* result) { m_session->TakeStockResult(result); }
void CGridReportAnalysisBase::ApplyColumns(const ColumnNamingRecord* named) { m_session->ApplyColumns(named); }
CString CGridReportAnalysisBase::GetRangeText() { return m_session->GetRangeText(); }
void CGridReportAnalysisBase::Restart() { m_session->Restart(); }
void CGridReportAnalysisBase::SortByColumn(int columnId) { m_session->SortByColumn(columnId); }
// The flag is dropped here, since the session's default sort takes no argument.
void CGridReportAnalysisBase::ApplyDefaultSort(int) { m_session->ApplyDefaultSort(); }
int CGridReportAnalysisBase::OnReportCommand(int command) { return m_session->OnReportCommand(command); }

// Returns 0 for handled and unhandled ids alike, so the sender cannot tell them apart.
LRESULT CGridReportAnalysisBase::OnHostCommand(WPARAM id, LPARAM)
{
    // The range and date dialogs and the formula dialogs come with their subsystems.
    if (id == 10095)
        OnSettingsButton(static_cast<int>(id));
    else if (id == 10229)
        OnExtraButton(static_cast<int>(id));
    return 0;
}

void CGridReportAnalysisBase::ShowInfoText(int number, LPCSTR text)
{
    if (g_infoTextHandler)
        g_infoTextHandler(this, number, text);
}

void CGridReportAnalysisBase::FillRowCells(const StockEntry* stock, int row)
{
    const StockCellMap* cells = m_session->GetResults().FindStockCells(stock);
    // A stock without results leaves its row as it is; nothing is cleared here.
    if (cells == nullptr)
        return;
    for (const auto& [column, cell] : *cells) {
        // The results may hold columns that the grid does not show; those give a negative index
        // and are skipped.
        const int col = GetColumnIndexById(column);
        if (col >= 0)
            SetCellText(row, col, cell.GetText(), 0);
    }
}

void CGridReportAnalysisBase::FillAllRows()
{
    // In paged mode the table's rows show one section of the list, so row numbers and list
    // positions differ and OnPageChanged does the mapping. Without a page the row number is itself
    // the position in the list.
    if (GridPageRange* range = GetSelectedRowItem()) {
        OnPageChanged(range);
        return;
    }
    for (int row = m_fixedRowCount; row < m_rowCount; ++row)
        if (const StockEntry* stock = GetRowStock(row))
            FillRow(stock, row);
}

void CGridReportAnalysisBase::FillRow(const StockEntry* stock, int row)
{
    // The fixed cells (序, 名称) come from the stock: the row has no quote record to fill them.
    for (int col = 0; col < m_fixedColCount; ++col)
        FillCell(row, col, stock, nullptr);
    FillRowCells(stock, row);
}

int CGridReportAnalysisBase::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    // The window must exist before columns are added; a failure is passed on as -1, which stops
    // the creation.
    if (CZqGridTable::OnCreateGrid(createStruct) == -1)
        return -1;
    BuildDefaultColumns();
    return 0;
}

void CGridReportAnalysisBase::OnDestroy()
{
    if (m_session && m_session->IsRunning()) {
        // The worker still reads the request, range, columns and formulas: they go to the
        // keeper, the table goes on with an empty state.
        AnalysisRunKeeper::StopAndKeep(std::move(m_session), g_frameQuery ? g_frameQuery() : NULL);
        // Many methods use m_session without a null test, so a new one must be in place before the
        // base's OnDestroy runs. It starts without the default columns, as these are added in
        // OnCreateGrid.
        m_session = std::make_unique<AnalysisSession>();
        m_session->SetHost(this);
        m_session->SetOwnerAddress(this);
    }
    CZqGridTable::OnDestroy();
}

void CGridReportAnalysisBase::OnFixedRowClick(GridCellId& cell, int direction)
{
    const ColumnDescriptor* column = GetColumnObject(cell.col);
    const int id = column ? column->ColumnId() : -1;
    // The row number and the mark column have no order of their own; a click there leaves the
    // current sort unchanged.
    if (id == kColRowNumber || id == kColMineMark)
        return;
    const HeadingSort next = ApplyHeadingClick({m_sortColumn, m_sortAscending != 0}, cell.col, direction, true);
    // Stored before sorting, since SortByColumn receives the column alone and reads the direction
    // from the table. Note the two numberings: m_sortColumn is a position in the grid, while
    // SortByColumn wants the column id.
    m_sortColumn = next.column;
    m_sortAscending = next.ascending ? 1 : 0;
    CWaitCursor wait;
    SortByColumn(id);
}

void CGridReportAnalysisBase::RequestData(int flags)
{
    const ColumnDescriptor* sort = m_sortColumn >= 0 ? GetColumnObject(m_sortColumn) : nullptr;
    // When the heading's sort column differs from the one the list was last sorted by, the list is
    // sorted again instead of requesting data. A negative m_sortColumn means no sort is chosen.
    if (sort != nullptr && sort->ColumnId() != m_listSorter.columnId) {
        SortByColumn(sort->ColumnId());
        return;
    }
    CZqGridTable::RequestData(flags);
}

void CGridReportAnalysisBase::OnPageChanged(GridPageRange* range)
{
    CZqGridTable::OnPageChanged(range);
    if (range == nullptr)
        return;
    int number = range->first;
    // Rows and list positions advance together: with one heading row and a page from 21 to 40, row
    // 1 shows stock 21 and row 2 stock 22. The loop ends at whichever comes first, the last table
    // row or the end of the page.
    for (int row = m_fixedRowCount; row < m_rowCount && number <= range->last; ++row, ++number)
        if (const StockEntry* stock = GetRowStock(number))
            FillRow(stock, row);
    InvalidateGrid();
}

void CGridReportAnalysisBase::SetReportRequest(const ChartOpenRequest* request)
{
    CZqGridTable::SetReportRequest(request);
    // The request carries the analysis kind; a null request leaves the session's kind as it was.
    if (request != nullptr)
        m_session->SetKind(ReadOpenAnalysisKind(request));
}

std::vector<AnalysisGridColumn> CGridReportAnalysisBase::GetGridColumns()
{
    std::vector<AnalysisGridColumn> columns;
    for (int col = 0; col < m_colCount; ++col) {
        const ColumnDescriptor* column = GetColumnObject(col);
        if (column == nullptr)
            continue;
        // The caption stored by AddGridColumn takes precedence over the column property. For a
        // result column without a property it is the one place where the caption can be found.
        const auto own = m_resultCaptions.find(column->ColumnId());
        if (own != m_resultCaptions.end()) {
            columns.push_back({column->ColumnId(), own->second});
            continue;
        }
        const ColumnProperty* property = GetColProperty(column->ColumnId());
        columns.push_back({column->ColumnId(), property ? property->headingText : CString()});
    }
    return columns;
}

int32_t CGridReportAnalysisBase::GetCaptionFormat(const CString& caption)
{
    const int reference = AnalysisSession::GetCaptionReferenceColumn(caption);
    const ColumnProperty* property = reference != -1 ? GetColProperty(reference) : nullptr;
    if (property != nullptr)
        return property->styleWord | kAbsoluteSortStyle;
    // Used both for a caption without a reference column and for a reference column that has no
    // property here.
    return kColumnDefaultMask | kCaptionDefaultStyle;
}

int32_t CGridReportAnalysisBase::ReferenceFormat(int columnId, int32_t fallback)
{
    // An id of -1 stands for no column, and the fallback is returned without a lookup.
    const ColumnProperty* property = columnId != -1 ? GetColProperty(columnId) : nullptr;
    return property != nullptr ? property->styleWord : fallback;
}

int32_t CGridReportAnalysisBase::ReferenceWord(int columnId, int32_t fallback)
{
    const ColumnProperty* property = columnId != -1 ? GetColProperty(columnId) : nullptr;
    return property != nullptr ? property->colourId : fallback;
}

int32_t CGridReportAnalysisBase::GetCaptionWord(const CString& caption)
{
    const int reference = AnalysisSession::GetCaptionReferenceColumn(caption);
    const ColumnProperty* property = reference != -1 ? GetColProperty(reference) : nullptr;
    // Here -1 means that no colour is borrowed; derived classes may pass it on as their own
    // fallback.
    return property ? property->colourId : -1;
}

void CGridReportAnalysisBase::AddGridColumn(int columnId, const CString& caption)
{
    // Ids outside 0 to 65535 are ignored without a message, so a caller gets no column and no
    // error.
    if (columnId < 0 || columnId > 0xFFFF)
        return;
    ColumnProperty* property = GetColProperty(columnId);
    if (property != nullptr) {
        property->headingText = caption;
        // Both calls are virtual, so a derived report decides the style and colour by caption;
        // they run before InsertColumn so that the new column starts with them.
        property->styleWord = GetCaptionFormat(caption);
        property->colourId = GetCaptionWord(caption);
        property->width = ClampColumnWidth(caption.GetLength() + 1);
    }
    // Kept for all accepted ids, with or without a property, because GetGridColumns reads the
    // caption back from here.
    m_resultCaptions[columnId] = caption;
    SetHeadingOverride(columnId, caption);
    InsertColumn(columnId, -1, TRUE);
}

void CGridReportAnalysisBase::AppendRowStock(StockEntry* stock)
{
    // One empty slot per heading row comes before the stocks.
    if (GetRowStocks().size() < static_cast<size_t>(m_fixedRowCount))
        ResetRowStocks();
    AddRowStock(stock);
}

void CGridReportAnalysisBase::LayOutResultRows(int count)
{
    // The count is the number of result stocks, without the heading row, which TabSetting gives
    // separately.
    ReportTabSetting setting = TabSetting(0x200000, count);
    InitTable(&setting);
    FillAllRows();
    InvalidateGrid();
}

void CGridReportAnalysisBase::SetColumns(LPCSTR)
{
    // Takes away the present columns first; the four added next are the leading columns that the
    // result columns follow. The name argument is not used.
    DeleteColumnDescriptors(-1, -1);
    for (int id : {kColRowNumber, kColMineMark, kColCode, kColName})
        AddColumnById(id);
    // The index must match the new columns before the table is laid out, since cells find their
    // column through it.
    RebuildColumnIndex();
    ReportTabSetting setting = TabSetting(kInitColumns, 1);
    InitTable(&setting);
}

void CGridReportAnalysisBase::SetRowOrder(const std::vector<StockEntry*>& stocks)
{
    // The reset also provides the heading slots, so the stocks passed in must not include them. It
    // runs before the argument is read, so the argument must be a copy and not the table's own
    // list. A stock left out of it disappears from the table.
    ResetRowStocks();
    for (StockEntry* stock : stocks)
        AddRowStock(stock);
    FillAllRows();
    InvalidateGrid();
}

void CGridReportAnalysisBase::SortRowsByNameOrCode(int columnId) { SortRowStocksLocally(columnId); }

bool CGridReportAnalysisBase::IsAbsoluteSortColumn(int columnId)
{
    const ColumnProperty* property = GetColProperty(columnId);
    return property != nullptr && (property->styleWord & kAbsoluteSortStyle) != 0;
}

void CGridReportAnalysisBase::SetSort(int columnIndex, bool ascending)
{
    // Records the choice without sorting; the caller follows it with SortByColumn. The first
    // argument is a position in the grid, not a column id.
    m_sortColumn = columnIndex;
    m_sortAscending = ascending ? 1 : 0;
}

int CGridReportAnalysisBase::CollectRowStocks(CPtrArray& stocks)
{
    std::vector<const StockEntry*> list;
    CollectStocks(list);
    for (const StockEntry* stock : list)
        stocks.Add(const_cast<StockEntry*>(stock));
    // The count covers the whole array, including entries it held before the call. The array
    // receives plain pointers and does not own the stocks.
    return static_cast<int>(stocks.GetSize());
}

void CGridReportAnalysisBase::RestartTable()
{
    // Rows and their stocks are removed together, so that no row is left pointing at a place in an
    // emptied list. The layout that follows has a row count of 1.
    DeleteNonFixedRows();
    ResetRowStocks();
    ReportTabSetting setting = TabSetting(kInitRows, 1);
    InitTable(&setting);
}

void CGridReportAnalysisBase::AddStocksToBlock(const CString& block, CPtrArray& stocks)
{
    // Without public data the call does nothing and reports nothing.
    if (CPublicData* data = GetPublicData())
        data->AddStocksToBlock(block, kBlockAddStocks, &stocks, "", FALSE);
}

void CGridReportAnalysisBase::ShowProgress(const CString& text, double fraction) { ShowAnalysisProgress(text, fraction); }
void CGridReportAnalysisBase::CloseProgress() { CloseAnalysisProgress(); }

void CGridReportAnalysisBase::ShowWarning(const CString& text) { ShowWarningBox(text, kAnalysisBoxTitle); }

void CGridReportAnalysisBase::ShowWarningBox(const CString& text, LPCSTR title)
{
    // A handler that is set replaces the message box entirely; it gets the text but not the title.
    if (g_warningHandler != nullptr) {
        g_warningHandler(this, text);
        return;
    }
    ::MessageBoxA(m_hWnd, text, title, MB_OK | MB_ICONWARNING);
}
