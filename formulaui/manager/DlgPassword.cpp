#include "formulaui/manager/DlgPassword.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/FormulaPrompt.h"

namespace {

constexpr UINT kEntry = 1000;
constexpr UINT kPrompt = 1002;
constexpr int kWrongPasswordsBeforeClose = 6;
const char kPromptCaption[] = " 提示 ";

int g_wrongPasswords = 1;

}  // namespace

CDlgPassword::CDlgPassword(CWnd* parent, const CString& caption, const CString& prompt, BYTE mode)
    : CVelBaseDialog(kPasswordTemplate, parent), m_caption(caption), m_prompt(prompt), m_mode(mode) {}

int CDlgPassword::WrongPasswordCounter() { return g_wrongPasswords; }

BOOL CDlgPassword::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    if (m_mode == 1) ::SendDlgItemMessageA(m_hWnd, kEntry, EM_SETPASSWORDCHAR, 0, 0);
    SetWindowText(m_caption);
    SetDlgItemText(kPrompt, m_prompt);
    if (!m_entry.IsEmpty()) SetDlgItemText(kEntry, m_entry);
    if (CWnd* entry = GetDlgItem(kEntry)) {
        entry->SetFocus();
        ::SendMessageA(entry->GetSafeHwnd(), EM_SETSEL, 0, -1);
    }
    return FALSE;
}

void CDlgPassword::Refuse(const char* text) {
    ShowFormulaPrompt(m_hWnd, text, kPromptCaption, MB_OK);
    if (CWnd* entry = GetDlgItem(kEntry)) entry->SetFocus();
}

void CDlgPassword::OnOK() {
    GetDlgItemText(kEntry, m_entry);
    if (m_mode == 1) {
        if (m_entry.IsEmpty()) return Refuse(" 名称不能为空，请重新输入... ");
        return EndDialog(IDOK);
    }
    if (!m_confirm.IsEmpty()) {
        if (m_entry != m_confirm) return Refuse(" 确认密码输入错误，请重新输入... ");
        return EndDialog(IDOK);
    }
    if (m_pFormula != nullptr && m_pFormula->CheckPassword(m_entry)) return EndDialog(IDOK);
    // Too many wrong passwords end the program, through its normal close so that its pages
    // and settings are saved.
    if (g_wrongPasswords > kWrongPasswordsBeforeClose) {
        HWND main = GetFormulaMainWindow();
        if (main != NULL && ::IsWindow(main)) ::PostMessageA(::GetAncestor(main, GA_ROOT), WM_CLOSE, 0, 0);
    }
    ++g_wrongPasswords;
    Refuse(" 密码输入不对，请重新输入... ");
}
