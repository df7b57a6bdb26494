#include "tickdesk/reports/GridTableReport.h"
#include <cstring>
#include <vector>
#include "platform/classlib/WaitCursor.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/reports/HeadingClickSort.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/QuoteReportRules.h"
#include "tickdesk/reports/QuoteReportSort.h"
#include "tickdesk/reports/RankingMenu.h"
#include "tickdesk/reports/ReportStockCollection.h"
#include "tickdesk/reports/TableColMap.h"

IMPLEMENT_DYNCREATE(CGridTableReport, CZqGridTable)

CGridTableReport::CGridTableReport() : m_columnSetName(kDefaultColumnSetName)
{
    SetName(kQuoteReportDisplayName);
}

CString CGridTableReport::ProfileFile() const
{
    if (!m_profileFile.IsEmpty())
        return m_profileFile;
    CWinApp* app = AfxGetApp();
    return app && app->m_pszProfileName ? CString(app->m_pszProfileName) : CString();
}

int CGridTableReport::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CZqGridTable::OnCreateGrid(createStruct) == -1)
        return -1;
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0x7FFFFFFF, 0, 0, 0};
    for (int bar : {SB_HORZ, SB_VERT}) {
        ::SetScrollInfo(m_hWnd, bar, &info, FALSE);
        ::ShowScrollBar(m_hWnd, bar, FALSE);
    }
    return 0;
}

CString CGridTableReport::GetTitle()
{
    const CString title = GetQuoteReportTitle(GetReportRequest().key.type);
    return title.IsEmpty() ? CZqGridTable::GetTitle() : title;
}

void CGridTableReport::ReloadRows()
{
    ReportTabSetting setting;
    setting.flags = kInitRows;
    setting.rows = 1;
    setting.columns = 1;
    setting.fixedRows = 1;
    setting.value1 = 3;
    InitTable(&setting);
}

void CGridTableReport::RequestData(int flags)
{
    const ColumnDescriptor* sort = m_sortColumn >= 0 ? GetColumnObject(m_sortColumn) : nullptr;
    if (sort != nullptr && sort->ColumnId() != m_listSorter.columnId)
        RequestSorted(m_sortColumn, -1, TRUE);
    else
        CZqGridTable::RequestData(flags);
}

int CGridTableReport::OpenReport(const ChartOpenRequest* request, void* list)
{
    if (request == nullptr)
        return 0;
    // The same market's report is left as it is only while the grid still shows its rows
    // (a table window that sets the grid up again empties them) and the markets they were
    // taken from were not initialised again since (a new login swaps them in).
    const bool hasRows = static_cast<int>(GetRowStocks().size()) > m_fixedRowCount && m_rowCount > m_fixedRowCount &&
                         m_rowsGeneration == GetMarketTablesGeneration();
    if (IsSameMarketReopen(&GetReportRequest(), request, hasRows))
        return 3;
    SetReportRequest(request);
    ResetRowStocks();
    LoadColumnCaptions(request);
    m_rowsGeneration = GetMarketTablesGeneration();

    std::vector<StockEntry*> stocks;
    CollectReportStocks(request, stocks);
    for (int category : GetExtraCategories(request->key.type))
        CollectCategoryStocks(static_cast<MarketType>(0x1200 | category), stocks);
    // Stocks without a market word or a code are not rows.
    std::vector<StockEntry*> rows;
    for (StockEntry* stock : stocks)
        if (stock != nullptr && stock->key.type != 0 && stock->key.code[0] != 0)
            rows.push_back(stock);
    if (!rows.empty())
        SetRowStocksFromList(rows, static_cast<int>(rows.size()));
    if (!SkipRowReload())
        ReloadRows();
    ResetSortState();
    ApplyCaptions();
    const int opened = CZqGridTable::OpenReport(request, list);
    // The kept formula columns, when their formula was not known yet as the columns were set up.
    RestoreFormulaColumns();
    return opened;
}

void CGridTableReport::LoadColumnCaptions(const ChartOpenRequest* request)
{
    for (const auto& entry : m_captions)
        SetHeadingOverride(entry.first, nullptr);
    m_captions.clear();
    if (request == nullptr)
        return;
    const int32_t kind = static_cast<int32_t>(request->flags & 0xF00);
    const CString block = IsBlockOpenKind(kind) ? ReadOpenBlockName(request) : CString();
    const CString file = GetFolderPath(kFolderSetting) + kTableColMapFileName;
    m_captions = TableColMap::LoadCaptions(file, request->key.type, block);
}

void CGridTableReport::ApplyCaptions()
{
    for (const auto& [id, caption] : m_captions)
        SetHeadingOverride(id, caption);
    InvalidateGrid();
}

void CGridTableReport::SetColumns(LPCSTR name)
{
    // A ranking sets the sort column id before the columns exist at that index.
    const int sortId = m_sortColumn >= 0 ? m_sortColumnId : -1;
    const int sortIndex = m_sortColumn;
    DeleteColumnDescriptors(-1, -1);
    m_columnSetName = name && *name ? name : kDefaultColumnSetName;
    // Named column templates are not kept yet: every set is the default one.
    for (int id : GetQuoteReportDefaultColumns())
        AddColumnById(id);
    RebuildColumnIndex();
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = m_rowCount > 0 ? m_rowCount : 1;
    setting.fixedRows = 1;
    InitTable(&setting);
    // The sort column stays in place: its column is inserted at the sort column's index.
    if (sortId != -1 && sortIndex >= 0 && sortIndex <= m_colCount) {
        InsertColumn(sortId, sortIndex, FALSE);
        m_sortColumn = sortIndex;
    }
    ApplyCaptions();
    RestoreFormulaColumns();
}

void CGridTableReport::ResetSortState()
{
    const QuoteReportSort sort = GetInitialQuoteSort(GetReportRequest().openType, m_fixedColCount);
    m_sortColumn = sort.index;
    m_sortColumnId = sort.columnId;
    m_sortAscending = sort.ascending ? 1 : 0;
}

void CGridTableReport::SortOnServer(int columnId, int index, bool ascending)
{
    m_sortColumnId = columnId;
    m_sortColumn = index;
    m_sortAscending = ascending ? 1 : 0;
    SetColumns(m_columnSetName);
    InvalidateGrid();
    RequestSorted(m_sortColumn, -1, TRUE);
}

void CGridTableReport::ApplyRankingCommand(int command)
{
    QuoteReportSort sort{m_sortColumn, m_sortColumnId, m_sortAscending != 0};
    const RankingMenu menu = RankingMenu::Load(ProfileFile());
    if (!ApplyRankingCommandTo(menu, command, m_fixedColCount, CanSortColumn(0, m_fixedColCount) != FALSE, &sort))
        return;
    SortOnServer(sort.columnId, sort.index, sort.ascending);
}

bool CGridTableReport::OpenSelectedDetail(int openType, int key)
{
    // Without a selected row the first row shown is meant.
    const StockEntry* stock = GetSelectedStock();
    if (stock == nullptr)
        stock = GetStockAtRow(m_fixedRowCount);
    if (stock == nullptr)
        return false;
    ChartOpenRequest request = {};
    request.openType = openType;
    request.key = stock->key;
    NormaliseDetailRequest(&request, key);
    return OpenDetailPage(request);
}

BOOL CGridTableReport::HandleKey(UINT key, UINT repeat, UINT flags)
{
    // F1 the stock's trades (an index's minutes), F2 its price distribution (an index's
    // five-minute list), Ctrl+P its bid/ask history, each on the detail page.
    if (key == VK_F1 && OpenSelectedDetail(kOpenTickDetail, kDetailKeyF1))
        return TRUE;
    if (key == VK_F2 && OpenSelectedDetail(kOpenPriceTable, kDetailKeyF2))
        return TRUE;
    if (key == 'P' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 && OpenSelectedDetail(kOpenBidAskHistory, 0))
        return TRUE;
    if (m_sortColumnId != -1) {
        const RankingStep step = GetRankingKeyStep(key, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        if (step != kRankingNone) {
            QuoteReportSort sort{m_sortColumn, m_sortColumnId, m_sortAscending != 0};
            const RankingMenu menu = RankingMenu::Load(ProfileFile());
            if (ApplyRankingKeyTo(menu, GetReportRequest().openType, step, m_fixedColCount, &sort)) {
                SortOnServer(sort.columnId, sort.index, sort.ascending);
                return TRUE;
            }
        }
    }
    return CZqGridTable::HandleKey(key, repeat, flags);
}

void CGridTableReport::OnFixedRowClick(GridCellId& cell, int direction)
{
    if (!CanSortColumn(cell.row, cell.col))
        return;
    CWaitCursor wait;
    if (m_sortColumn >= 0) {
        // Reload first: the copy differs from the current request in byte 10.
        ChartOpenRequest reload = GetReportRequest();
        reinterpret_cast<uint8_t*>(&reload)[10] += 1;
        const int index = m_sortColumn;
        const uint8_t ascending = m_sortAscending;
        OpenReport(&reload, nullptr);
        m_sortColumn = index;
        m_sortAscending = ascending;
    }
    const HeadingSort next = ApplyHeadingClick({m_sortColumn, m_sortAscending != 0}, cell.col, direction, false);
    m_sortColumn = next.column;
    m_sortAscending = next.ascending ? 1 : 0;
    const ColumnDescriptor* column = GetColumnObject(m_sortColumn);
    m_sortColumnId = column ? column->ColumnId() : -1;
    InvalidateGrid();
    RequestSorted(m_sortColumn, -1, TRUE);
}
