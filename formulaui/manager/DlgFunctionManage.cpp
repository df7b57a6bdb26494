/*
 * Lists the built-in functions by group, shows the help of the chosen one and sends its text to
 * the formula source. Choosing a group row refills the function list from the function map, and
 * each function row carries the pointer to its function as item data. Help, the insert button and
 * the double click all go from a row back to the function through that data. The map must
 * therefore keep its functions alive while rows refer to them.
 */
#include "formulaui/manager/DlgFunctionManage.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaTexts.h"
#include "formula/engine/FunExpresion.h"
#include "formulaui/manager/FunctionInsertRecord.h"
#include "platform/classlib/InProcessMessage.h"

// The members are set before Create runs in the body, because OnInitDialog already reads the
// function map to fill the list.
CDlgFunctionManage::CDlgFunctionManage(CWnd* editor, CExpressionMap* functions, CExpressionMap* formulas,
                                       CDlgFunctionManage** holder, CWnd* sourceView)
    : CVelBaseDialog(kFunctionManageTemplate, editor, holder),
      m_pFunctions(functions),
      m_pFormulas(formulas),
      m_pEditor(editor),
      m_pSourceView(sourceView) {
    Create(kFunctionManageTemplate, editor);
}

BOOL CDlgFunctionManage::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    // The three controls come from the template and must be subclassed before columns or rows can
    // be added through them.
    m_help.SubclassWindow(::GetDlgItem(m_hWnd, kHelpEdit));
    m_groups.SubclassWindow(::GetDlgItem(m_hWnd, kGroupList));
    m_functions.SubclassWindow(::GetDlgItem(m_hWnd, kFunctionList));
    // The image lists come before the rows, whose image index is the group number.
    m_groups.InitImageList();
    m_functions.InitImageList();
    m_groups.InsertColumn(0, "", LVCFMT_LEFT, 120);
    // A group is known by its row; its rows carry no data.
    for (int group = 0; group < kGroupCount; ++group)
        m_groups.InsertItem(group, CString(g_functionCategoryNames[group]) + "函数", group);
    m_functions.InsertColumn(0, "请选择函数：", LVCFMT_CENTER, 280);
    // Group 0 stands for all functions, so the list starts complete.
    FillFunctions(0);
    return TRUE;
}

CString CDlgFunctionManage::ItemText(CFunExpresion* function) {
    const CString name = function->GetName();
    const CString description = function->GetDescription();
    // A function named "MA" with the description "average" reads "MA-average"; without a
    // description there is no dash.
    if (description.IsEmpty()) return name;
    CString text;
    text.Format("%s-%s", static_cast<LPCSTR>(name), static_cast<LPCSTR>(description));
    return text;
}

void CDlgFunctionManage::FillFunctions(int group) {
    // A group outside 0 to 11 leaves the present rows alone, whereas a null map empties the list.
    if (group < 0 || group >= kGroupCount || m_functions.m_hWnd == NULL) return;
    m_functions.DeleteAllItems();
    if (m_pFunctions == nullptr) return;
    for (int i = 0; i < m_pFunctions->GetOrderCount(); ++i) {
        auto* value = dynamic_cast<CValue*>(m_pFunctions->GetOrderAt(i));
        // The flag is what permits the static cast below; entries of the map without it are passed
        // over.
        if (value == nullptr || !value->TestFlags(kValueFunction)) continue;
        auto* function = static_cast<CFunExpresion*>(value);
        // Functions without an implementation are left out of all groups. Group 3, for example,
        // takes only category 3, while group 0 skips the category test.
        if (function->m_id == kNoImplementation || (group != 0 && function->m_category != group)) continue;
        // Appending at the end follows the map's order. The image is that of the group shown, not
        // of the function's own category.
        const int row = m_functions.InsertItem(m_functions.GetItemCount(), ItemText(function), group);
        m_functions.SetItemData(row, reinterpret_cast<DWORD_PTR>(function));
    }
}

CFunExpresion* CDlgFunctionManage::FunctionOfRow(int row) const {
    // Row -1, the answer when nothing is selected, ends here as null.
    if (row < 0 || row >= m_functions.GetItemCount()) return nullptr;
    auto* value = reinterpret_cast<CValue*>(m_functions.GetItemData(row));
    return value != nullptr && value->TestFlags(kValueFunction) ? static_cast<CFunExpresion*>(value) : nullptr;
}

// The editor's window must exist even when the text goes to a separate source view.
void CDlgFunctionManage::Insert(CFunExpresion* function) {
    CWnd* target = m_pSourceView != nullptr ? m_pSourceView : m_pEditor;
    if (function == nullptr || m_pEditor == nullptr || m_pEditor->GetSafeHwnd() == NULL || target == nullptr ||
        target->GetSafeHwnd() == NULL)
        return;
    CString text;
    // The call fills the text and returns the caret position, which the record carries in 16 bits.
    const int caret = function->GetInsertText(text);
    FunctionInsertRecord record{static_cast<uint16_t>(caret), &text};
    // The record and its text live on this stack frame, so the receiver must use them during the
    // call and not keep the pointers.
    AfxSendInProcess(target->m_hWnd, kInsertTextMessage, 0, reinterpret_cast<LPARAM>(&record));
}

void CDlgFunctionManage::InsertSelected() {
    Insert(FunctionOfRow(m_functions.m_hWnd != NULL ? m_functions.GetNextItem(-1, LVNI_SELECTED) : -1));
}

void CDlgFunctionManage::ShowHelp(int row) {
    // A row without a function leaves the help text as it was.
    if (CFunExpresion* function = FunctionOfRow(row)) m_help.SetWindowText(function->GetHelpText());
}

BOOL CDlgFunctionManage::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kInsert: InsertSelected(); return TRUE;
    // These two ids are swallowed, so the base dialog does not see them.
    case kHiddenNew:
    case kHiddenModify: return TRUE;
    default: return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDlgFunctionManage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The notification also comes when a row loses its selection; only the newly selected
        // group may refill the list.
        const bool selected = (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED);
        if (header->idFrom == kGroupList && selected) FillFunctions(change->iItem);
        // Any new state counts here, so a row that merely gets the focus shows its help too.
        if (header->idFrom == kFunctionList && (change->uChanged & LVIF_STATE) && change->uNewState != 0)
            ShowHelp(change->iItem);
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgFunctionManage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 101) {
        // A double click's row data: taken only when it is a row of this list (compared, not read).
        for (int row = 0; row < m_functions.GetItemCount(); ++row)
            if (static_cast<LPARAM>(m_functions.GetItemData(row)) == lParam && lParam != 0) {
                Insert(FunctionOfRow(row));
                break;
            }
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

LRESULT CDlgFunctionManage::HelpEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONDOWN) {
        DWORD start = 0, end = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // Equal ends mean no selection, for example a caret at 5 giving 5 and 5. The whole help
        // text is then selected before the base handles the click; an existing selection is kept.
        if (start == end) {
            ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
            ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
        }
    }
    return CVelEdit::WindowProc(message, wParam, lParam);
}
