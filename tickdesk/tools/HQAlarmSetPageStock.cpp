/*
 * Edits a private copy of the engine's watched stocks and merges it back on OK. CopyFromEngine
 * clones the records before the window exists, and the handlers then change m_records and rebuild
 * the list view from it. Each row carries the index of its record, so the rows must be refilled
 * after every change to the vector. Stocks arrive through AddStock, mostly by way of the keyboard
 * wizard, which answers with a registered window message. OnOK joins the page's break prices with
 * the engine's live state and replaces the engine's list in one step.
 */
#include "tickdesk/tools/HQAlarmSetPageStock.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <new>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/DlgHQAlarmParam.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "formula/engine/WizardKeyRecord.h"

BEGIN_MESSAGE_MAP(CHQAlarmSetPageStock, CVelPropertyPage)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
    ON_BN_CLICKED(kAlarmStockAdd, OnAdd)
    ON_BN_CLICKED(kAlarmStockDelete, OnDelete)
    ON_BN_CLICKED(kAlarmStockEdit, OnEdit)
    ON_BN_CLICKED(kAlarmStockClear, OnClearAll)
    ON_BN_CLICKED(kAlarmStockPopUp, OnPopUp)
    ON_NOTIFY(NM_DBLCLK, kAlarmStockRows, OnRowDoubleClick)
END_MESSAGE_MAP()

namespace {

INT_PTR RunParamDialog(CWnd* pParent, HQAlarmStock* pStock)
{
    CDlgHQAlarmParam dialog(pParent, pStock);
    return dialog.DoModal();
}
// Never null, because SetAlarmParamRunner turns null into RunParamDialog; OnEdit calls it
// unchecked.
AlarmParamRunner g_paramRunner = &RunParamDialog;

constexpr const char* kColumns[] = {"代  码", "名  称", "上破价", "下破价"};

// Windows gives the same number for the same registered string throughout the session, so sender
// and receiver need only share the text. The static keeps it to one lookup.
UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

}  // namespace

// Hands back the runner it replaces so that a caller can restore it; null brings back the real
// dialog.
AlarmParamRunner SetAlarmParamRunner(AlarmParamRunner runner)
{
    const AlarmParamRunner previous = g_paramRunner;
    g_paramRunner = runner != nullptr ? runner : &RunParamDialog;
    return previous;
}

CHQAlarmSetPageStock::CHQAlarmSetPageStock() : CVelPropertyPage(kAlarmStockPage, 0) {}

// Makes deep copies, so edits here stay invisible to the engine until OnOK, and Cancel needs no
// undo. A second call drops earlier edits, and a null engine leaves the list empty.
void CHQAlarmSetPageStock::CopyFromEngine(CHQAlarmManager* pEngine)
{
    m_pEngine = pEngine;
    m_records.clear();
    try {
        if (pEngine != nullptr)
            for (const auto& stock : pEngine->Stocks())
                if (stock != nullptr)
                    m_records.push_back(std::make_unique<HQAlarmStock>(*stock));
    } catch (const std::bad_alloc&) {
        WriteErrorLog("Tickdesk", ".\\HQAlarmSetPageStock", 445, "分配内存错误");
    }
    m_bPopUp = GetAlarmPopupFlag() != 0;
}

BOOL CHQAlarmSetPageStock::OnInitDialog()
{
    CVelPropertyPage::OnInitDialog();
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmStockRows);
    ListView_SetExtendedListViewStyle(rows, LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    m_images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 3);
    if (const HBITMAP marks = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(7107))) {
        // White pixels become transparent. The image list keeps its own copy of the bitmap, which
        // is why the handle can be deleted at once.
        ImageList_AddMasked(m_images, marks, RGB(255, 255, 255));
        ::DeleteObject(marks);
    }
    ListView_SetImageList(rows, m_images, LVSIL_SMALL);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = 80;
        column.pszText = const_cast<LPSTR>(kColumns[i]);
        ::SendMessageA(rows, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    ::CheckDlgButton(m_hWnd, kAlarmStockPopUp, m_bPopUp ? BST_CHECKED : BST_UNCHECKED);
    FillList();
    UpdateButtons();
    return TRUE;
}

BOOL CHQAlarmSetPageStock::OnSetActive()
{
    // Set on the first activation and not cleared again. OnOK relies on it too: a page that was
    // never activated changes nothing in the engine.
    if (!m_bShown) {
        m_bShown = true;
        LayOut();
    }
    return CVelPropertyPage::OnSetActive();
}

// "增加" goes 30 pixels above the page's bottom; the other buttons, the pop-up box and the
// list's bottom edge move with it.
void CHQAlarmSetPageStock::LayOut()
{
    RECT page{}, add{};
    ::GetClientRect(m_hWnd, &page);
    const HWND addButton = ::GetDlgItem(m_hWnd, kAlarmStockAdd);
    ::GetWindowRect(addButton, &add);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&add), 2);
    // Positive moves down, negative up: with a page bottom of 300 and a button bottom of 280, the
    // result is -10 and everything rises by 10 pixels.
    const LONG move = page.bottom - 30 - add.bottom;
    if (move == 0)
        return;
    for (UINT id : {kAlarmStockAdd, kAlarmStockDelete, kAlarmStockEdit, kAlarmStockClear, kAlarmStockPopUp}) {
        const HWND control = ::GetDlgItem(m_hWnd, id);
        RECT r{};
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(control, NULL, r.left, r.top + move, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The list keeps its top edge and only its height changes by the same move, with zero as the
    // floor for a very low page.
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmStockRows);
    RECT list{};
    ::GetWindowRect(rows, &list);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&list), 2);
    ::SetWindowPos(rows, NULL, 0, 0, list.right - list.left, std::max<LONG>(0, list.bottom - list.top + move),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHQAlarmSetPageStock::FillList()
{
    try {
        FillRows();
    } catch (...) {
        ShowToolErrorPrompt("列出预警数据发生异常!");
    }
}

void CHQAlarmSetPageStock::FillRows()
{
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmStockRows);
    // Emptying the list also loses the selection, so callers that want a selected row must set it
    // again afterwards.
    ListView_DeleteAllItems(rows);
    for (size_t i = 0; i < m_records.size(); ++i) {
        const HQAlarmStock& record = *m_records[i];
        // A stock no longer in the tables gets no row.
        if (FindStock(&record.key, false) == nullptr)
            continue;
        char upper[32], lower[32];
        std::snprintf(upper, sizeof upper, "%.3f", record.upper);
        std::snprintf(lower, sizeof lower, "%.3f", record.lower);
        const CString code = record.key.GetCode();
        const CString name = AlarmStockName(record.key);
        const char* texts[] = {code.GetString(), name.GetString(), upper, lower};
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = ListView_GetItemCount(rows);
        // Row and record numbers differ once a stock is skipped: with records 0, 1 and 2 and no
        // table entry for 1, the two rows carry 0 and 2. SelectedRecord reads this value back.
        item.lParam = static_cast<LPARAM>(i);
        item.pszText = const_cast<LPSTR>(texts[0]);
        const int row = static_cast<int>(::SendMessageA(rows, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMA sub{};
            sub.iSubItem = column;
            sub.pszText = const_cast<LPSTR>(texts[column]);
            ::SendMessageA(rows, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
        }
    }
}

void CHQAlarmSetPageStock::UpdateButtons()
{
    // Judged by the records, not the rows. If every stock was skipped, the buttons are enabled
    // over an empty list, and Delete and Edit then ask for a selection.
    const BOOL any = m_records.empty() ? FALSE : TRUE;
    for (UINT id : {kAlarmStockDelete, kAlarmStockEdit, kAlarmStockClear})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), any);
}

// The record of the selected row (rows skip stocks without an entry): -1 for none.
int CHQAlarmSetPageStock::SelectedRecord() const
{
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmStockRows);
    const int row = ListView_GetNextItem(rows, -1, LVNI_SELECTED);
    if (row < 0)
        return -1;
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ::SendMessageA(rows, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // The stored index is checked against the present size, so callers may use any result from 0
    // up without a test of their own.
    return item.lParam >= 0 && static_cast<size_t>(item.lParam) < m_records.size() ? static_cast<int>(item.lParam) : -1;
}

BOOL CHQAlarmSetPageStock::AddStock(const StockEntry* pEntry)
{
    if (pEntry == nullptr)
        return FALSE;
    // The extra zero byte ends the text even when the name fills its whole field.
    char name[kStockNameSize + 1] = {};
    std::memcpy(name, pEntry->name, kStockNameSize);
    const CString code = pEntry->key.GetCode();
    char message[160];
    // A key may be listed only once, since OnOK looks the engine's records up by key alone.
    for (const auto& record : m_records)
        if (record->key == pEntry->key) {
            std::snprintf(message, sizeof message, "加入股票%s(%s)不成功:已经存在!", name, code.GetString());
            ToolMessageBox(m_hWnd, message, "提示", MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    try {
        auto record = std::make_unique<HQAlarmStock>();
        record->Init(pEntry->key, static_cast<uint32_t>(-1), GetPrevCloseValue(pEntry->key, true), 0.05);
        m_records.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        std::snprintf(message, sizeof message, "加入股票%s(%s)不成功:未知的原因!", name, code.GetString());
        ToolMessageBox(m_hWnd, message, "提示", MB_OK | MB_ICONWARNING);
        return FALSE;
    } catch (...) {
        ShowToolErrorPrompt("预警股票加入异常!");
        return FALSE;
    }
    // Without a window only the vector grows; OnInitDialog lists the record later.
    if (m_hWnd != NULL) {
        FillList();
        const HWND rows = ::GetDlgItem(m_hWnd, kAlarmStockRows);
        // The new record was pushed last and rows follow the vector's order, so its row is the
        // last one.
        const int last = ListView_GetItemCount(rows) - 1;
        ListView_SetItemState(rows, last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(rows, last, FALSE);
        UpdateButtons();
    }
    return TRUE;
}

LRESULT CHQAlarmSetPageStock::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    // lParam is a pointer that means something only inside this process, so the origin must be
    // checked before it is dereferenced.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, dragMessage, wParam, lParam))
        return -1;
    try {
        const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
        AddStock(FindStock(&info->key, false));
        ::SetFocus(::GetDlgItem(m_hWnd, kAlarmStockRows));
        // Reports that the message was handled, not that a stock was added: a duplicate or unknown
        // key also gives 1.
        return 1;
    } catch (...) {
        ShowToolErrorPrompt("预警股票加入发生异常!");
        return -1;
    }
}

// The keyboard wizard opens over the page; its stock comes back as "Compile Drag Data".
void CHQAlarmSetPageStock::OnAdd()
{
    if (const HWND frame = GetToolActiveFrame()) {
        // Zero stands for no typed character, while PreTranslateMessage passes the one typed. The
        // record lives on the stack, so the receiver may use it only during the call.
        WizardKeyRecord key{m_hWnd, 0};
        AfxSendInProcess(frame, CompileDataMessage(), 23, reinterpret_cast<LPARAM>(&key));
    }
}

BOOL CHQAlarmSetPageStock::PreTranslateMessage(MSG* pMsg)
{
    // Typed letters and digits open the keyboard wizard over the page.
    if (pMsg->message == WM_CHAR && pMsg->wParam > ' ' && pMsg->wParam < 0x7F) {
        // The range runs from 0x21 to 0x7E, so punctuation such as '*' gets here as well, while
        // Enter, Tab, Backspace and the space keep their usual meaning.
        if (const HWND frame = GetToolActiveFrame()) {
            WizardKeyRecord key{m_hWnd, static_cast<int32_t>(pMsg->wParam)};
            // A nonzero answer means the frame took the key, so the focused control must not see
            // it too. Otherwise the character goes the normal way.
            if (AfxSendInProcess(frame, CompileDataMessage(), 23, reinterpret_cast<LPARAM>(&key)) != 0)
                return TRUE;
        }
    }
    return CVelPropertyPage::PreTranslateMessage(pMsg);
}

void CHQAlarmSetPageStock::OnDelete()
{
    const int index = SelectedRecord();
    if (index < 0) {
        ToolMessageBox(m_hWnd, "请先选择一支股票!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // Later records move down by one, which makes the indexes in the rows stale until FillList has
    // run.
    m_records.erase(m_records.begin() + index);
    FillList();
    UpdateButtons();
}

void CHQAlarmSetPageStock::OnEdit()
{
    const int index = SelectedRecord();
    if (index < 0) {
        ToolMessageBox(m_hWnd, "请先选择一支股票!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmStockRows);
    // Read before the refill, which clears the selection. Editing neither adds nor removes a
    // record, so the same row number is selected again below.
    const int row = ListView_GetNextItem(rows, -1, LVNI_SELECTED);
    // The dialog works directly on the page's copy, so its OK still reaches the engine only
    // through the sheet's OK.
    if (g_paramRunner(this, m_records[static_cast<size_t>(index)].get()) != IDOK)
        return;
    FillList();
    ListView_SetItemState(rows, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(rows);
}

void CHQAlarmSetPageStock::OnRowDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnEdit();
}

void CHQAlarmSetPageStock::OnClearAll()
{
    if (ToolMessageBox(m_hWnd, "真的清空所有股票吗?", "确认", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    m_records.clear();
    FillList();
    UpdateButtons();
}

void CHQAlarmSetPageStock::OnPopUp() { m_bPopUp = ::IsDlgButtonChecked(m_hWnd, kAlarmStockPopUp) == BST_CHECKED; }

void CHQAlarmSetPageStock::OnOK()
{
    if (!m_bShown)
        return;
    if (m_pEngine == nullptr) {
        WriteErrorLog("Tickdesk", ".\\HQAlarmSetPageStock", 541, "设置数据错误");
        return;
    }
    // The engine went on evaluating while the sheet was open: its extremes and last volume are
    // newer than the page's copies, which would fire a seen high or low again.
    std::vector<std::unique_ptr<HQAlarmStock>> merged;
    try {
        for (const auto& record : m_records) {
            if (record == nullptr)
                continue;
            // Null for a stock added on this page; its own record is then copied whole. A stock
            // already watched starts from the engine's current state instead.
            const HQAlarmStock* current = m_pEngine->GetStock(record->key);
            auto stock = std::make_unique<HQAlarmStock>(current != nullptr ? *current : *record);
            // New break prices are judged afresh: a price already past one alarms once.
            if (stock->upper != record->upper || stock->lower != record->lower)
                stock->breakSide = -1;
            // Written after the comparison above, which needs the old prices: an upper price going
            // from 11 to 12 resets breakSide, an untouched pair leaves it alone.
            stock->upper = record->upper;
            stock->lower = record->lower;
            merged.push_back(std::move(stock));
        }
    } catch (const std::bad_alloc&) {
        // The engine keeps its list whole rather than a part of the page's.
        WriteErrorLog("Tickdesk", ".\\HQAlarmSetPageStock", 564, "分配内存错误");
        return;
    }
    // Replaces the whole list, so stocks deleted on the page disappear here. The engine's old
    // records are destroyed, and pointers obtained from GetStock before this are no longer valid.
    m_pEngine->Stocks() = std::move(merged);
    // Comes after the merge, so that a failed allocation leaves the pop-up flag as it was, along
    // with the list.
    SetAlarmPopupFlag(m_bPopUp ? 1 : 0);
    CVelPropertyPage::OnOK();
}
