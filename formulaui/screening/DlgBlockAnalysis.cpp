/*
 * Runs the block comparison window: it exchanges numbered services and callbacks with the main
 * window, holds one result table per block category and shows the current one in a report list.
 * Opening registers the window and requests category 0; the group set comes in through OnCallback,
 * and another category is requested when its tab is first picked. StartAnalysis publishes the item
 * formulas and asks for a run, and the kComputed answer leads to Aggregate and a fresh listing.
 * Column edits end in AfterColumnChange, which keeps the list, the tables and the formula vector
 * in step with m_columns.
 */
#include "formulaui/screening/DlgBlockAnalysis.h"
#include <commctrl.h>
#include <commdlg.h>
#include "formula/engine/BlockGroup.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/AnalysisHeaderCtrl.h"
#include "formulaui/screening/BlockAnalysisFiles.h"
#include "formulaui/screening/DlgBlockAnalysisChart.h"
#include "formulaui/screening/DlgBlockAnalysisItem.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr int kSettingFolder = 4;
constexpr int kDefaultFormat = 1;

// What CompareRows needs besides the two row numbers. It lives on SortBy's stack for the length of
// the sort.
struct SortContext {
    const BlockAnalysisTable* table;
    int column;
};

// The two numbers are the items' data, which ListTable set to row indices, so sorting reorders
// list items and leaves the table's rows in place. An index beyond the rows compares as equal
// instead of being read.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM context)
{
    const auto* sort = reinterpret_cast<const SortContext*>(context);
    const auto& rows = sort->table->rows;
    const size_t a = static_cast<size_t>(first), b = static_cast<size_t>(second);
    if (a >= rows.size() || b >= rows.size())
        return 0;
    return CompareBlockRows(rows[a], rows[b], sort->column);
}

}  // namespace

CDlgBlockAnalysis::CDlgBlockAnalysis(CWnd* parent, CDlgFormulaMan* manager, CDlgBlockAnalysis** self)
    : CVelBaseDialog(kTemplate, parent, self), m_manager(manager), m_columns(FixedBlockAnalysisColumns())
{
}

CDlgBlockAnalysis::~CDlgBlockAnalysis() = default;

// A window given through SetMainWindow wins over the formula main window.
HWND CDlgBlockAnalysis::GetMainWindow() const { return m_mainWindow != NULL ? m_mainWindow : GetFormulaMainWindow(); }

// Gives 0 when there is no live main window, which StartAnalysis treats like a run that did not
// start.
LRESULT CDlgBlockAnalysis::SendService(WPARAM code, LPARAM value)
{
    const HWND main = GetMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

CString CDlgBlockAnalysis::DefinitionPath() const { return GetFolderPath(kSettingFolder) + kBlockAnalysisDefFile; }

BOOL CDlgBlockAnalysis::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    try {
        m_list.SubclassDlgItem(kList, this);
        m_list.InitImageList();
        LayOut();
        // Registration comes before the first request because the answers are sent to this window.
        SendService(kServiceRegister, reinterpret_cast<LPARAM>(m_hWnd));
        SendService(kServiceLoad, 0);
        // The saved items go behind the fixed columns from the constructor, so the fixed ones keep
        // their numbers.
        for (const BlockAnalysisColumn& item : ReadBlockAnalysisDef(DefinitionPath()))
            m_columns.push_back(item);
        const DWORD style = ListView_GetExtendedListViewStyle(m_list.m_hWnd);
        ListView_SetExtendedListViewStyle(m_list.m_hWnd, style | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
        const HWND tab = ::GetDlgItem(m_hWnd, kTab);
        for (int i = 0; m_groups != nullptr && i < m_groups->Count(); ++i) {
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(m_groups->At(i)->name.GetString());
            ::SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        ::SendMessageA(tab, TCM_SETCURSEL, 0, 0);
        ::SetFocus(tab);
        RebuildListColumns();
        // A group set that arrived during the load request was sized for the fixed columns alone,
        // so the tables are reset now that the saved items are in.
        for (auto& table : m_tables)
            table->Reset(static_cast<int>(m_columns.size()));
        ListTable(0);
        m_list.AttachHeader(CAnalysisHeaderCtrl::kColumnMenu);
        RebuildItemFormulas();
    } catch (...) {
        ::MessageBoxA(m_hWnd, "Error!", "提示", MB_OK | MB_ICONINFORMATION);
    }
    // FALSE keeps the focus on the tab, where it was just set; TRUE would let the dialog manager
    // choose the control.
    return FALSE;
}

BlockGroup* CDlgBlockAnalysis::Group(int category) const { return m_groups != nullptr ? m_groups->At(category) : nullptr; }

// Null for a number outside m_tables, which covers the time before a group set has come and after
// FreeTables. Callers have to test for it.
const BlockAnalysisTable* CDlgBlockAnalysis::Table(int category) const
{
    return category >= 0 && static_cast<size_t>(category) < m_tables.size() ? m_tables[static_cast<size_t>(category)].get()
                                                                              : nullptr;
}

int CDlgBlockAnalysis::CurrentCategory() const
{
    const int current = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kTab, TCM_GETCURSEL, 0, 0));
    // TCM_GETCURSEL gives -1 when no tab is selected; category 0 stands in then.
    return current >= 0 ? current : 0;
}

void CDlgBlockAnalysis::SelectCategory(int category)
{
    if (Group(category) == nullptr)
        return;
    ::SendDlgItemMessageA(m_hWnd, kTab, TCM_SETCURSEL, category, 0);
    if (category != 0 && !m_requested[static_cast<size_t>(category)]) {
        // Flagged before the request goes out and not cleared after it, so a category is requested
        // once per group set. Category 0 is exempt because OnInitDialog requests it.
        m_requested[static_cast<size_t>(category)] = true;
        SendService(kServiceLoad, category);
    }
    // Lists what the table holds at this moment; kCategoryLoaded lists it again if the tab is
    // still current.
    ListTable(category);
}

// The set is kept by address and not freed here. Flags, code maps and tables are rebuilt with one
// entry per category, so all three can be indexed by category number.
void CDlgBlockAnalysis::TakeGroupSet(BlockGroupSet* set)
{
    m_groups = set;
    const int count = set != nullptr ? set->Count() : 0;
    m_requested.assign(static_cast<size_t>(count), false);
    m_codeMaps.assign(static_cast<size_t>(count), BlockCodeMap());
    m_tables.clear();
    for (int i = 0; i < count; ++i) {
        m_tables.push_back(std::make_unique<BlockAnalysisTable>());
        // Category 0 takes its blocks at once; the other tables are filled when kCategoryLoaded
        // names them.
        if (i == 0)
            m_tables[0]->Load(*set->At(0), static_cast<int>(m_columns.size()));
    }
    RebuildItemFormulas();
    EnableControls(true);
}

void CDlgBlockAnalysis::OnCallback(WPARAM code, LPARAM value)
{
    // For kGroupSet the value is an address and this number goes unused. For kComputed and
    // kCategoryLoaded it is a category, for kHeaderColumn a column.
    const int category = static_cast<int>(value);
    switch (code) {
    case kGroupSet:
        TakeGroupSet(reinterpret_cast<BlockGroupSet*>(value));
        break;
    case kComputed:
        if (Group(category) == nullptr)
            break;
        // Results are aggregated even when another tab is showing; they are listed once that
        // category is selected.
        Aggregate(category);
        if (category == CurrentCategory())
            ListTable(category);
        EnableControls(true);
        break;
    case kCategoryLoaded:
        if (BlockGroup* group = Group(category)) {
            m_tables[static_cast<size_t>(category)]->Load(*group, static_cast<int>(m_columns.size()));
            if (category == CurrentCategory())
                ListTable(category);
        }
        break;
    case kStopped:
        if (!m_controlsEnabled)
            EnableControls(true);
        break;
    case kHeaderColumn:
        // Kept for the edit and delete menu commands, which take their column from here.
        m_menuColumn = category;
        break;
    default: break;
    }
}

LRESULT CDlgBlockAnalysis::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_msgCompileData) {
        // The group set is an address: only from this process. The others carry indices.
        if (wParam == kGroupSet && !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        OnCallback(wParam, lParam);
        return 0;
    }
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        LayOut();
        return result;
    }
    case WM_DESTROY:
        if (!m_ended) {
            // Written before the columns are cleared; in the other order the definition would be
            // made from an empty vector.
            WriteBlockAnalysisDef(DefinitionPath(), m_columns);
            m_columns.clear();
            FreeTables();
            SendService(kServiceEnd, 0);
        }
        break;
    default: break;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void CDlgBlockAnalysis::FreeTables()
{
    m_tables.clear();
    m_codeMaps.clear();
    m_requested.clear();
}

void CDlgBlockAnalysis::OnDestroyed()
{
    // After the window is gone the main program is told once more.
    if (!m_ended) {
        // Set ahead of the send, so a nested call finds the end already reported.
        m_ended = true;
        SendService(kServiceEnd, 0);
    }
    m_groups = nullptr;
}

// Destroying the window brings WM_DESTROY, where the columns are saved and the tables freed.
void CDlgBlockAnalysis::OnCancel()
{
    DestroyWindow();
}

BOOL CDlgBlockAnalysis::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kStart: StartAnalysis(); return TRUE;
    case kAddItem:
    case kMenuAddColumn: OnAddItem(); return TRUE;
    case kMenuEditColumn: OnEditColumn(); return TRUE;
    case kMenuDeleteColumn: OnDeleteColumn(); return TRUE;
    case kSave: OnSave(); return TRUE;
    case kClose:
    case IDCANCEL: OnCancel(); return TRUE;
    default: break;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgBlockAnalysis::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kTab && header->code == TCN_SELCHANGE) {
        SelectCategory(CurrentCategory());
        return TRUE;
    }
    if (header->idFrom == kList && header->code == LVN_COLUMNCLICK) {
        SortBy(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        return TRUE;
    }
    if (header->idFrom == kList && header->code == NM_DBLCLK) {
        // The cell is found from the cursor position. A double-click that hits no item gives -1
        // and opens nothing.
        LVHITTESTINFO hit = {};
        ::GetCursorPos(&hit.pt);
        ::ScreenToClient(m_list.m_hWnd, &hit.pt);
        if (ListView_SubItemHitTest(m_list.m_hWnd, &hit) >= 0 && hit.iItem >= 0)
            OpenCell(hit.iItem, hit.iSubItem);
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

// Places the buttons from right to left along the bottom edge and gives the list the space between
// them and the tab. With a 600 x 400 client and 75 x 23 buttons, buttonTop is 372, the list runs
// from 40 for 327 pixels, and the buttons start at x = 515, 430, 350 and 270.
void CDlgBlockAnalysis::LayOut()
{
    const HWND tab = ::GetDlgItem(m_hWnd, kTab);
    // WM_SIZE can arrive before OnInitDialog has attached the list; there is nothing to place yet.
    if (tab == NULL || m_list.m_hWnd == NULL)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT close;
    ::GetWindowRect(::GetDlgItem(m_hWnd, kClose), &close);
    const int bw = close.right - close.left, bh = close.bottom - close.top;
    const int width = client.right - client.left;
    const int buttonTop = client.bottom - 5 - bh;
    ::MoveWindow(tab, client.left + 10, client.top + 10, width - 20, 25, TRUE);
    ::MoveWindow(m_list.m_hWnd, client.left + 10, client.top + 40, width - 20, buttonTop - 5 - (client.top + 40), TRUE);
    int x = client.right - 10 - bw;
    ::MoveWindow(::GetDlgItem(m_hWnd, kClose), x, buttonTop, bw, bh, TRUE);
    x -= 10 + bw;
    ::MoveWindow(::GetDlgItem(m_hWnd, kSave), x, buttonTop, bw, bh, TRUE);
    x -= 5 + bw;
    ::MoveWindow(::GetDlgItem(m_hWnd, kAddItem), x, buttonTop, bw, bh, TRUE);
    x -= 5 + bw;
    ::MoveWindow(::GetDlgItem(m_hWnd, kStart), x, buttonTop, bw, bh, TRUE);
}

// Close is not in the set, so the window can still be closed during a run. The tab is, which holds
// the category on show until an answer enables it again.
void CDlgBlockAnalysis::EnableControls(bool enable)
{
    m_controlsEnabled = enable;
    for (UINT id : {static_cast<UINT>(kStart), static_cast<UINT>(kAddItem), static_cast<UINT>(kSave), static_cast<UINT>(kTab)})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CDlgBlockAnalysis::RebuildListColumns()
{
    if (m_list.m_hWnd == NULL)
        return;
    const HWND header = ListView_GetHeader(m_list.m_hWnd);
    // Column 0 is deleted n times because the remaining columns move down after each deletion.
    for (int n = header != NULL ? Header_GetItemCount(header) : 0; n > 0; --n)
        m_list.DeleteColumn(0);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_list.InsertColumn(static_cast<int>(i), m_columns[i].name, i == 0 ? LVCFMT_CENTER : LVCFMT_RIGHT, m_columns[i].width);
}

// Fills the list from the table in row order, so a sort made earlier is lost with each new
// listing.
void CDlgBlockAnalysis::ListTable(int category)
{
    if (m_list.m_hWnd == NULL)
        return;
    m_list.DeleteAllItems();
    const BlockAnalysisTable* table = Table(category);
    if (table == nullptr)
        return;
    CString text;
    for (size_t r = 0; r < table->rows.size(); ++r) {
        const BlockAnalysisRow& row = table->rows[r];
        const int item = m_list.InsertItem(static_cast<int>(r), row.name);
        // The row index travels with the item, so CompareRows and OpenCell still find the right
        // row after the list has been reordered.
        m_list.SetItemData(item, r);
        const double count = row.values.empty() ? 0 : row.values[0];
        text.Format("%d", static_cast<int>(count));
        m_list.SetItemText(item, 1, text);
        for (int c = kFirstItemColumn; c < table->state && static_cast<size_t>(c) < m_columns.size(); ++c) {
            // The name is not among the values, so column c reads values[c - 1]: column 1 shows
            // the count from values[0], column 3 shows values[2]. A row with too few values shows
            // 0.
            const size_t at = static_cast<size_t>(c - 1);
            const double v = at < row.values.size() ? row.values[at] : 0.0;
            m_list.SetItemText(item, c, FormatBlockValue(v, m_columns[static_cast<size_t>(c)].format));
        }
    }
}

// Entry n belongs to column n + kFirstItemColumn, the same numbering the chart uses for its item.
// The groups receive the vector's address and not a copy, so refilling it changes what all of them
// see.
void CDlgBlockAnalysis::RebuildItemFormulas()
{
    m_itemFormulas.clear();
    for (size_t i = kFirstItemColumn; i < m_columns.size(); ++i)
        m_itemFormulas.push_back(m_columns[i].formula);
    for (int g = 0; m_groups != nullptr && g < m_groups->Count(); ++g)
        m_groups->At(g)->itemFormulas = &m_itemFormulas;
}

void CDlgBlockAnalysis::StartAnalysis()
{
    // With no column beyond the fixed ones there is no formula to compute.
    if (m_columns.size() <= static_cast<size_t>(kFirstItemColumn)) {
        ::MessageBoxA(m_hWnd, "请增加项目(列)再开始计算!", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int category = CurrentCategory();
    BlockGroup* group = Group(category);
    if (group == nullptr || group->BlockCount() == 0)
        return;
    RebuildItemFormulas();
    // Disabled before the request, so an answer that comes in during the send can enable the
    // controls and have the last word.
    EnableControls(false);
    // The universe is collected by the main program as the run starts; the map follows it.
    if (SendService(kServiceRun, category) <= 0) {
        EnableControls(true);
        return;
    }
    m_codeMaps[static_cast<size_t>(category)].Build(*group);
}

// Turns the per-stock values of a finished run into the category's block table. Group must have
// returned non-null for the category, as OnCallback checks.
void CDlgBlockAnalysis::Aggregate(int category)
{
    BlockGroup* group = Group(category);
    // Built again from the universe the run used.
    BlockCodeMap& codes = m_codeMaps[static_cast<size_t>(category)];
    codes.Build(*group);
    BlockAnalysisTable& table = *m_tables[static_cast<size_t>(category)];
    const int blocks = group->BlockCount();
    AggregateBlockTable(*group, codes, m_columns, table, [&](int b) {
        // This pass reports from 100 upwards: with 40 blocks, b = 10 gives 10 * 100 / 40 + 100 =
        // 125.
        SendService(kServiceProgress, static_cast<LPARAM>(b * 100 / blocks + 100));
    });
    SendService(kServiceProgressWindow, 0);
}

void CDlgBlockAnalysis::SortBy(int column)
{
    const BlockAnalysisTable* table = Table(CurrentCategory());
    if (table == nullptr || column < 0 || column >= table->state)
        return;
    // The context may sit on the stack because the list sorts before SortItems returns.
    SortContext context{table, column};
    m_list.SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&context));
}

void CDlgBlockAnalysis::OpenCell(int item, int column)
{
    const int category = CurrentCategory();
    const BlockAnalysisTable* table = Table(category);
    BlockGroup* group = Group(category);
    if (table == nullptr || group == nullptr || column < 0 || column >= table->state)
        return;
    // The list position is turned into a table row through the item data, since the two differ
    // after a sort.
    const size_t row = m_list.GetItemData(item);
    if (row >= table->rows.size())
        return;
    const CString& name = table->rows[row].name;
    if (column < kFirstItemColumn) {
        // Static, so the address passed in the message stays valid after this method returns; the
        // next call reuses the same object.
        static DragStockInfo info;
        info.Init();
        info.SetText(name);
        // The code is worked out from the registered message number: if that were 49500, a block
        // name would go out as 49500 - 102 = 49398.
        if (const HWND main = GetMainWindow(); main != NULL && ::IsWindow(main))
            AfxSendInProcess(main, g_msgCompileDragData, g_msgCompileDragData - kBlockNameCodeOffset,
                             reinterpret_cast<LPARAM>(&info));
        return;
    }
    // The chart needs the block's index in the group, so the block is looked up by name and the
    // first match is taken.
    for (int b = 0; b < group->BlockCount(); ++b) {
        if (group->Block(b)->name != name)
            continue;
        // The chart receives addresses of the group and of the code map, not copies.
        auto* chart = new CDlgBlockAnalysisChart(this, group, &m_codeMaps[static_cast<size_t>(category)], b, column);
        // A chart with a window deletes itself when that window goes; one without a window has to
        // be deleted here.
        if (chart->GetSafeHwnd() == NULL) {
            delete chart;
            return;
        }
        chart->CenterWindow(this);
        chart->ShowWindow(SW_SHOW);
        return;
    }
}

// Common end of every column edit. Row values are addressed by column number, so the tables are
// reset to the new column count before they are listed, and the formulas are rebuilt to match.
void CDlgBlockAnalysis::AfterColumnChange()
{
    RebuildListColumns();
    for (auto& table : m_tables)
        table->Reset(static_cast<int>(m_columns.size()));
    ListTable(CurrentCategory());
    RebuildItemFormulas();
}

void CDlgBlockAnalysis::AddColumn(const BlockAnalysisColumn& column)
{
    m_columns.push_back(column);
    m_columns.back().width = 70;
    AfterColumnChange();
}

// Only item columns can be replaced; the fixed ones in front are refused. The width becomes 70
// whatever the new column carried.
void CDlgBlockAnalysis::ReplaceColumn(int index, const BlockAnalysisColumn& column)
{
    if (index < kFirstItemColumn || static_cast<size_t>(index) >= m_columns.size())
        return;
    m_columns[static_cast<size_t>(index)] = column;
    m_columns[static_cast<size_t>(index)].width = 70;
    AfterColumnChange();
}

void CDlgBlockAnalysis::DeleteColumn(int index)
{
    if (index < kFirstItemColumn || static_cast<size_t>(index) >= m_columns.size())
        return;
    m_columns.erase(m_columns.begin() + index);
    // Drops a remembered column that is now past the end: with 5 columns and column 4 deleted, 4
    // >= 4 resets it to -1.
    if (m_menuColumn >= static_cast<int>(m_columns.size()))
        m_menuColumn = -1;
    AfterColumnChange();
}

// The column is written only after OK, so a cancelled edit leaves it as it was. Its width is not
// touched.
bool CDlgBlockAnalysis::EditItem(BlockAnalysisColumn& column, const CString& caption)
{
    CDlgBlockAnalysisItem dialog(this, m_manager, column.format, column.method, column.name, column.formula, caption);
    if (dialog.DoModal() != IDOK)
        return false;
    column.format = dialog.m_format;
    column.method = dialog.m_method;
    column.name = dialog.m_name;
    column.formula = dialog.m_formula;
    return true;
}

void CDlgBlockAnalysis::OnAddItem()
{
    BlockAnalysisColumn column;
    column.format = kDefaultFormat;
    // The window is disabled while the editor is open and enabled again before the column is
    // added, whichever way the editor ended.
    EnableWindow(FALSE);
    const bool added = EditItem(column, CString());
    EnableWindow(TRUE);
    if (added)
        AddColumn(column);
}

void CDlgBlockAnalysis::OnEditColumn()
{
    if (m_menuColumn < kFirstItemColumn || static_cast<size_t>(m_menuColumn) >= m_columns.size())
        return;
    // Edited as a copy, so m_columns changes only through ReplaceColumn.
    BlockAnalysisColumn column = m_columns[static_cast<size_t>(m_menuColumn)];
    if (EditItem(column, "修改" + column.name + "项目"))
        ReplaceColumn(m_menuColumn, column);
}

void CDlgBlockAnalysis::OnDeleteColumn()
{
    if (m_menuColumn < kFirstItemColumn || static_cast<size_t>(m_menuColumn) >= m_columns.size())
        return;
    CString text;
    text.Format("确实要删除第%d列:\"%s\"吗？", m_menuColumn, m_columns[static_cast<size_t>(m_menuColumn)].name.GetString());
    if (::MessageBoxA(m_hWnd, text, "提示...", MB_YESNO | MB_ICONQUESTION) == IDYES)
        DeleteColumn(m_menuColumn);
}

bool CDlgBlockAnalysis::PromptSavePath(CString& path)
{
    // Holds the suggested name going in and the chosen path coming out. The caller's path stays
    // unchanged on cancel.
    char name[MAX_PATH] = "BlockAnalyseResult";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = "分析结果输出文件(*.Bak)\0*.Bak\0所有文件\0*.*\0\0";
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.lpstrDefExt = "Bak";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!::GetSaveFileNameA(&dialog))
        return false;
    path = name;
    return true;
}

void CDlgBlockAnalysis::OnSave()
{
    CString path;
    if (PromptSavePath(path))
        SaveResult(path);
}

// Exports from the table and not from the list, so the order chosen with SortBy does not reach the
// file.
bool CDlgBlockAnalysis::SaveResult(const CString& path)
{
    const BlockAnalysisTable* table = Table(CurrentCategory());
    if (table == nullptr)
        return false;
    const std::string text = FormatBlockAnalysisExport(m_columns, *table);
    if (WriteFileAside(path, text.data(), text.size()))
        return true;
    CString message;
    message.Format("文件%s不能写入!", path.GetString());
    ::MessageBoxA(m_hWnd, message, "提示", MB_OK | MB_ICONWARNING);
    return false;
}
