#include "tickdesk/tools/DlgUniteAnalysis.h"
#include <commctrl.h>
#include <mbstring.h>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/ToolMessageBox.h"


BEGIN_MESSAGE_MAP(CDlgUniteAnalysis, CVelBaseDialog)
    ON_NOTIFY(LVN_COLUMNCLICK, kUniteAnalysisList, OnColumnClick)
    ON_NOTIFY(NM_DBLCLK, kUniteAnalysisList, OnLineDoubleClick)
END_MESSAGE_MAP()

namespace {

constexpr int kShowStock = 4096;

bool IsCodeColumn(int id) { return id == 11223 || id == 11237 || id == 11251; }
bool IsNameColumn(int id) { return id == 11224 || id == 11238 || id == 11252; }

// The finance record of the row's A security, null without one.
const float* FinanceOfA(const UniteStockTriple* triple)
{
    const StockEntry* a = triple != nullptr ? triple->stocks[kUniteSideA] : nullptr;
    const FinanceRecord* record = a != nullptr ? FindFinanceData(&a->key) : nullptr;
    return record != nullptr ? reinterpret_cast<const float*>(record) : nullptr;
}

// The new text of a cell; false when the column keeps the cell's text.
bool CellValue(int id, const UniteStockTriple* triple, CString& text)
{
    const int side = UniteColumnSide(id);
    if (IsCodeColumn(id) || IsNameColumn(id)) {
        const StockEntry* stock = triple->stocks[side];
        text = stock == nullptr ? CString() : IsCodeColumn(id) ? stock->GetCode() : stock->GetName();
        return true;
    }
    return UniteFinanceCellText(id, FinanceOfA(triple), text);
}

}  // namespace

CDlgUniteAnalysis::CDlgUniteAnalysis(CWnd* pParent, UniteColumnNamer namer)
    : CVelBaseDialog(kUniteAnalysisDialog, pParent), m_namer(namer)
{
    m_stockPath = GetFolderPath(kFolderSetting) + kUniteStockFileName;
    m_columnPath = GetFolderPath(kFolderSetting) + kUniteColumnFileName;
    Create(kUniteAnalysisDialog, pParent);
}

CDlgUniteAnalysis::~CDlgUniteAnalysis()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

std::vector<UniteColumn> CDlgUniteAnalysis::DefaultColumns()
{
    static const struct {
        int id;
        const char* caption;
    } kDefaults[] = {
        {11224, "A股名称"}, {11225, "A股价"}, {11228, "A比例"}, {11238, "B股名称"},
        {11239, "B股价"},   {11242, "B比例"}, {11252, "H股名称"}, {11253, "H股价"},
        {11256, "H比例"},   {11265, "A/B"},   {11266, "A/H"},   {11267, "总股本"},
    };
    std::vector<UniteColumn> columns;
    for (const auto& item : kDefaults) {
        UniteColumn column;
        column.id = static_cast<int16_t>(item.id);
        column.caption = item.caption;
        columns.push_back(column);
    }
    return columns;
}

BOOL CDlgUniteAnalysis::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kUniteAnalysisList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FLATSB | LVS_EX_FULLROWSELECT);
    m_list.SubclassHeader(kUniteHeaderValue);
    LoadStockTriples();
    m_columns = DefaultColumns();
    RebuildRows();
    LoadColumns();
    BuildHeaders();
    for (size_t i = 0; i < m_columns.size(); ++i)
        FillColumnValues(i);
    FillList();
    return TRUE;
}

void CDlgUniteAnalysis::OnCancel()
{
    SaveColumns();
    ShowWindowAnimated(SW_HIDE);
}

void CDlgUniteAnalysis::LoadStockTriples()
{
    m_triples.clear();
    if (::GetFileAttributesA(m_stockPath) == INVALID_FILE_ATTRIBUTES) {
        ToolMessageBox(m_hWnd, "文件" + m_stockPath + "不存在!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // A key the tables lack would stand for the default security: it is left out, and a
    // company left without any security is skipped.
    for (const UniteSectionKeys& section : ReadUniteSections(m_stockPath)) {
        auto triple = std::make_unique<UniteStockTriple>();
        bool any = false;
        for (int side = 0; side < kUniteSideCount; ++side) {
            if (!section.present[side])
                continue;
            StockKey key = section.keys[side];
            triple->stocks[side] = FindStock(&key, false);
            any = any || triple->stocks[side] != nullptr;
        }
        if (any)
            m_triples.push_back(std::move(triple));
    }
}

void CDlgUniteAnalysis::RebuildRows()
{
    m_rows.clear();
    for (size_t i = 0; i < m_triples.size(); ++i) {
        UniteRow row;
        row.cells.assign(m_columns.size(), CString());
        row.triple = m_triples[i].get();
        row.index = static_cast<int>(i);
        m_rows.push_back(std::move(row));
    }
}

bool CDlgUniteAnalysis::LoadColumns()
{
    if (!LoadUniteColumns(m_columnPath, m_columns))
        return false;
    RebuildRows();
    return true;
}

void CDlgUniteAnalysis::SaveColumns()
{
    if (!SaveUniteColumns(m_columnPath, m_columns))
        WriteRunLog("CDlgUniteAnalysis::SaveColumns: " + m_columnPath + " not written");
}

void CDlgUniteAnalysis::FillColumnValues(size_t column)
{
    if (column >= m_columns.size())
        return;
    const int id = m_columns[column].id;
    for (UniteRow& row : m_rows) {
        if (column >= row.cells.size() || row.triple == nullptr)
            continue;
        CString text;
        if (CellValue(id, row.triple, text))
            row.cells[column] = text;
    }
}

void CDlgUniteAnalysis::BuildHeaders()
{
    if (m_list.m_hWnd == NULL)
        return;
    m_list.DeleteAllItems();
    while (m_list.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_list.InsertColumn(static_cast<int>(i), m_columns[i].caption, LVCFMT_CENTER, kUniteColumnWidth);
}

void CDlgUniteAnalysis::FillList()
{
    if (m_list.m_hWnd == NULL)
        return;
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const UniteRow& row = m_rows[i];
        const int line = m_list.InsertItem(static_cast<int>(i), row.cells.empty() ? CString() : row.cells[0]);
        m_list.SetItemData(line, static_cast<DWORD_PTR>(i));
        for (size_t c = 1; c < row.cells.size(); ++c)
            m_list.SetItemText(line, static_cast<int>(c), row.cells[c]);
    }
    m_sortColumn = 255;
}

void CDlgUniteAnalysis::OnColumnCommand(UINT id)
{
    if (id == static_cast<UINT>(kUniteDeleteColumnCommand)) {
        if (m_currentColumn >= m_columns.size())
            return;
        m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(m_currentColumn));
        for (UniteRow& row : m_rows) {
            if (m_currentColumn < row.cells.size())
                row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(m_currentColumn));
        }
    } else {
        if (!IsUniteColumnId(static_cast<int>(id)))
            return;
        UniteColumn column;
        column.id = static_cast<int16_t>(id);
        column.caption = m_namer != nullptr ? m_namer(static_cast<int>(id)) : CString();
        size_t at = m_currentColumn;
        if (at < m_columns.size()) {
            m_columns[at] = column;
        } else {
            at = m_columns.size();
            m_columns.push_back(column);
            for (UniteRow& row : m_rows)
                row.cells.resize(m_columns.size(), CString("0"));
        }
        FillColumnValues(at);
    }
    BuildHeaders();
    FillList();
}

int CALLBACK CDlgUniteAnalysis::CompareRows(LPARAM first, LPARAM second, LPARAM self)
{
    const auto* dialog = reinterpret_cast<const CDlgUniteAnalysis*>(self);
    const size_t column = static_cast<size_t>(dialog->m_sortColumn);
    const auto text = [&](LPARAM row) -> const char* {
        const size_t i = static_cast<size_t>(row);
        if (i >= dialog->m_rows.size() || column >= dialog->m_rows[i].cells.size())
            return "";
        return dialog->m_rows[i].cells[column];
    };
    const int result = _mbscmp(reinterpret_cast<const unsigned char*>(text(first)),
                               reinterpret_cast<const unsigned char*>(text(second)));
    return dialog->m_ascending ? result : -result;
}

void CDlgUniteAnalysis::SortByColumn(int column)
{
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return;
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = false;
    }
    ::SendMessageA(m_list.m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
                   reinterpret_cast<LPARAM>(&CDlgUniteAnalysis::CompareRows));
}

void CDlgUniteAnalysis::OnColumnClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNotify)->iSubItem);
}

bool CDlgUniteAnalysis::ShowLineStock(int line)
{
    if (line < 0 || line >= m_list.GetItemCount())
        return false;
    const size_t i = static_cast<size_t>(m_list.GetItemData(line));
    if (i >= m_rows.size() || m_rows[i].triple == nullptr)
        return false;
    const StockEntry* stock = nullptr;
    for (const StockEntry* candidate : m_rows[i].triple->stocks) {
        if (stock == nullptr)
            stock = candidate;
    }
    CWnd* pMain = AfxGetMainWnd();
    if (stock == nullptr || pMain == nullptr || pMain->m_hWnd == NULL)
        return false;
    DragStockInfo info;
    info.Reset();
    info.SetCode(&stock->key);
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    AfxSendInProcess(pMain->m_hWnd, dragMessage, kShowStock, reinterpret_cast<LPARAM>(&info));
    return true;
}

void CDlgUniteAnalysis::OnLineDoubleClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    ShowLineStock(reinterpret_cast<NMITEMACTIVATE*>(pNotify)->iItem);
}

CString CDlgUniteAnalysis::LineText(int line, int column) const
{
    return m_list.m_hWnd != NULL ? m_list.GetItemText(line, column) : CString();
}

// The header's menu: the column under the pointer becomes the current one (past the last
// appends), then its replacement or the delete.
void CDlgUniteAnalysis::ShowColumnMenu(CPoint screen)
{
    HWND header = ListView_GetHeader(m_list.m_hWnd);
    if (header == NULL)
        return;
    HDHITTESTINFO hit{};
    hit.pt = screen;
    ::ScreenToClient(header, &hit.pt);
    const int column = static_cast<int>(::SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    m_currentColumn = column >= 0 ? static_cast<size_t>(column) : m_columns.size();
    HMENU menu = ::CreatePopupMenu();
    static const char* kGroups[kUniteSideCount] = {"A股", "B股", "H股"};
    for (int side = 0; side < kUniteSideCount; ++side) {
        HMENU group = ::CreatePopupMenu();
        for (int id = 11223 + 14 * side; id < 11237 + 14 * side; ++id)
            ::AppendMenuA(group, MF_STRING, static_cast<UINT_PTR>(id), m_namer != nullptr ? m_namer(id) : CString());
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(group), kGroups[side]);
    }
    for (int id = 11265; id <= kUniteLastColumnId; ++id)
        ::AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), m_namer != nullptr ? m_namer(id) : CString());
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, m_currentColumn < m_columns.size() ? MF_STRING : MF_STRING | MF_GRAYED,
                  static_cast<UINT_PTR>(kUniteDeleteColumnCommand), "删除...");
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

BOOL CDlgUniteAnalysis::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= kUniteFirstCommand && id <= kUniteLastCommand) {
        OnColumnCommand(id);
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgUniteAnalysis::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    if (message == compileData && wParam == kUniteCurrentColumnService) {
        m_currentColumn = static_cast<size_t>(lParam < 0 ? 0 : lParam);
        return 0;
    }
    if (message == WM_SIZE && m_list.m_hWnd != NULL) {
        m_list.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
    } else if (message == WM_CONTEXTMENU && m_list.m_hWnd != NULL) {
        HWND header = ListView_GetHeader(m_list.m_hWnd);
        if (reinterpret_cast<HWND>(wParam) == header || reinterpret_cast<HWND>(wParam) == m_list.m_hWnd) {
            ShowColumnMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            return 0;
        }
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
