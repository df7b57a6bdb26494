// The formula columns of a stock report: the user picks a technical formula from the column
// menu, and each drawn line of it becomes a column whose cells show the line's last value over
// the row's day bars. The choice belongs to the column set shown, and comes back with it.
#include <algorithm>
#include "chartlib/settings/FormulaRef.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/Expression.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/OpenExpressRequest.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/DefaultColumnTemplate.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
constexpr int kTechnicalFormula = 1;
// The library's indicator choice that answers in the request itself.
constexpr uint16_t kChooseIndicatorRequest = 0x801;
constexpr char kChooserTitle[] = "请选择技术指标";
constexpr int32_t kColumnStyleOwnColour = 0x1000;
constexpr uint32_t kLineShownAsColumn = 0x200000;

bool IsFormulaColumnId(int id) { return id >= kColFirstFormula && id < kColFirstFormula + kFormulaColumnMax; }

std::string KeyBytes(const StockKey& key) { return std::string(reinterpret_cast<const char*>(&key), sizeof key); }
}  // namespace

CString CZqGridTable::FormulaColumnsKey()
{
    const CString set = GetDisplayMode();
    return set.IsEmpty() ? CString(kDefaultTemplate) : set;
}

void CZqGridTable::SaveFormulaColumns(LPCSTR name)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kFormulaColumnsSection, FormulaColumnsKey(), name != nullptr && *name ? name : nullptr);
}

int CZqGridTable::AddFormulaColumns(LPCSTR name)
{
    const CString text(name != nullptr ? name : "");
    if (text.IsEmpty() || FindExpressionByName(text, kTechnicalFormula) == nullptr)
        return 0;
    // The shown columns let go of the old lines' colours before the lines go.
    m_rowFormula = text;
    OnLinesChanged(nullptr);
    ResetFormula();
    m_formulaTexts.clear();
    m_formulaRetries = 0;
    if (SetFormula(text, kTechnicalFormula) == 0 || GetFormulaColumnCount() == 0) {
        // Not bindable after all, or no line drawn: the report keeps its own columns only.
        m_rowFormula.Empty();
        ResetFormula();
        return 0;
    }
    SaveFormulaColumns(text);
    return 1;
}

void CZqGridTable::RemoveFormulaColumns()
{
    SaveFormulaColumns(nullptr);
    if (m_rowFormula.IsEmpty())
        return;
    OnLinesChanged(nullptr);
    m_rowFormula.Empty();
    ResetFormula();
    m_formulaTexts.clear();
}

void CZqGridTable::RestoreFormulaColumns()
{
    // Only the quote reports offer formula columns in their column menu.
    if (m_rebuildingFormulaColumns || !IsWindowOfClass(this, "CGridTableReport") || IsTitleMode())
        return;
    CWinApp* app = AfxGetApp();
    const CString saved = app != nullptr ? app->GetProfileString(kFormulaColumnsSection, FormulaColumnsKey(), "") : CString();
    if (saved.IsEmpty()) {
        // The set shown has none: columns of another set's formula go.
        if (!m_rowFormula.IsEmpty()) {
            OnLinesChanged(nullptr);
            m_rowFormula.Empty();
            ResetFormula();
            m_formulaTexts.clear();
        }
        return;
    }
    if (saved == m_rowFormula && GetFormulaColumnCount() > 0)
        return;
    // A formula that is gone since leaves the set without formula columns; the setting stays
    // for when it is back.
    const CString keep = saved;
    if (AddFormulaColumns(keep) == 0)
        m_rowFormula.Empty();
}

void CZqGridTable::RebuildWithFormulaColumns(const std::vector<IndicatorLine*>* lines)
{
    std::vector<int> ids;
    for (const ColumnDescriptor* column : m_columns)
        if (!IsFormulaColumnId(column->ColumnId()))
            ids.push_back(column->ColumnId());
    for (size_t i = 0; lines != nullptr && i < lines->size() && i < static_cast<size_t>(kFormulaColumnMax); ++i) {
        IndicatorLine* line = (*lines)[i];
        if (line == nullptr || !line->TestFlags(kLineShownAsColumn))
            continue;
        const int id = kColFirstFormula + static_cast<int>(i);
        line->int32_76 = id;
        ids.push_back(id);
    }
    const int sortId = m_sortColumn >= 0 && GetColumnObject(m_sortColumn) != nullptr
                           ? GetColumnObject(m_sortColumn)->ColumnId()
                           : -1;
    const uint8_t ascending = m_sortAscending;
    m_rebuildingFormulaColumns = true;
    DeleteColumnDescriptors(-1, -1);
    for (int id : ids)
        AddColumnById(id);
    RebuildColumnIndex();
    // The set's own list stays the table's; the init record names every column shown.
    const CString ownList = m_columnListText;
    CString shown;
    for (int id : ids) {
        CString one;
        one.Format(shown.IsEmpty() ? "%d" : ",%d", id);
        shown += one;
    }
    ReportTabSetting record;
    record.flags = kInitColumns;
    record.rows = m_rowCount;
    record.fixedRows = m_fixedRowCount;
    record.columnList = shown;
    InitTable(&record);
    m_columnListText = ownList;
    RebuildColumnMap();
    // Each line's column is this table's own: headed by the line's name, its texts in the
    // line's colour. The shared record of the id stays as it is, for the other tables.
    for (size_t i = 0; lines != nullptr && i < lines->size() && i < static_cast<size_t>(kFormulaColumnMax); ++i) {
        IndicatorLine* line = (*lines)[i];
        if (line == nullptr || !line->TestFlags(kLineShownAsColumn))
            continue;
        if (ColumnDescriptor* column = FindColumnObject(kColFirstFormula + static_cast<int>(i))) {
            column->UseOwnRecord(line->name, std::max(line->name.GetLength() + 1, 9),
                                 reinterpret_cast<COLORREF*>(&line->color));
            *column->mask |= kColumnStyleOwnColour;
        }
    }
    // A sort on one of the report's own columns survives the new columns.
    if (sortId >= 0 && !IsFormulaColumnId(sortId)) {
        m_sortColumn = GetColumnIndexById(sortId);
        m_sortAscending = ascending;
    }
    for (int id : ids)
        ApplyColumnWidth(id);
    RefillVisibleRows();
    if (m_hWnd != NULL)
        RequestData(-1);
    InvalidateGrid();
    m_rebuildingFormulaColumns = false;
    // Rows bound while the columns were set up (a start binding the report's page) are written
    // once more when the messages of the moment are done.
    if (lines != nullptr && m_hWnd != NULL && m_formulaRetryTimer == 0 && m_formulaRetries < kReportFormulaRetries)
        m_formulaRetryTimer = SetTimer(kReportFormulaRetryTimer, kReportFormulaRetryDelay);
}

bool CZqGridTable::IsRowFormulaColumn(int columnId) const
{
    return !m_rowFormula.IsEmpty() && IsFormulaColumnId(columnId);
}

const CZqGridTable::FormulaRowValues* CZqGridTable::FormulaRowOf(const StockEntry* stock)
{
    if (stock == nullptr || m_rowFormula.IsEmpty())
        return nullptr;
    const std::string key = KeyBytes(stock->key);
    auto found = m_formulaTexts.find(key);
    if (found != m_formulaTexts.end())
        return &found->second;
    // Without bars or a compiled formula yet (a start still loading them) the row has no
    // results and the next fill of the row tries again.
    FormulaRowValues row;
    if (!CalculateLastValues(stock, row.texts, &row.values)) {
        if (m_hWnd != NULL && m_formulaRetryTimer == 0 && m_formulaRetries < kReportFormulaRetries)
            m_formulaRetryTimer = SetTimer(kReportFormulaRetryTimer, kReportFormulaRetryDelay);
        return nullptr;
    }
    return &m_formulaTexts.emplace(key, std::move(row)).first->second;
}

CString CZqGridTable::GetFormulaCellText(const StockEntry* stock, int columnId)
{
    if (!IsFormulaColumnId(columnId))
        return CString();
    const FormulaRowValues* row = FormulaRowOf(stock);
    const size_t line = static_cast<size_t>(columnId - kColFirstFormula);
    return row != nullptr && line < row->texts.size() ? row->texts[line] : CString();
}

void CZqGridTable::RefreshFormulaCells()
{
    if (m_rowFormula.IsEmpty())
        return;
    if ((GetFormulaRef().typeFlags & kFormulaRefNotCompiled) != 0) {
        // Bound before the formula was compiled: bound again, within the same retries.
        const CString name = m_rowFormula;
        const int retries = m_formulaRetries;
        AddFormulaColumns(name);
        m_formulaRetries = retries;
        return;
    }
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    for (int row = range.top; row <= range.bottom; ++row) {
        const StockEntry* stock = GetRowStock(row);
        for (int col = 0; stock != nullptr && col < m_colCount; ++col)
            if (ColumnDescriptor* column = GetColumnObject(col); column != nullptr && IsFormulaColumnId(column->ColumnId()))
                SetItemText(row, col, GetFormulaCellText(stock, column->ColumnId()));
    }
    InvalidateGrid();
}

void CZqGridTable::ChooseFormulaColumns()
{
    OpenExpressRequest request(kChooseIndicatorRequest);
    request.text = kChooserTitle;
    GetFormulaEngineLibrary().VelOpenExpress(0, &request);
    // The answer is a formula of the library's tables: it is taken by its name from the shared ones.
    const auto* chosen = static_cast<const CExpression*>(request.argument);
    if (chosen == nullptr || m_hWnd == NULL)
        return;
    const CString name = chosen->GetName();
    if (AddFormulaColumns(name) != 0)
        return;
    CString message;
    message.Format("指标\"%s\"没有可显示为列的输出线。", static_cast<LPCSTR>(name));
    MessageBox(message, "提示", MB_OK | MB_ICONINFORMATION);
}
