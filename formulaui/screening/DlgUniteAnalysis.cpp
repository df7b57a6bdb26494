#include "formulaui/screening/DlgUniteAnalysis.h"
#include <commctrl.h>
#include <mbstring.h>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/AnalysisHeaderCtrl.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kSettingFolder = 4;
constexpr char kLinkedGroup[] = "联动分析";

bool IsCodeColumn(int id) { return id == 11223 || id == 11237 || id == 11251; }
bool IsNameColumn(int id) { return id == 11224 || id == 11238 || id == 11252; }

// The side whose share a column needs: its own group, the A share for the others.
int ColumnSide(int id)
{
    const int side = UniteColumnSide(id);
    return side >= 0 ? side : kUniteSideA;
}

struct SortContext {
    const std::vector<formulaui::CDlgUniteAnalysis::Row>* rows;
    int column;
    int direction;
};

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM context)
{
    const auto* sort = reinterpret_cast<const SortContext*>(context);
    const auto text = [&](LPARAM row) -> const char* {
        const size_t i = static_cast<size_t>(row);
        if (i >= sort->rows->size() || static_cast<size_t>(sort->column) >= (*sort->rows)[i].cells.size())
            return "";
        return (*sort->rows)[i].cells[static_cast<size_t>(sort->column)];
    };
    const int result = _mbscmp(reinterpret_cast<const unsigned char*>(text(first)),
                               reinterpret_cast<const unsigned char*>(text(second)));
    return sort->direction != 0 ? result : -result;
}

}  // namespace

namespace formulaui {

CDlgUniteAnalysis::CDlgUniteAnalysis(CWnd* parent) : CVelBaseDialog(kTemplate, parent, &m_self)
{
    m_self = this;
    m_stockPath = GetFolderPath(kSettingFolder) + kUniteStockFileName;
    m_columnPath = GetFolderPath(kSettingFolder) + kUniteColumnFileName;
}

CDlgUniteAnalysis::~CDlgUniteAnalysis() = default;

LRESULT CDlgUniteAnalysis::SendService(WPARAM code, LPARAM value) const
{
    const HWND main = GetFormulaMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

// The main program's entry of the key; one of another key (the main program's stand-in for
// an unknown security) counts as none.
const StockEntry* CDlgUniteAnalysis::LookUp(const StockKey& key) const
{
    StockKey asked = key;
    const auto* entry = reinterpret_cast<const StockEntry*>(SendService(kServiceStock, reinterpret_cast<LPARAM>(&asked)));
    return entry != nullptr && entry->key == key ? entry : nullptr;
}

BOOL CDlgUniteAnalysis::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    try {
        m_list.SubclassDlgItem(kList, this);
        m_list.InitImageList();
        const DWORD style = ListView_GetExtendedListViewStyle(m_list.m_hWnd);
        ListView_SetExtendedListViewStyle(m_list.m_hWnd, style | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
        m_list.AttachHeader(CAnalysisHeaderCtrl::kLinkedFieldMenu);
        CRect client;
        GetClientRect(&client);
        m_list.MoveWindow(0, 0, client.Width(), client.Height());
        LoadShareSets();
        LoadUniteColumns(m_columnPath, m_columns);
        m_rows.clear();
        for (size_t i = 0; i < m_sets.size(); ++i) {
            Row row;
            row.cells.assign(m_columns.size(), CString());
            row.set = static_cast<int>(i);
            row.position = static_cast<int>(i);
            m_rows.push_back(std::move(row));
        }
        for (size_t c = 0; c < m_columns.size(); ++c)
            ComputeColumn(c);
        ListRows();
    } catch (...) {
        WriteErrorLog("FormulaManDll", "DlgUniteAnalysis", __LINE__, "OnInitDialog 异常退出!");
    }
    return TRUE;
}

void CDlgUniteAnalysis::LoadShareSets()
{
    m_sets.clear();
    if (::GetFileAttributesA(m_stockPath) == INVALID_FILE_ATTRIBUTES) {
        ::MessageBoxA(m_hWnd, "文件" + m_stockPath + "不存在!", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A share the main program does not know stays empty; its company keeps its row.
    for (const UniteSectionKeys& section : ReadUniteSections(m_stockPath)) {
        ShareSet set;
        for (int side = 0; side < kUniteSideCount; ++side)
            if (section.present[side])
                set.shares[side] = LookUp(section.keys[side]);
        m_sets.push_back(set);
    }
}

CString CDlgUniteAnalysis::CellText(int id, const ShareSet& set) const
{
    const StockEntry* share = set.shares[ColumnSide(id)];
    if (share == nullptr)
        return CString();
    if (IsCodeColumn(id))
        return share->GetCode();
    if (IsNameColumn(id))
        return share->GetName();
    if (!IsUniteFinanceColumn(id))
        return CString();
    // The figures come from the A share's finance record, which the main program holds.
    const StockEntry* a = set.shares[kUniteSideA];
    if (a == nullptr)
        return CString();
    StockKey key = a->key;
    const auto* finance = reinterpret_cast<const float*>(SendService(kServiceFinance, reinterpret_cast<LPARAM>(&key)));
    CString text;
    UniteFinanceCellText(id, finance, text);
    return text;
}

void CDlgUniteAnalysis::ComputeColumn(size_t column)
{
    if (column >= m_columns.size())
        return;
    const int id = m_columns[column].id;
    for (Row& row : m_rows)
        if (column < row.cells.size() && static_cast<size_t>(row.set) < m_sets.size())
            row.cells[column] = CellText(id, m_sets[static_cast<size_t>(row.set)]);
}

void CDlgUniteAnalysis::ListRows()
{
    if (m_list.m_hWnd == NULL)
        return;
    m_list.DeleteAllItems();
    while (m_list.DeleteColumn(0)) {
    }
    m_sortColumn = -1;
    m_sortDirection = 0;
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_list.InsertColumn(static_cast<int>(c), m_columns[c].caption, LVCFMT_CENTER, kColumnWidth);
    // Without a column there is nothing to show of a line.
    for (size_t i = 0; !m_columns.empty() && i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const int line = m_list.InsertItem(static_cast<int>(i), row.cells.empty() ? CString() : row.cells[0]);
        m_list.SetItemData(line, static_cast<DWORD_PTR>(i));
        for (size_t c = 1; c < row.cells.size(); ++c)
            m_list.SetItemText(line, static_cast<int>(c), row.cells[c]);
    }
}

void CDlgUniteAnalysis::ColumnCommand(UINT id)
{
    const bool current = m_currentColumn >= 0 && static_cast<size_t>(m_currentColumn) < m_columns.size();
    if (id == static_cast<UINT>(kUniteDeleteColumnCommand)) {
        if (!current)
            return;
        const auto at = static_cast<std::ptrdiff_t>(m_currentColumn);
        m_columns.erase(m_columns.begin() + at);
        for (Row& row : m_rows)
            if (static_cast<size_t>(at) < row.cells.size())
                row.cells.erase(row.cells.begin() + at);
        ListRows();
        return;
    }
    if (!IsUniteColumnId(static_cast<int>(id)))
        return;
    UniteColumnSpec column;
    column.id = static_cast<int16_t>(id);
    const FieldNameMap* names = GetSharedFieldNameMap();
    if (names != nullptr)
        column.caption = names->GetTitle(kLinkedGroup, static_cast<uint16_t>(id));
    size_t at = static_cast<size_t>(m_currentColumn);
    if (current) {
        m_columns[at] = column;
    } else {
        at = m_columns.size();
        m_columns.push_back(column);
        for (Row& row : m_rows)
            row.cells.resize(m_columns.size(), CString("0"));
    }
    ComputeColumn(at);
    ListRows();
}

void CDlgUniteAnalysis::SortBy(int column)
{
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return;
    if (column == m_sortColumn) {
        m_sortDirection = m_sortDirection == 0 ? 1 : 0;
    } else {
        m_sortColumn = column;
        m_sortDirection = 0;
    }
    SortContext context{&m_rows, column, m_sortDirection};
    ::SendMessageA(m_list.m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                   reinterpret_cast<LPARAM>(&CompareRows));
}

void CDlgUniteAnalysis::OpenShare(const StockEntry* share) const
{
    const HWND main = GetFormulaMainWindow();
    if (share == nullptr || main == NULL || !::IsWindow(main))
        return;
    static DragStockInfo info;
    info.Reset();
    info.SetCode(&share->key);
    AfxSendInProcess(main, g_msgCompileDragData, g_msgCompileDragData, reinterpret_cast<LPARAM>(&info));
}

bool CDlgUniteAnalysis::OpenLine(int line)
{
    if (m_list.m_hWnd == NULL || line < 0 || line >= m_list.GetItemCount())
        return false;
    const size_t row = static_cast<size_t>(m_list.GetItemData(line));
    if (row >= m_rows.size() || static_cast<size_t>(m_rows[row].set) >= m_sets.size())
        return false;
    const ShareSet& set = m_sets[static_cast<size_t>(m_rows[row].set)];
    const StockEntry* a = set.shares[kUniteSideA];
    const StockEntry* b = set.shares[kUniteSideB];
    const StockEntry* h = set.shares[kUniteSideH];
    // The first share is opened; the company's other shares follow it as further shares.
    if (a != nullptr) {
        OpenShare(a);
        if (h != nullptr)
            SendService(kServiceFurtherShare, reinterpret_cast<LPARAM>(h));
        if (b != nullptr)
            SendService(kServiceFurtherShare, reinterpret_cast<LPARAM>(b));
    } else if (b != nullptr) {
        OpenShare(b);
        if (h != nullptr)
            SendService(kServiceFurtherShare, reinterpret_cast<LPARAM>(h));
    } else if (h != nullptr) {
        OpenShare(h);
    } else {
        return false;
    }
    return true;
}

void CDlgUniteAnalysis::SaveColumns()
{
    if (m_saved)
        return;
    m_saved = true;
    if (!SaveUniteColumns(m_columnPath, m_columns))
        WriteErrorLog("FormulaManDll", "DlgUniteAnalysis", __LINE__, m_columnPath + " 写入失败");
}

void CDlgUniteAnalysis::OnCancel()
{
    SaveColumns();
    DestroyWindow();
}

BOOL CDlgUniteAnalysis::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= kFirstCommand && id <= kLastCommand) {
        ColumnCommand(id);
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgUniteAnalysis::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList) {
        if (header->code == LVN_COLUMNCLICK) {
            SortBy(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            if (activate->iSubItem >= 0 && static_cast<size_t>(activate->iSubItem) < m_columns.size())
                OpenLine(activate->iItem);
            return TRUE;
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgUniteAnalysis::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_msgCompileData) {
        if (wParam == kHeaderColumn)
            m_currentColumn = lParam >= 0 && lParam <= 0x7FFFFFFF ? static_cast<int>(lParam) : -1;
        return 0;
    }
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        if (m_list.m_hWnd != NULL) {
            CRect client;
            GetClientRect(&client);
            m_list.MoveWindow(0, 0, client.Width(), client.Height());
        }
        return result;
    }
    case WM_DESTROY:
        // Also when the manager takes the window with it.
        SaveColumns();
        break;
    default: break;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

}  // namespace formulaui
