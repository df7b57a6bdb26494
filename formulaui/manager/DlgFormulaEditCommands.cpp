// The edit dialog's commands beyond compile and save: the password confirmation, 恢复缺省,
// the insert tree, 函数管理, the command menu 7125 and the edit commands of the source view.
#include <windows.h>
#include <commctrl.h>
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaTexts.h"
#include "formula/engine/FunExpresion.h"
#include "formulaui/manager/CompileEditView.h"
#include "formulaui/manager/DlgFormulaEdit.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgFunctionManage.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/manager/ScriptEditViewFormula.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/ResourceHandle.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"

namespace {

constexpr uint32_t kFinanceOutputBit = 1u << 28;
constexpr uint32_t kProtectedBit = 1u << 29;
constexpr int kInsertGroupCount = 11;  // 所有 to 常数; the drawing group has no root of its own
constexpr uint16_t kNoImplementation = 65535;
const char* const kMenuTitles[3] = {"文件", "编辑", "属性"};

}  // namespace

void CDlgFormulaEdit::ConfirmPassword(HWND newFocus) {
    CString typed;
    GetDlgItemText(kEditPassword, typed);
    if (typed.IsEmpty() || typed == m_confirmedPassword || newFocus == ::GetDlgItem(m_hWnd, kPasswordBox)) return;
    // The focus back in the field, or a confirmation already asking: nothing more to ask.
    if (m_confirming || newFocus == ::GetDlgItem(m_hWnd, kEditPassword)) return;
    CDlgPassword ask(this, "确认密码", "请将密码重新输入一遍:", 0);
    ask.m_confirm = typed;
    m_confirming = true;
    const INT_PTR answer = ask.DoModal();
    m_confirming = false;
    if (answer != IDOK) {
        if (CWnd* edit = GetDlgItem(kEditPassword)) edit->SetFocus();
        return;
    }
    m_confirmedPassword = ask.m_entry;
    if (newFocus != NULL && newFocus == ::GetDlgItem(m_hWnd, IDOK)) OnOK();
}

void CDlgFormulaEdit::RestoreDefault() {
    const CString opened = m_default.source;
    m_default.Exchange(false);
    const CString text = m_default.source.IsEmpty() ? opened : m_default.source;
    m_default.source = opened;
    ReplaceSource(text);
}

void CDlgFormulaEdit::WriteDefault(const CExpression* stored) {
    // A locked formula's source stays out of a plain file.
    if (stored == nullptr || stored->IsPasswordProtected() || stored->TestFlags(kProtectedBit)) return;
    CString before = m_default.source;
    CString now = m_pView != nullptr ? m_pView->GetText() : CString();
    before.Trim();
    now.Trim();
    if (before == now || now.IsEmpty()) return;
    FormulaDefaultEntry entry{m_default.key, before};
    entry.Exchange(true);
}

bool CDlgFormulaEdit::FindInsertEntry(const CString& name, CString& text, int& caret) const {
    CExpressionMap* functions = m_pView != nullptr ? m_pView->m_pFunctionMap : nullptr;
    if (functions == nullptr || name.IsEmpty()) return false;
    CString key = name;
    key.Trim();
    CObject* object = nullptr;
    if (!functions->Lookup(key, object)) {
        key.MakeUpper();
        if (!functions->Lookup(key, object)) return false;
    }
    auto* value = dynamic_cast<CValue*>(object);
    if (value == nullptr || !value->TestFlags(kValueFunction)) return false;
    caret = static_cast<CFunExpresion*>(value)->GetInsertText(text);
    return true;
}

void CDlgFormulaEdit::AddFunctionGroup(int group) {
    CExpressionMap* functions = m_pView != nullptr ? m_pView->m_pFunctionMap : nullptr;
    if (functions == nullptr || m_pInsertTree == nullptr) return;
    const CString root = CString(g_functionCategoryNames[group]) + "函数";
    for (int i = 0; i < functions->GetOrderCount(); ++i) {
        auto* value = dynamic_cast<CValue*>(functions->GetOrderAt(i));
        if (value == nullptr || !value->TestFlags(kValueFunction)) continue;
        auto* function = static_cast<CFunExpresion*>(value);
        if (function->m_id == kNoImplementation || (group != 0 && function->m_category != group)) continue;
        m_pInsertTree->AddFunctionItem(root, g_functionCategoryNames[group], function);
    }
}

void CDlgFormulaEdit::ShowInsertTree(bool functions) {
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == NULL) return;
    if (m_pInsertTree == nullptr) {
        auto* tree = new CFormulaTree("", CFormulaTree::ModeDropDown, this, GetFormulaTreeImages());
        if (!tree->CreateTree(this, 0)) {
            delete tree;
            return;
        }
        m_pInsertTree = tree;
    }
    if (m_pInsertTree->IsWindowVisible()) return;
    CRect view;
    m_pView->GetWindowRect(&view);
    m_pInsertTree->SetWindowPos(&CWnd::wndTop, view.left + view.Width() / 2, view.top, view.Width() / 2, view.Height(),
                                SWP_NOACTIVATE);
    const bool empty = m_pInsertTree->GetRootItem() == NULL;
    if (functions && (m_pInsertTree->GetMode() != kInsertFunctions || empty)) {
        m_pInsertTree->DeleteAllItems();
        m_pInsertTree->SetMode(kInsertFunctions);
        for (int group = 0; group < kInsertGroupCount; ++group) AddFunctionGroup(group);
    } else if (!functions && m_pOwner != nullptr && (m_pInsertTree->GetMode() != kInsertFormulas || empty)) {
        m_pInsertTree->DeleteAllItems();
        m_pInsertTree->SetMode(kInsertFormulas);
        m_pOwner->CopyTreesInto(m_pInsertTree, CFormulaTree::kCopyFromManager);
    }
    m_pInsertTree->ShowWindow(SW_SHOW);
    m_pInsertTree->SetFocus();
}

LRESULT CDlgFormulaEdit::OnInsertChoice(WPARAM kind, LPARAM choice) {
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == NULL || choice == 0) return 0;
    if (kind == kInsertFormulas) {
        const auto* record = reinterpret_cast<const FormulaTreeItem*>(choice);
        InsertFormulaRecord body{0, record->GetFormula()};
        if (body.formula == nullptr) return 0;
        return AfxSendInProcess(m_pView->m_hWnd, kInsertTextMessage, kInsertFormulaBody, reinterpret_cast<LPARAM>(&body));
    }
    if (kind != kInsertFunctions) return 0;
    CString name = reinterpret_cast<const char*>(choice);
    if (const int dash = name.Find('-'); dash >= 0) name = name.Left(dash);
    CString text;
    int caret = 0;
    if (!FindInsertEntry(name, text, caret)) return 0;
    InsertTextRecord insert{static_cast<uint16_t>(caret), &text};
    return AfxSendInProcess(m_pView->m_hWnd, kInsertTextMessage, 0, reinterpret_cast<LPARAM>(&insert));
}

void CDlgFormulaEdit::ShowFunctionManage() {
    if (m_pFunctions == nullptr && m_pView != nullptr)
        m_pFunctions = new CDlgFunctionManage(this, m_pView->m_pFunctionMap, m_pView->m_pFormulaMap, &m_pFunctions, m_pView);
    if (m_pFunctions != nullptr && m_pFunctions->GetSafeHwnd() != NULL) m_pFunctions->ShowWindow(SW_SHOW);
}

void CDlgFormulaEdit::UpdateMenuChecks(HMENU menu) const {
    if (menu == NULL) return;
    ::CheckMenuItem(menu, kMenuFinanceOutput, MF_BYCOMMAND | ((m_flagWord & kFinanceOutputBit) ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(menu, kMenuProtected, MF_BYCOMMAND | ((m_flagWord & kProtectedBit) ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgFormulaEdit::ShowOptionsMenu() {
    HMENU resource = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kOptionsMenu));
    if (resource == NULL) return;
    CVelMenu popup;
    if (!AttachNewMenu(popup)) {
        ::DestroyMenu(resource);
        return;
    }
    // The submenus move into the pop-up, which destroys them with itself.
    for (int i = 2; i >= 0; --i) {
        HMENU sub = ::GetSubMenu(resource, i);
        if (sub == NULL) continue;
        ::RemoveMenu(resource, i, MF_BYPOSITION);
        ::InsertMenuA(popup.GetSafeHmenu(), 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), kMenuTitles[i]);
    }
    ::DestroyMenu(resource);
    UpdateMenuChecks(popup.GetSafeHmenu());
    CRect button;
    if (CWnd* options = GetDlgItem(kOptionsButton)) options->GetWindowRect(&button);
    // The choice only comes back: the menu's ids have no command-update handlers to disable them.
    const int command = TrackVelMenuPopup(this, popup.GetSafeHmenu(), button.left, button.bottom, kVelTrackReturnOnly);
    popup.DestroyMenu();
    if (command != 0) SendMessage(WM_COMMAND, static_cast<WPARAM>(command & 0xFFFF), 0);
}

void CDlgFormulaEdit::SendToView(UINT command) {
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == NULL) return;
    m_pView->SetFocus();
    m_pView->SendMessage(WM_COMMAND, command, 0);
}

void CDlgFormulaEdit::OnTabChanged() {
    HWND tab = ::GetDlgItem(m_hWnd, kResultTab);
    if (tab == NULL || ::SendMessageA(tab, TCM_GETCURSEL, 0, 0) != 1) return;
    if (HWND status = ::GetDlgItem(m_hWnd, kStatusLine)) ::ShowWindow(status, SW_HIDE);
    ShowResults();
}
