/*
 * Turns a screening order into a session request and shows the selected stocks as quote rows. A
 * message of a screening kind leads to TakeScreening, which resets the table, copies the record
 * into the session and this table's members, and returns the request's address. At the end of the
 * run EndCalculation asks for quotes and may store the selection in a block. ShowStocks fills the
 * same rows from a ready list, without a run.
 */
#include "tickdesk/reports/GridScreenResult.h"
#include <cstdlib>
#include "platform/classlib/WaitCursor.h"
#include "shared/market/PlainFileName.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnIdList.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/HeadingClickSort.h"
#include "formula/engine/RangeItem.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {
constexpr char kDefaultTemplate[] = "缺省";

const char* SummaryPattern(int kind)
{
    static const char* const kPatterns[] = {
        "条件选股,共选中 %i 个，选中率 %i%s。 ", "定制选股,共选中 %i 个，选中率 %i%s。 ",
        "指标选股,共选中 %i 个，选中率 %i%s。 ", "智能选股,共选中 %i 个，选中率 %i%s。 ",
        "插件选股,共选中 %i 个，选中率 %i%s。 "};
    // The patterns stand in the order of the kinds: 30076 picks index 2, and a kind outside the
    // range has none.
    return IsScreenKind(kind) ? kPatterns[kind - kScreenFirstKind] : nullptr;
}

}  // namespace

CGridScreenResult::CGridScreenResult() = default;

CGridScreenResult* CreateScreenResultTable(CWnd* dialog)
{
    if (dialog == nullptr || dialog->GetSafeHwnd() == NULL)
        return nullptr;
    auto* table = new CGridScreenResult;
    // Switched off before the window exists, because the failure path below deletes the table
    // itself and on success the caller owns it.
    table->SetAutoDelete(false);
    CRect client;
    dialog->GetClientRect(&client);
    if (table->CreateEx(0, nullptr, nullptr, kScreenControlStyle, client, dialog, kScreenControlId) == 0) {
        delete table;
        return nullptr;
    }
    table->SetColumns(nullptr);
    return table;
}

void CGridScreenResult::ShowStocks(const CPtrArray* stocks)
{
    RestartTable();
    int count = 0;
    // Null entries are skipped and not counted, so the layout below gets the number of stocks
    // really appended.
    for (INT_PTR i = 0; stocks != nullptr && i < stocks->GetSize(); ++i)
        if (auto* stock = static_cast<StockEntry*>(stocks->GetAt(i))) {
            AppendRowStock(stock);
            ++count;
        }
    if (count > 0) {
        LayOutResultRows(count);
        // The rows hold no quotes of their own: the rows on screen ask for them.
        RequestData(-1);
    }
    Invalidate(FALSE);
}

int CGridScreenResult::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    return CGridReportAnalysisBase::OnCreateGrid(createStruct) == -1 ? -1 : 0;
}

void CGridScreenResult::SetColumns(LPCSTR name)
{
    DeleteColumnDescriptors(-1, -1);
    CString templateName = name != nullptr ? name : "";
    if (templateName.IsEmpty()) {
        templateName = kDefaultTemplate;
        SaveTabHeading(kDefaultTemplate);
    }
    SetTemplateName(templateName);
    CString columns;
    const int count = GetGridTemplateSource().LoadTemplateByName(templateName, &columns);
    const std::vector<int> ids = ParseColumnIds(columns);
    // The built-in columns also stand in for a named template that loads nothing or holds no
    // usable ids, so the table does not end up without columns.
    if (count >= 1 && !ids.empty() && templateName != kDefaultTemplate) {
        for (int id : ids)
            AddColumnById(id);
    } else {
        SaveTabHeading(kDefaultTemplate);
        for (int id : kScreenDefaultColumns)
            AddColumnById(id);
    }
    RebuildColumnIndex();
    ReportTabSetting setting = TabSetting(kInitColumns, 1);
    InitTable(&setting);
}

void CGridScreenResult::OnFixedRowClick(GridCellId& cell, int direction)
{
    const HeadingSort next = ApplyHeadingClick({m_sortColumn, m_sortAscending != 0}, cell.col, direction, true);
    m_sortColumn = next.column;
    m_sortAscending = next.ascending ? 1 : 0;
    CWaitCursor wait;
    RequestSorted(m_sortColumn, -1, TRUE);
}

void CGridScreenResult::RequestData(int flags)
{
    const ColumnDescriptor* sort = m_sortColumn >= 0 ? GetColumnObject(m_sortColumn) : nullptr;
    // The table's sort is a column index and the sorter's is a column id, hence the lookup. When
    // they differ the sorted request replaces the plain one.
    if (sort != nullptr && sort->ColumnId() != m_listSorter.columnId) {
        RequestSorted(m_sortColumn, -1, TRUE);
        return;
    }
    CZqGridTable::RequestData(flags);
}

LRESULT CGridScreenResult::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    if (!IsScreenKind(static_cast<int64_t>(wParam)))
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    // Cancelled, or a run that still reads the range and the conditions.
    if (lParam < 0 || Session().IsRunning())
        return 0;
    return TakeScreening(reinterpret_cast<const ScreeningRecord*>(lParam));
}

LRESULT CGridScreenResult::TakeScreening(const ScreeningRecord* record)
{
    RestartTable();
    Session().ClearResults();
    CalcRequest& request = Session().GetRequest();
    // A null record, from a zero lParam, repeats the screening with the flags, range, conditions
    // and dates already held.
    if (record != nullptr) {
        request.flags = record->flags;
        // A null or empty range leaves the session's present range in place.
        if (record->range != nullptr && record->range->GetSize() > 0) {
            std::vector<RangeItem> entries;
            for (INT_PTR i = 0; i < record->range->GetSize(); ++i)
                if (const auto* entry = static_cast<const RangeItem*>(record->range->GetAt(i)))
                    entries.push_back(*entry);
            Session().SetRangeEntries(entries);
        }
        m_blockName = record->blockName != nullptr ? *record->blockName : CString();
        m_conditionItem.CopyFrom(record->conditionItem);
        m_condition.CopyFrom(record->condition);
        request.endDate = record->endDate;
        Session().SetBegin(record->begin);
    }
    Session().ShowRangeText();
    Session().ShowPeriodText();
    ShowSummaryText();
    // The request points at this table's members, not into the record, so the table has to outlive
    // the run that reads them.
    request.condition = &m_conditionItem;
    request.combined = &m_condition;
    request.columns = nullptr;
    request.range = const_cast<CPtrArray*>(&Session().GetRange());
    // Worked out last, since it needs the begin and end date taken from the record above.
    request.daySpan = AnalysisSession::GetBeginDayCount(Session().GetBegin(), request.endDate);
    return reinterpret_cast<LRESULT>(&request);
}

void CGridScreenResult::EndCalculation()
{
    // Calls the table's version directly, which bypasses the sort check of RequestData above.
    CZqGridTable::RequestData(-1);
    // The block name becomes a file name of the block folder: a plain name only.
    if (!m_blockName.IsEmpty() && IsPlainFileName(m_blockName))
        Session().OnAnalysisMessage(kAnalysisAddToBlock, reinterpret_cast<LPARAM>(&m_blockName));
    // Emptied after use, so a repeated run with a null record does not store its selection in the
    // same block again.
    m_blockName.Empty();
    CGridReportAnalysisBase::EndCalculation();
}

void CGridScreenResult::Restart()
{
    // The restart goes out under the first screening kind whatever kind ran before, with a zero
    // lParam in place of a record.
    if (CWnd* frame = GetGridActiveFrame())
        SendInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kScreenFirstKind, 0);
}

CString CGridScreenResult::FormatSummary(int kind, int64_t count, int64_t total)
{
    const char* pattern = SummaryPattern(kind);
    if (pattern == nullptr)
        return CString();
    // The share is cut to a whole number: 25 of 300 gives 2500 / 300 = 8. An empty range gives 0
    // instead of a division by zero.
    const int64_t percent = total > 0 ? count * 100 / total : 0;
    CString text;
    text.Format(pattern, static_cast<int>(count), static_cast<int>(percent), "%");
    return text;
}

void CGridScreenResult::ShowSummaryText()
{
    ShowInfoText(kInfoTextSummary,
                 FormatSummary(Session().GetKind(), Session().GetResults().GetCount(), RangeStockArray().GetSize()));
}
