/*
 * Fills the shown page of a per-stock detail table from records that only the subclass holds. A
 * page change, a sort or a new record ends in FillDetailRow, which the subclass overrides to write
 * one grid row. A heading click updates the sort state and calls SortByColumn, and the version
 * here refills the selected page through OnPageChanged. Two hooks shared by the tables let outside
 * code describe the frame and take part in Escape handling.
 */
#include "tickdesk/reports/GridTableDetailBase.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WaitCursor.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/DetailEscape.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailSections.h"
#include "tickdesk/reports/HeadingClickSort.h"

namespace {
// A function-local static is built on first use, so a setter that runs during another module's
// static initialisation still finds it ready.
CGridTableDetailBase::FrameFactsQuery& FrameQuery()
{
    static CGridTableDetailBase::FrameFactsQuery query;
    return query;
}
CGridTableDetailBase::ResumeActiveView& Resume()
{
    static CGridTableDetailBase::ResumeActiveView resume;
    return resume;
}
constexpr int kDetailSections = 2;
}  // namespace

IMPLEMENT_DYNAMIC(CGridTableDetailBase, CZqGridTable)

ZQ_SEAM(DetailFrameFactsQuery);
// The seam macro reads query first, because the move leaves it in an unspecified state.
void CGridTableDetailBase::SetFrameFactsQuery(FrameFactsQuery query) { ZQ_SEAM_SET(DetailFrameFactsQuery, query); FrameQuery() = std::move(query); }
ZQ_SEAM(DetailResumeActiveView);
void CGridTableDetailBase::SetResumeActiveView(ResumeActiveView resume) { ZQ_SEAM_SET(DetailResumeActiveView, resume); Resume() = std::move(resume); }

// The section count set here is only a start value: OnCreateGrid passes it to
// ChooseDetailSectionCount and applies the answer.
CGridTableDetailBase::CGridTableDetailBase()
{
    m_sectionCount = kDetailSections;
    SetPagedMode(TRUE);
}

int CGridTableDetailBase::FillDetailRow(int, int, CWnd*, int, int, int) { return 0; }

double CGridTableDetailBase::GetSortValue(const void*, const void*, int) { return 0; }

BOOL CGridTableDetailBase::QueryPageShift(int) { return StartsOnLastPage(); }

void CGridTableDetailBase::RebuildRows(uint32_t flags, int count)
{
    ReportTabSetting setting;
    setting.flags = flags;
    setting.rows = std::max(0, count);
    setting.columns = 1;
    setting.fixedRows = 1;
    setting.value1 = 3;
    InitTable(&setting);
}

// On false the outputs are left unwritten, so check the result before using them.
bool CGridTableDetailBase::GetPriceFacts(int* unit, int* decimals, int* previousClose)
{
    const StockEntry* stock = m_stock.Get();
    if (stock == nullptr)
        return false;
    *unit = GetPriceUnit(&stock->key);
    *decimals = GetPriceDecimals(&stock->key);
    *previousClose = stock->previousClose;
    return true;
}

bool CGridTableDetailBase::AppendLiveRecord(int count)
{
    // Before the first layout the record waits for it; on an earlier page it shows later.
    if (m_pageRanges.empty() || m_rowsPerSection <= 0)
        return false;
    // Taken before AppendRowsToPages, so it describes the page on view when the record arrived.
    const bool onLastPage = m_currentPage == m_pageCount - 1;
    if (AppendRowsToPages(1))
        return true;  // the page switch fills the new page
    int unit = 1, decimals = 2, previousClose = 0;
    if (!onLastPage || !GetPriceFacts(&unit, &decimals, &previousClose))
        return false;
    const int row = InsertRow("", -1);
    if (row >= 0) {
        // FillDetailRow takes data rows that count the heading: with 40 records and one fixed row
        // this passes 40, which stands for record index 39.
        FillDetailRow(row, count - 1 + m_fixedRowCount, GetGridActiveFrame(), unit, decimals, previousClose);
        RedrawRow(row);
    }
    return false;
}

// Despite its name, GetSelectedRowItem yields the range of the page. Both ends are inclusive.
bool CGridTableDetailBase::GetShownPage(int* first, int* last)
{
    const GridPageRange* range = GetSelectedRowItem();
    if (range == nullptr)
        return false;
    *first = range->first;
    *last = range->last;
    return true;
}

// At least one row is requested, so the heading can be laid out while the table is still empty.
void CGridTableDetailBase::ReplaceColumns(const int* ids, int count)
{
    DeleteColumnDescriptors(-1, -1);
    for (int i = 0; i < count; ++i)
        AddColumnById(ids[i]);
    RebuildColumnIndex();
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = std::max(1, m_rowCount);
    setting.fixedRows = 1;
    InitTable(&setting);
}

void CGridTableDetailBase::SortByColumn(int)
{
    if (GridPageRange* range = GetSelectedRowItem())
        OnPageChanged(range);
}

void CGridTableDetailBase::OnPageChanged(GridPageRange* range)
{
    const StockEntry* stock = m_stock.Get();
    if (range == nullptr || stock == nullptr)
        return;
    // The range is inclusive: data rows 0 to 29 with one fixed row need 31 grid rows.
    if (!SetRowCount(range->last - range->first + 1 + m_fixedRowCount)) {
        ::MessageBoxA(m_hWnd, "内存不足", "", MB_OK | MB_ICONWARNING);
        return;
    }
    const int unit = GetPriceUnit(&stock->key);
    const int decimals = GetPriceDecimals(&stock->key);
    CWnd* frame = GetGridActiveFrame();
    // Before the first layout the page is one section of the range's rows.
    const int sections = m_rowsPerSection > 0 ? std::max(1, m_sectionCount) : 1;
    const int perSection = m_rowsPerSection > 0 ? m_rowsPerSection : range->last - range->first + 1;
    for (const DetailRowSlot& slot :
         DetailPaging::PlanRefill(range->first, range->last, m_fixedRowCount, sections, perSection)) {
        if (slot.gridRow >= m_rowCount)
            break;
        for (int col = 0; col < m_colCount; ++col)
            if (GridCell* cell = GetCell(slot.gridRow, col)) {
                // Reset every column first, since FillDetailRow may leave a row unfilled and the
                // previous page's contents would stay.
                ResetCell(cell, slot.gridRow, col);
                // The writer skips a text equal to the last one written: a refill must write
                // every cell again, the same record's texts included.
                cell->altText.Empty();
            }
        FillDetailRow(slot.gridRow, slot.dataRow, frame, unit, decimals, stock->previousClose);
    }
    // Widths are worked out after the refill because they depend on the new texts.
    CalcAllColumnWidths();
    InvalidateGrid();
}

void CGridTableDetailBase::OnFixedRowClick(GridCellId& cell, int direction)
{
    CWaitCursor wait;
    const HeadingSort next = ApplyHeadingClick({m_sortColumn, m_sortAscending != 0}, cell.col, direction, true);
    m_sortColumn = next.column;
    m_sortAscending = next.ascending ? 1 : 0;
    InvalidateGrid();
    // SortByColumn receives only the column id, so the direction must already be in
    // m_sortAscending. An id of -1 means no column is found for the sort.
    const ColumnDescriptor* column = GetColumnObject(m_sortColumn);
    SortByColumn(column ? column->ColumnId() : -1);
}

int CGridTableDetailBase::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CZqGridTable::OnCreateGrid(createStruct) == -1)
        return -1;
    // Without a frame query or public data, the facts concerned keep their defaults.
    DetailFrameFacts facts;
    if (FrameQuery())
        facts.hasFrame = FrameQuery()(this, &facts.pageType, &facts.splitFrame, &facts.layoutInRange);
    if (CPublicData* data = GetPublicData())
        facts.displayStyle = data->TestStyleFlags(kDetailSectionStyleBits);
    SetSectionCount(ChooseDetailSectionCount(m_sectionCount, facts));
    return 0;
}

void CGridTableDetailBase::SetReportRequest(const ChartOpenRequest* request)
{
    // A null request still reaches the base class but leaves the stock binding alone.
    CZqGridTable::SetReportRequest(request);
    if (request != nullptr)
        m_stock.BindOnce(request->key);
}

BOOL CGridTableDetailBase::OnEscape()
{
    HWND client = NULL;
    if (CWnd* main = AfxGetMainWnd())
        client = ::FindWindowExA(main->GetSafeHwnd(), NULL, "MDIClient", NULL);
    // The sort state is read before ClearSort can change it; the result tells HandleDetailEscape
    // whether this key press ended a sort.
    return HandleDetailEscape([this]() { const bool sorted = m_sortColumn >= 0; ClearSort(0); return sorted; },
                              client, Resume());
}

BOOL CGridTableDetailBase::HandleKey(UINT key, UINT repeat, UINT flags)
{
    // Escape stops here whatever OnEscape returns; the base class sees only the other keys.
    if (key == VK_ESCAPE)
        return OnEscape();
    return CZqGridTable::HandleKey(key, repeat, flags);
}
