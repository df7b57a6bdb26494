/*
 * Runs the interval report: settings from the dialog become a range, a period and at most one
 * formula in the session, and a restart then posts the kind to the active frame. The same kind
 * with a zero lParam, arriving in OnAnalysisMessage, is answered with the request to calculate.
 * After the run the base calls ApplyDefaultSort, which finds the kind's key column by its caption,
 * moves it in front of the other result columns and sorts the stocks by it, highest first.
 * Captions link these steps, so the column table, the key captions, the column kinds and the
 * formats must spell them alike.
 */
#include "tickdesk/reports/GridPhaseReport.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/Expression.h"
#include "formula/engine/OutputLineRecord.h"
#include "formula/engine/UnionItem.h"
#include "platform/classlib/PtrList.h"
#include "shared/market/Dates.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/AnalysisParameterNodes.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "formula/engine/RangeItem.h"

namespace {
// Longer sort texts are cut to this many bytes, so two that differ only beyond it count as equal
// and keep their order.
constexpr size_t kSortTextBytes = 64;

// The dialog sends the end date and the days before it; the period starts that many calendar
// days earlier. An end taken from the market (not a date) leaves a count of days back.
int32_t BeginOfDayCount(int32_t endDate, int32_t dayCount)
{
    // 20240315 splits into 2024, 3 and 15; with a count of 30 the result is 20240214, since
    // February has 29 days that year.
    const int year = endDate / 10000, month = endDate / 100 % 100, day = endDate % 100;
    // An end that fails this test gives a negative number instead of a date: an end of -1 with a
    // count of 30 returns -30. A negative count is taken as 0 on both paths.
    if (endDate < 19000101 || month < 1 || month > 12 || day < 1 || day > 31)
        return -std::max(dayCount, 0);
    return CivilFromDays(DaysFromCivil(year, month, day) - std::max(dayCount, 0));
}

// The order here is the order of the result columns, except that ApplyDefaultSort moves the key
// column to the front. The caption is what lookups use; the key goes to the session with it in
// AddColumn.
const struct {
    const char* caption;
    const char* key;
} kIntervalColumns[] = {
    {"开盘价", "BetweenOpen"},        {"收盘价", "BetweenClose"},       {"最低价", "BetweenLow"},
    {"最高价", "BetweenHigh"},        {"成交量", "BetweenVol"},         {"成交额", "BetweenAmount"},
    {"涨跌(%)", "ZHANGDIEFUDU"},      {"换手(%)", "HUANSHOULV"},        {"震荡幅度(%)", "ZHENGDANGFUDU"},
    {"市场比例(%)", "BetweenShiChangBiLi"}, {"相对强度(%)", "QIANGDU"}, {"量比幅度", "LIANGBIFUDU"},
    {"开始日期", "BETWEENBEGINDATE"}, {"结束日期", "BETWEENENDDATE"},
};

// These texts must equal captions in kIntervalColumns, or the lookup in ApplyDefaultSort returns
// -1 and the base sort runs instead. The formula kind gets null here because its caption is built
// from the formula.
const char* KeyCaptionOfKind(int kind)
{
    switch (kind) {
    case kIntervalGainKind:
        return "涨跌(%)";
    case kIntervalTurnoverKind:
        return "换手(%)";
    case kIntervalVolumeKind:
        return "量比幅度";
    case kIntervalSwingKind:
        return "震荡幅度(%)";
    default:
        return nullptr;
    }
}

// The same four columns that the base's SetColumns creates. ApplyDefaultSort leaves them in place
// and rewrites what follows them.
bool IsLeadingColumn(int id) { return id == kColRowNumber || id == kColMineMark || id == kColCode || id == kColName; }

// The end date at local midnight less 30 days, as yyyymmdd; 0 when the end is no date.
int32_t ThirtyDaysBefore(int32_t end) { return AnalysisSession::GetBeginFromDayCount(30, end); }
}  // namespace

IMPLEMENT_DYNCREATE(CGridPhaseReport, CGridReportAnalysisBase)

CGridPhaseReport::CGridPhaseReport()
{
    // Gives the period a begin before any settings arrive; it is 0 when the request's end is no
    // date.
    Session().SetBegin(ThirtyDaysBefore(Session().GetRequest().endDate));
}

void CGridPhaseReport::BuildDefaultColumns()
{
    Session().ClearColumns();
    for (const auto& column : kIntervalColumns) {
        BlockColumn* item = Session().AddColumn(column.caption, column.key);
        if (std::strcmp(column.caption, "收盘价") == 0)
            continue;
        // Every column but the closing price takes one argument, the number 1; the closing price
        // is left without an argument list.
        item->arguments = new CPtrArray;
        item->arguments->Add(MakeAnalysisParameterNode(1.0));
    }
}

void CGridPhaseReport::InitIntervalColumnKinds()
{
    // A caption without a column gives -1 and is skipped, so this can run on a partial set of
    // columns. Volume, amount and market share are not listed and keep the kind they have.
    for (const char* caption : {"开盘价", "收盘价", "最低价", "最高价"}) {
        const int id = Session().FindColumnByCaption(caption);
        if (id != -1)
            Session().SetColumnKind(id, kKindPrice);
    }
    for (const char* caption :
         {"涨跌(%)", "换手(%)", "震荡幅度(%)", "相对强度(%)", "量比幅度", "开始日期", "结束日期"}) {
        const int id = Session().FindColumnByCaption(caption);
        if (id != -1)
            Session().SetColumnKind(id, kKindPercent);
    }
}

void CGridPhaseReport::ApplyColumns(const ColumnNamingRecord* named)
{
    CGridReportAnalysisBase::ApplyColumns(named);
    // Must follow the base call: the kinds are set on columns found by caption, which the naming
    // may have just changed.
    InitIntervalColumnKinds();
}

// For an interval kind lParam selects the action: 0 asks for the request, -1 restarts, -2 changes
// the kind and sorts again without a new run, other negative values do nothing, and a positive
// value is the address of an IntervalSettingsRecord.
LRESULT CGridPhaseReport::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    if (!IsIntervalKind(static_cast<int64_t>(wParam)))
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    if (lParam == 0) {
        // A second run over the same state would race the one that reads it.
        if (Session().IsRunning())
            return 0;
        Session().ShowRangeText();
        Session().ShowPeriodText();
        ShowSummaryText();
        return reinterpret_cast<LRESULT>(Session().HandOutRequest(kAnalysisIntervalCalculation, true));
    }
    if (lParam == -1) {
        Restart();
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    }
    if (lParam == -2) {
        // The kind is stored first because ApplyDefaultSort derives the key column from it.
        Session().SetKind(static_cast<int32_t>(wParam));
        ApplyDefaultSort(0);
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    }
    if (lParam < 0)
        return 0;
    return TakeSettings(*reinterpret_cast<const IntervalSettingsRecord*>(lParam));
}

LRESULT CGridPhaseReport::TakeSettings(const IntervalSettingsRecord& settings)
{
    // The base is asked by its qualified name, so the override's range command is not involved. On
    // -1 nothing has been changed yet and the sender gets 0.
    if (CGridReportAnalysisBase::OnReportCommand(-1) == -1)
        return 0;
    if (IsIntervalKind(settings.kind))
        Session().SetKind(settings.kind);
    const int32_t begin = BeginOfDayCount(settings.endDate, settings.dayCount);
    // The default range is set before the entries from the record, so a record without a range
    // leaves the report on the default one.
    Session().SetDefaultRangeAndPeriod({begin, settings.endDate, kAnalysisListEnd});
    Session().SetBegin(begin);
    if (settings.range != nullptr) {
        // The entries are copied by value and null ones are skipped; the record's own array is
        // left as it was.
        std::vector<RangeItem> entries;
        for (INT_PTR i = 0; i < settings.range->GetSize(); ++i)
            if (const auto* entry = static_cast<const RangeItem*>(settings.range->GetAt(i)))
                entries.push_back(*entry);
        Session().SetRangeEntries(entries);
    }
    CalcRequest& request = Session().GetRequest();
    if (settings.exactExRights != 0)
        request.flags = static_cast<uint16_t>(request.flags | kAnalysisExactExRights);
    else
        request.flags = static_cast<uint16_t>(request.flags & ~kAnalysisExactExRights);
    // Clearing first leaves one formula at most, which GetKeyCaption relies on when it reads item
    // 0.
    Session().ClearFormulaItems();
    if (settings.formula != nullptr)
        Session().AddFormulaItem(settings.formula->GetName(), settings.formula->m_kind);
    // Comes last because it posts the message that leads to the request being handed out, which
    // must already hold the new period, range and formula.
    Restart();
    return 1;
}

void CGridPhaseReport::Restart()
{
    // The base restart takes place even when no frame is active or the kind is not an interval
    // kind; just the repaint and the message are left out then.
    CGridReportAnalysisBase::Restart();
    CWnd* frame = GetGridActiveFrame();
    if (frame == nullptr || !IsIntervalKind(Session().GetKind()))
        return;
    // RDW_UPDATENOW paints before the call returns, so the restarted table is on screen before the
    // posted message is handled.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PostInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData),
                  static_cast<WPARAM>(Session().GetKind()), 0);
}

int CGridPhaseReport::OnReportCommand(int command)
{
    // The command itself is not passed on; -1 merely asks the base whether a command may be taken
    // now.
    if (CGridReportAnalysisBase::OnReportCommand(-1) == -1)
        return -1;
    if (command == kIntervalRangeCommand) {
        auto chooseRange = GetIntensityReportDialogs().chooseRange;
        if (chooseRange != nullptr && chooseRange(this, Session()))
            Restart();
    }
    return 1;
}

CString CGridPhaseReport::FormatFormulaKeyCaption(const CString& formula, const CString& line)
{
    // Each part keeps at most 31, one less than its field of 32, so the caption is never longer
    // than 31 + 1 + 31 = 63. It has to match the column's caption exactly to be found.
    return formula.Left(kIntervalFormulaNameField - 1) + "." + line.Left(kIntervalLineNameField - 1);
}

CString CGridPhaseReport::GetFirstShownLine(CExpression* formula)
{
    if (formula == nullptr)
        return CString();
    CString title;
    CPtrList lines;
    formula->GetOutputLines(title, lines);
    CString first;
    // The records belong to the caller, so the loop runs to the end and deletes them all, even
    // after the name is found. A drawn line with an empty name is passed over in favour of a later
    // one.
    for (POSITION at = lines.GetHeadPosition(); at != nullptr;) {
        auto* record = static_cast<OutputLineRecord*>(lines.GetNext(at));
        // strnlen stops at the field's size, so a name that fills the field without a terminator
        // is still read within bounds.
        if (first.IsEmpty() && (record->styleFlags & 0x200000) != 0)
            first = CString(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)));
        delete record;
    }
    return first;
}

CString CGridPhaseReport::GetKeyCaption()
{
    const int kind = Session().GetKind();
    if (const char* caption = KeyCaptionOfKind(kind))
        return caption;
    if (kind != kIntervalFormulaKind || Session().GetFormulas().GetSize() == 0)
        return CString();
    const auto* item = static_cast<const UnionItem*>(Session().GetFormulas()[0]);
    // The low byte of the stored kind selects the formula. A formula that is not found comes back
    // as null, which GetFirstShownLine turns into an empty name and so into no key caption.
    CExpression* formula = FindExpressionByName(item->m_formulaName, item->m_formulaKind & 0xFF);
    const CString line = GetFirstShownLine(formula);
    if (line.IsEmpty())
        return CString();
    return FormatFormulaKeyCaption(item->m_formulaName, line);
}

void CGridPhaseReport::WriteResultColumn(int columnId, const CString& caption)
{
    // AddGridColumn has already set a width of the caption's length plus 1; the next steps widen
    // it to plus 4, so a length of 7 asks for 11 instead of 8.
    AddGridColumn(columnId, caption);
    if (ColumnProperty* property = GetColProperty(columnId))
        property->width = ClampColumnWidth(caption.GetLength() + 4);
    SetColumnWidths(columnId, caption.GetLength() + 4, 0, FALSE);
}

// Rebuilds the result columns with the key first, then sorts by it. For kind 30124 the order
// becomes turnover, opening price, closing price and so on; for a formula key it is that column,
// the interval items, then the formula's other outputs.
void CGridPhaseReport::ApplyDefaultSort(int flag)
{
    const CString keyCaption = GetKeyCaption();
    const int key = keyCaption.IsEmpty() ? -1 : Session().FindColumnByCaption(keyCaption);
    if (key == -1) {
        CGridReportAnalysisBase::ApplyDefaultSort(flag);
        return;
    }
    const bool formulaKind = Session().GetKind() == kIntervalFormulaKind;
    if (!formulaKind)
        Session().ClearFormulaItems();
    // The result columns as they stand: the items (in list order) and, for the formula kind,
    // the formula's output columns after them.
    std::vector<AnalysisGridColumn> items;
    // Ids and captions are copied out before any column is deleted, since the columns are written
    // again from these copies.
    const CPtrArray& columns = Session().GetColumns();
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        const auto* item = static_cast<const BlockColumn*>(columns[i]);
        if (item->id >= 0)
            items.push_back({item->id, item->name});
    }
    std::vector<AnalysisGridColumn> kept;
    int leading = 0;
    for (const AnalysisGridColumn& column : GetGridColumns()) {
        if (IsLeadingColumn(column.id)) {
            ++leading;
            continue;
        }
        const bool isItem = std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.id == column.id; });
        // Grid columns that are neither leading nor items are the formula's outputs; for the other
        // kinds they are dropped here.
        if (!isItem && formulaKind)
            kept.push_back(column);
    }
    // A stable partition brings the key to the front and leaves the others in their former order.
    std::stable_partition(items.begin(), items.end(), [key](const AnalysisGridColumn& c) { return c.id == key; });
    const bool keyIsItem = !items.empty() && items.front().id == key;
    if (!keyIsItem)
        std::stable_partition(kept.begin(), kept.end(), [key](const AnalysisGridColumn& c) { return c.id == key; });
    // Runs from the right so that the remaining indexes stay valid: with 4 leading and 14 result
    // columns it deletes 17 down to 4. It counts on the leading columns being the leftmost ones.
    for (int col = m_colCount - 1; col >= leading; --col)
        DeleteColumn(col, FALSE);
    if (!keyIsItem)
        for (const AnalysisGridColumn& column : kept)
            if (column.id == key)
                WriteResultColumn(column.id, column.caption);
    for (const AnalysisGridColumn& column : items)
        WriteResultColumn(column.id, column.caption);
    for (const AnalysisGridColumn& column : kept)
        if (column.id != key || keyIsItem)
            WriteResultColumn(column.id, column.caption);
    RebuildColumnIndex();
    InitIntervalColumnKinds();
    // The key now stands at index leading, just after the fixed columns. The direction is set
    // before the sort because SortByColumn takes no direction and asks for the current one.
    SetSort(leading, false);
    SortByColumn(key);
}

void CGridPhaseReport::SortByColumn(int columnId)
{
    if (columnId == kColRowNumber)
        return;
    const std::vector<StockEntry*>& rows = GetRowStocks();
    // The list starts with empty slots for the heading rows; they are left out of the sort and
    // must not be read as stocks.
    const size_t fixed = std::min(rows.size(), static_cast<size_t>(GetFixedRowCount()));
    if (rows.size() <= fixed)
        return;
    const bool ascending = GetSortDirection() != 0;
    // A copy is needed: rows refers to the table's own list, which SetRowOrder clears before it
    // fills it again.
    std::vector<StockEntry*> order(rows.begin() + static_cast<std::ptrdiff_t>(fixed), rows.end());
    const bool byText = columnId == kColName || columnId == kColCode ||
                        columnId == Session().FindColumnByCaption("开始日期") ||
                        columnId == Session().FindColumnByCaption("结束日期");
    if (byText) {
        std::vector<std::pair<StockEntry*, std::string>> records;
        for (StockEntry* stock : order) {
            std::string text;
            if (columnId == kColName)
                text.assign(stock->name, strnlen(stock->name, sizeof stock->name));
            else if (columnId == kColCode)
                text = (LPCSTR)stock->GetCode();
            else
                text = (LPCSTR)Session().GetCellText(Session().GetResults().FindStockCells(stock), columnId);
            if (text.size() > kSortTextBytes)
                text.resize(kSortTextBytes);
            records.emplace_back(stock, std::move(text));
        }
        // Descending order swaps the operands instead of negating the comparison. That keeps it a
        // strict order, as stable_sort requires, and equal stocks keep their places in both
        // directions.
        std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
            return ascending ? a.second < b.second : b.second < a.second;
        });
        for (size_t i = 0; i < records.size(); ++i)
            order[i] = records[i].first;
    } else {
        // The numbers are read once per stock before sorting, so the comparisons need no lookup in
        // the results.
        std::vector<std::pair<StockEntry*, double>> records;
        for (StockEntry* stock : order)
            records.emplace_back(stock, Session().GetCellNumber(Session().GetResults().FindStockCells(stock), columnId));
        std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
            return ascending ? a.second < b.second : b.second < a.second;
        });
        for (size_t i = 0; i < records.size(); ++i)
            order[i] = records[i].first;
    }
    SetRowOrder(order);
}

int32_t CGridPhaseReport::GetCaptionFormat(const CString& caption)
{
    // ReferenceFormat takes the style of the named grid column as it is, whereas the base also
    // sets the absolute-sort bit on it. The second argument applies when the table has no property
    // for that column.
    if (caption == "涨跌(%)")
        return ReferenceFormat(10057, kColumnDefaultMask | 0x60800);
    if (caption == "换手(%)")
        return ReferenceFormat(10122, kColumnDefaultMask | 0x10100);
    if (caption == "量比幅度")
        return ReferenceFormat(10060, kColumnDefaultMask | 0x60100);
    if (caption == "市场比例(%)" || caption == "相对强度(%)")
        return kColumnDefaultMask | 0x60100;
    if (caption == "开始日期" || caption == "结束日期")
        return kColumnDefaultMask | 0x10100;
    return CGridReportAnalysisBase::GetCaptionFormat(caption);
}

int32_t CGridPhaseReport::GetCaptionWord(const CString& caption)
{
    // The base's answer, -1 when it has no reference column either, serves as the fallback for the
    // three captions below.
    const int32_t base = CGridReportAnalysisBase::GetCaptionWord(caption);
    if (caption == "成交量")
        return ReferenceWord(10051, base);
    if (caption == "成交额")
        return ReferenceWord(10067, base);
    if (caption == "涨跌(%)")
        return ReferenceWord(10057, base);
    return base;
}
