/*
 * Gives the wizard's pages their common ground: the way from a page's copy of its settings to the
 * engine, the caption, the handling of Enter and small wrappers over dialog items. A page fills
 * its copy from its controls and then calls ApplyToEngine, which takes the engine passed in or
 * else the sheet's. The sheet pointer may be null, and the methods here test it before use.
 */
#include "formulaui/backtest/PageExchBase.h"
#include "formula/engine/Expression.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/SheetExchMain.h"

// The copy is a member of the derived page and not yet constructed here, so its address may be
// stored but not read. The title's pointer is kept too, so its text must outlive the page.
CPageExchBase::CPageExchBase(UINT templateId, CSheetExchMain* sheet, ExchSettingPart* copy, const char* title)
    : CWizardPageBase(templateId, sheet), m_sheet(sheet), m_copy(copy), m_title(title) {}

CExchCalcMain* CPageExchBase::GetEngine() const { return m_sheet != nullptr ? m_sheet->GetEngine() : nullptr; }

int CPageExchBase::ApplyToEngine(CExchCalcMain* engine) {
    if (engine == nullptr) engine = GetEngine();
    if (engine == nullptr) return 0;
    return engine->ApplySetting(m_copy);
}

int CPageExchBase::ApplyFormulaToEngine(CExchCalcMain* engine) {
    if (engine == nullptr) engine = GetEngine();
    // The copy goes in first because the formula used below is read back from the engine's
    // settings.
    if (engine == nullptr || ApplyToEngine(engine) == 0) return 0;
    // A run going keeps its parameter set as it keeps its settings.
    if (!engine->IsSettingsEditable()) return 1;
    return engine->ResetOptimizeSetting(engine->Settings().formula.m_pFormula, false) != 0 ? 1 : 0;
}

int CPageExchBase::ValidateAndStore() { return 0; }
int CPageExchBase::LoadFromEngine(const ExchSettingPart*) { return 0; }

void CPageExchBase::SetWizardCaption() {
    if (m_sheet == nullptr || m_sheet->GetSafeHwnd() == NULL) return;
    // With a formula named MACD on the buy page this builds "系统评测-MACD-买入设置"; without a formula
    // the middle part drops out.
    CString caption = "系统评测-";
    if (CExchCalcMain* engine = GetEngine())
        if (CExpression* formula = engine->Settings().formula.m_pFormula) caption += formula->GetName() + "-";
    caption += m_title;
    ::SetWindowTextA(m_sheet->GetSafeHwnd(), caption);
}

void CPageExchBase::SendEnterToWizard() {
    if (m_sheet != nullptr && m_sheet->GetSafeHwnd() != NULL) ::SendMessageA(m_sheet->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
}

BOOL CPageExchBase::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && pMsg->wParam == VK_RETURN) {
        SendEnterToWizard();
        return TRUE;
    }
    return CWizardPageBase::PreTranslateMessage(pMsg);
}

LRESULT CPageExchBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // Posted, not sent, so this handler returns before the wizard acts on the key.
        if (m_sheet != nullptr && m_sheet->GetSafeHwnd() != NULL) ::PostMessageA(m_sheet->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    }
    return CWizardPageBase::WindowProc(message, wParam, lParam);
}

int CPageExchBase::Say(const char* text, const char* caption) const {
    return ::MessageBoxA(m_sheet != nullptr ? m_sheet->GetSafeHwnd() : m_hWnd, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

CString CPageExchBase::ItemText(UINT id) const {
    // Zeroed, so a missing control reads as empty text; longer text is cut to 511 bytes.
    char text[512] = {};
    ::GetDlgItemTextA(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CPageExchBase::SetItemText(UINT id, const char* text) { ::SetDlgItemTextA(m_hWnd, static_cast<int>(id), text); }
bool CPageExchBase::IsChecked(UINT id) const { return ::IsDlgButtonChecked(m_hWnd, static_cast<int>(id)) == BST_CHECKED; }
void CPageExchBase::SetChecked(UINT id, bool on) { ::CheckDlgButton(m_hWnd, static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }

void CPageExchBase::ShowItem(UINT id, bool show) {
    if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void CPageExchBase::EnableItem(UINT id, bool enable) {
    if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(item, enable);
}

bool CPageExchBase::IsItemShown(UINT id) const {
    const HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    // The control's own style bit is read, since IsWindowVisible would also say no while the page
    // itself is hidden.
    return item != NULL && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}
