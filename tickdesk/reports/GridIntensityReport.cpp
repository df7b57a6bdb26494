/*
 * Runs an analysis report whose columns show strength, price change and turnover over several day
 * counts. BuildDefaultColumns turns m_days into session columns, each with its day count as the
 * single parameter. Restart repaints the frame and posts the run code, and OnAnalysisMessage
 * answers that code by handing out the calculation request. Confirmed changes of the days or the
 * range also end in Restart, so that the results are calculated anew.
 */
#include "tickdesk/reports/GridIntensityReport.h"
#include <algorithm>
#include "formula/engine/BlockColumn.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/AnalysisParameterNodes.h"

namespace {
constexpr int32_t kDefaultDays[] = {3, 5, 10, 20, 60};

// Matches anywhere in the caption, so "3日强度(%)" and the one-day "当日涨跌(%)" both count as gains.
bool IsGainCaption(const CString& caption) { return caption.Find("日强度") >= 0 || caption.Find("日涨跌") >= 0; }
bool IsTurnoverCaption(const CString& caption) { return caption.Find("日换手") >= 0; }
}  // namespace

IntensityReportDialogs& GetIntensityReportDialogs()
{
    // One shared set for the process, built on first use. OnReportCommand tests each hook for null
    // before it calls it.
    static IntensityReportDialogs dialogs;
    return dialogs;
}

IMPLEMENT_DYNCREATE(CGridIntensityReport, CGridReportAnalysisBase)

CGridIntensityReport::CGridIntensityReport() { ResetDays(); }

void CGridIntensityReport::ResetDays() { m_days.assign(std::begin(kDefaultDays), std::end(kDefaultDays)); }

int CGridIntensityReport::GetDayCount(size_t position) const
{
    if (position < m_days.size() && m_days[position] >= 1)
        return m_days[position];
    // A missing or non-positive entry falls back by position: with {3, 0, 10}, position 1 gives 5
    // and position 7 gives 3.
    return position >= 1 && position <= 4 ? kDefaultDays[position] : 3;
}

void CGridIntensityReport::BuildDefaultColumns()
{
    Session().ClearColumns();
    auto add = [this](const CString& caption, const char* key, int parameter) {
        BlockColumn* item = Session().AddColumn(caption, key);
        item->arguments = new CPtrArray;
        item->arguments->Add(MakeAnalysisParameterNode(parameter));
    };
    auto addEach = [&](const char* pattern, const char* key) {
        for (size_t i = 0; i < m_days.size(); ++i) {
            CString caption;
            caption.Format(pattern, GetDayCount(i));
            add(caption, key, GetDayCount(i));
        }
    };
    // These captions pass through Format, so %% becomes one %; the two one-day captions below are
    // used as they stand. Five day counts give 17 columns: three groups of five and those two.
    addEach("%d日强度(%%)", "QIANGDU");
    add("当日涨跌(%)", "ZHANGDIEFUDU", 1);
    add("当日换手(%)", "HUANSHOULV", 1);
    addEach("%d日涨跌(%%)", "ZHANGDIEFUDU");
    addEach("%d日换手(%%)", "HUANSHOULV");
}

void CGridIntensityReport::SetEveryKindPercent()
{
    for (const AnalysisGridColumn& column : GetGridColumns())
        Session().SetColumnKind(column.id, kKindPercent);
    const CPtrArray& items = Session().GetColumns();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        Session().SetColumnKind(static_cast<const BlockColumn*>(items[i])->id, kKindPercent);
}

void CGridIntensityReport::ApplyColumns(const ColumnNamingRecord* named)
{
    CGridReportAnalysisBase::ApplyColumns(named);
    // Runs after the base has applied the columns, so that the percent kind is set on the columns
    // then in place.
    SetEveryKindPercent();
}

BOOL CGridIntensityReport::CanSortColumn(int, int col) { return col != 0; }

void CGridIntensityReport::SortByColumn(int columnId)
{
    const std::vector<StockEntry*>& rows = GetRowStocks();
    // Fixed rows stay out of the sort, and min keeps the start within the list.
    const size_t fixed = std::min(rows.size(), static_cast<size_t>(GetFixedRowCount()));
    if (rows.size() <= fixed)
        return;
    std::vector<std::pair<StockEntry*, CString>> records;
    for (size_t i = fixed; i < rows.size(); ++i) {
        // Texts are fetched once, before the sort compares them. An empty cell sorts as 0.
        const CString text = Session().GetCellText(Session().GetResults().FindStockCells(rows[i]), columnId);
        records.emplace_back(rows[i], text.IsEmpty() ? CString("0") : text);
    }
    const bool ascending = GetSortDirection() != 0;
    // The strict comparison in both directions is what stable_sort requires; rows with equal cells
    // keep their former order.
    std::stable_sort(records.begin(), records.end(), [this, ascending](const auto& a, const auto& b) {
        const int order = CompareItems((LPCSTR)a.second, (LPCSTR)b.second);
        return ascending ? order < 0 : order > 0;
    });
    std::vector<StockEntry*> order;
    for (const auto& record : records)
        order.push_back(record.first);
    SetRowOrder(order);
}

LRESULT CGridIntensityReport::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam != static_cast<WPARAM>(kIntensityRunCode))
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    // -1 asks for a restart. Other negative values, and a message that comes during a run, are
    // answered with 1 and start nothing.
    if (lParam == -1) {
        Restart();
        return 1;
    }
    if (lParam < 0 || Session().IsRunning())
        return 1;
    Session().ShowRangeText();
    Session().ShowPeriodText();
    return reinterpret_cast<LRESULT>(Session().HandOutRequest(kAnalysisColumnCalculation, false));
}

void CGridIntensityReport::Restart()
{
    CGridReportAnalysisBase::Restart();
    if (CWnd* frame = GetGridActiveFrame()) {
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PostInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kIntensityRunCode, 0);
    }
}

int CGridIntensityReport::OnReportCommand(int command)
{
    // The base is asked first, with -1 in place of the command; if it answers -1, neither dialog
    // opens.
    if (CGridReportAnalysisBase::OnReportCommand(-1) == -1)
        return -1;
    IntensityReportDialogs& dialogs = GetIntensityReportDialogs();
    if (command == kIntensityDaysCommand) {
        if (dialogs.editDays != nullptr && dialogs.editDays(this, m_days)) {
            // The day counts are part of the captions and parameters, so the columns must be
            // rebuilt before the new run. A changed range needs only the run.
            BuildDefaultColumns();
            Restart();
        }
    } else if (command == kIntensityRangeCommand) {
        if (dialogs.chooseRange != nullptr && dialogs.chooseRange(this, Session()))
            Restart();
    }
    return 1;
}

int32_t CGridIntensityReport::GetCaptionFormat(const CString& caption)
{
    // Gain columns follow reference column 10057 and turnover columns 10122. GetCaptionWord uses
    // the same ids, and the two methods must stay in step.
    if (IsGainCaption(caption))
        return ReferenceFormat(10057, kColumnDefaultMask | 0x60800);
    if (IsTurnoverCaption(caption))
        return ReferenceFormat(10122, kColumnDefaultMask | 0x10100);
    return CGridReportAnalysisBase::GetCaptionFormat(caption);
}

int32_t CGridIntensityReport::GetCaptionWord(const CString& caption)
{
    const int32_t base = CGridReportAnalysisBase::GetCaptionWord(caption);
    if (IsGainCaption(caption))
        return ReferenceWord(10057, base);
    if (IsTurnoverCaption(caption))
        return ReferenceWord(10122, base);
    return base;
}
