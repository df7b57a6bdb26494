/*
 * Shows one formula's usage notes, parameter text or parameter wizard in a single dialog, with the
 * mode deciding which of three panes is visible. The caller sets the mode, attaches the formula,
 * fills the pane and then shows the window. The formula is kept as a bare address and is looked up
 * in the shared map again before use. OK stores edited notes and has the manager save its trees,
 * while Cancel only lets go of the formula. Both hide the window rather than destroy it, so it can
 * serve the next formula.
 */
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// LayOut computes all positions from these sizes, in pixels.
constexpr int kButtonWidth = 75, kButtonHeight = 23, kMargin = 6;

FormulaNoteWindow* MakeNoteDialog(CDlgFormulaMan* owner, int mode) {
    auto* dialog = new CDlgIndicatorNote;
    // The mode must be set before Create, since OnInitDialog picks and sizes the pane by it.
    dialog->SetMode(mode);
    // On success the caller gets the dialog; on failure it is deleted here and null returned. The
    // manager is both parent and owner.
    if (dialog->Create(owner, owner)) return dialog;
    delete dialog;
    return nullptr;
}

}  // namespace

void InstallIndicatorNoteMaker() {
    ManagerDialogMakers makers;
    makers.note = &MakeNoteDialog;
    SetManagerDialogMakers(makers);
}

CDlgIndicatorNote::CDlgIndicatorNote() : CVelBaseDialog(kIndicatorNoteTemplate) {}

BOOL CDlgIndicatorNote::Create(CWnd* parent, CDlgFormulaMan* owner) {
    // Kept for OnOK, which asks the owner to save the trees.
    m_pOwner = owner;
    return CVelBaseDialog::Create(kIndicatorNoteTemplate, parent);
}

BOOL CDlgIndicatorNote::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_notes.SubclassWindow(::GetDlgItem(m_hWnd, kNotesEdit));
    // The template's edit lends its font to the edit made in code, so both texts look alike.
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_notes.m_hWnd, WM_GETFONT, 0, 0));
    // Created hidden and with a token size; ShowPane and LayOut settle both below. ES_WANTRETURN
    // lets Enter start a new line instead of pressing the default button.
    m_wizardTextEdit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "",
                              WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP,
                              CRect(0, 0, 10, 10), this, kWizardEdit);
    m_wizardTextEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    CenterWindow();
    m_wizard.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 10, 10),
                      this, kWizardControl);
    CFont dialogFont;  // borrowed: the dialog keeps its font
    if (HFONT handle = GetFontHandle()) {
        dialogFont.Attach(handle);
        m_wizard.SetFont(&dialogFont, FALSE);
        // Without Detach the CFont would delete the dialog's font when it leaves scope.
        dialogFont.Detach();
    }
    ShowPane();
    LayOut();
    return TRUE;
}

// The three modes exclude one another, so at most one pane is visible.
void CDlgIndicatorNote::ShowPane() {
    if (m_hWnd == NULL) return;
    m_notes.ShowWindow(m_mode == kUsageText ? SW_SHOW : SW_HIDE);
    m_wizardTextEdit.ShowWindow(m_mode == kWizardText ? SW_SHOW : SW_HIDE);
    m_wizard.ShowWindow(m_mode == kParamWizard ? SW_SHOW : SW_HIDE);
}

void CDlgIndicatorNote::LayOut() {
    // WM_SIZE can arrive during creation, before the notes edit is subclassed; there is nothing to
    // lay out then.
    if (m_hWnd == NULL || m_notes.m_hWnd == NULL) return;
    CRect client;
    GetClientRect(&client);
    // In a client area of 400 by 300 the buttons start at 300 - 6 - 23 = 271. Cancel stands at x =
    // 400 - 6 - 75 = 319, OK at 400 - 2 * 81 = 238, and the pane reaches from (6, 6) to (394,
    // 265).
    const int buttonTop = client.bottom - kMargin - kButtonHeight;
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL), ok = ::GetDlgItem(m_hWnd, IDOK);
    ::MoveWindow(cancel, client.right - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight, TRUE);
    ::MoveWindow(ok, client.right - 2 * (kMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight, TRUE);
    const CRect pane(client.left + kMargin, client.top + kMargin, client.right - kMargin, buttonTop - kMargin);
    // Only the pane of the current mode is moved; the hidden ones keep their old size.
    if (m_mode == kParamWizard) {
        m_wizard.MoveToRect(pane);
    } else {
        CVelEdit& edit = m_mode == kUsageText ? m_notes : m_wizardTextEdit;
        edit.MoveWindow(pane.left, pane.top, pane.Width(), pane.Height(), TRUE);
    }
}

void CDlgIndicatorNote::Show(int show) {
    if (m_hWnd == NULL) return;
    // Shown without the base's modal loop: the notes and the wizard stay beside the pages
    // they change while the user goes on working there.
    if (show == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindowAnimated(SW_SHOW);
    SetFocus();
}

void CDlgIndicatorNote::Clear() {
    if (m_hWnd != NULL) {
        if (m_mode == kUsageText) m_notes.SetWindowText("");
        if (m_mode == kWizardText) m_wizardTextEdit.SetWindowText("");
        if (m_mode == kParamWizard) m_wizard.Reset();
    }
    // Once the formula is let go, a later OK finds none to write to.
    m_pFormula = nullptr;
}

// In the wizard mode there is no text and the result is empty.
CString CDlgIndicatorNote::GetText() {
    CString text;
    if (m_mode == kUsageText && m_notes.m_hWnd != NULL) m_notes.GetWindowText(text);
    if (m_mode == kWizardText && m_wizardTextEdit.m_hWnd != NULL) m_wizardTextEdit.GetWindowText(text);
    return text;
}

void CDlgIndicatorNote::ShowUsage(const char* notes, const char* title) {
    // The title "MACD" gives the caption "MACD指标用法"; a null title leaves the suffix alone.
    SetWindowText(CString(title != nullptr ? title : "") + "指标用法");
    m_notes.SetWindowText(notes != nullptr ? notes : "");
}

void CDlgIndicatorNote::ShowParamText(const char* text, const char* title) {
    SetWindowText(CString(title != nullptr ? title : "") + "参数精灵");
    m_wizardTextEdit.SetWindowText(text != nullptr ? text : "");
}

void CDlgIndicatorNote::ShowParamWizard(const char* wizardText, CExpressionMap* table, const char* title) {
    SetWindowText(CString(title != nullptr ? title : "") + "参数修改");
    m_wizard.LayoutFromText(wizardText != nullptr ? wizardText : "", table, TRUE);
}

void CDlgIndicatorNote::ShowParamPrompts(const CStringArray& lines, CExpressionMap* table, const char* title) {
    SetWindowText(CString(title != nullptr ? title : "") + "参数修改");
    // The overload that takes a formula fills m_promptLines itself and passes that same array,
    // which must not be copied onto itself.
    if (&lines != &m_promptLines) m_promptLines.Copy(lines);
    m_wizard.LayoutFromPrompts(&m_promptLines, table, TRUE);
}

void CDlgIndicatorNote::ShowParamWizard(CExpression* formula, const char* title, const char* wizardText) {
    ShowParamWizard(wizardText, formula != nullptr ? formula->GetParamMap() : nullptr, title);
}

void CDlgIndicatorNote::ShowParamPrompts(CExpressionMap* table, const char* title, CExpression* formula) {
    // Both a formula and a table are needed for prompts; otherwise the lines of the previous
    // formula are cleared.
    if (formula != nullptr && table != nullptr)
        m_promptLines.Copy(formula->GetParamPromptLines());
    else
        m_promptLines.RemoveAll();
    ShowParamPrompts(m_promptLines, table, title);
}

// The formula may have left the map while the dialog was open. HeldFormula compares the address
// with those in the map, so an outdated one gives null; use this instead of m_pFormula wherever
// the formula is read or changed.
CExpression* CDlgIndicatorNote::LiveFormula() const {
    return m_pFormula != nullptr ? CDlgFormulaMan::HeldFormula(reinterpret_cast<LPARAM>(m_pFormula)) : nullptr;
}

LRESULT CDlgIndicatorNote::OnCompileUpdate(WPARAM, LPARAM) {
    // The pages re-read their formulas: the address is only a notice, sent within the process.
    CExpression* formula = LiveFormula();
    // The message's own parameters are ignored; the attached formula is passed on, and without one
    // or without a main window nothing is sent.
    if (formula != nullptr && HasFormulaMainWindow())
        AfxSendInProcess(GetFormulaMainWindow(), g_msgCompileUpdateData, 0, reinterpret_cast<LPARAM>(formula));
    return 0;
}

void CDlgIndicatorNote::OnOK() {
    if (m_mode == kParamWizard) m_wizard.Reset();
    if (m_mode == kUsageText) {
        // The lookup has to come before m_pFormula is cleared below. Only the usage mode writes
        // text back.
        if (CExpression* formula = LiveFormula()) formula->SetNotes(GetText());
    }
    m_pFormula = nullptr;
    Show(0);
    // Saving comes last so that the files include the new notes. It runs in all modes, provided
    // the manager's window still exists.
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != NULL) m_pOwner->SaveAllTrees();
}

// Typed notes are dropped, and the trees are not saved.
void CDlgIndicatorNote::OnCancel() {
    if (m_mode == kParamWizard) m_wizard.Reset();
    m_pFormula = nullptr;
    Show(0);
}

LRESULT CDlgIndicatorNote::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileUpdateData) return OnCompileUpdate(wParam, lParam);
    // The base handles the message first, so the panes are placed after its own work on the new
    // size.
    const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) LayOut();
    return result;
}
