/*
 * Chooses the formula a back-test runs, together with its period and ex-rights flag, and keeps the
 * choice in m_copyPart. A choice reaches WindowProc as a message, is resolved there to a held
 * formula and ends in OnFormulaChosen, which updates the copy, informs the sheet and lays out the
 * parameter wizard. OnInitPage sends the stored formula through the same method, so the wizard
 * window has to exist before that call. A different formula goes to the engine at once, while
 * period and ex-rights are read from their controls when the page is left with direction 1.
 */
#include "formulaui/backtest/PageExchFormula.h"
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/SheetExchMain.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"
#include "platform/classlib/InProcessMessage.h"

namespace {
constexpr int kDayPeriod = 6;
constexpr int kFindDialogTypes = 7;
}  // namespace

CPageExchFormula::CPageExchFormula(CSheetExchMain* sheet)
    : CPageExchBase(CSheetExchMain::kFormulaPage, sheet, &m_copyPart, "选择方法") {}

int CPageExchFormula::LoadFromEngine(const ExchSettingPart* part) {
    // The kind tag has to match before the static_cast. For null or a part of another kind the
    // copy stays as it was and 0 is returned.
    if (part == nullptr || part->m_kind != kExchFormulaPart) return 0;
    m_copyPart.CopyFrom(*static_cast<const ExchFormulaSetting*>(part));
    return 1;
}

BOOL CPageExchFormula::OnInitPage() {
    const HWND period = ::GetDlgItem(m_hWnd, kPeriod);
    ::SendMessageA(period, CB_RESETCONTENT, 0, 0);
    FillPeriodCombo(period);
    // If the lookup leaves the index at -1, the entry of kDayPeriod is selected instead, because
    // CB_SETCURSEL with -1 would leave the combo blank.
    int index = -1;
    GetPeriodName(m_copyPart.m_period, &index);
    if (index < 0) GetPeriodName(kDayPeriod, &index);
    ::SendMessageA(period, CB_SETCURSEL, static_cast<WPARAM>(index), 0);

    if (HWND frame = ::GetDlgItem(m_hWnd, kWizardFrame)) {
        // GetWindowRect yields screen coordinates, but a child is created in its parent's client
        // coordinates. The rectangle is therefore mapped as two points, its two corners.
        RECT area;
        ::GetWindowRect(frame, &area);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        m_wizard.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_BORDER | WS_TABSTOP, area, this, kWizard);
        LOGFONTA face = {};
        // A window does not copy the font it is given, so the font lives in a member. That member
        // is declared before m_wizard and is thus destroyed after it.
        if (::GetObjectA(GetFontHandle(), sizeof face, &face) != 0 && m_wizardFont.CreateFontIndirect(&face))
            m_wizard.SetFont(&m_wizardFont, FALSE);
    }
    FillTree();
    if (CExpression* formula = m_copyPart.m_pFormula) {
        if (CFormulaTree* tree = m_tab.GetTree()) tree->SelectExpression(formula);
        // The stored formula is chosen again: not a change of formula.
        OnFormulaChosen(kChoiceFormula, formula);
    }
    SetChecked(kExactExRights, m_copyPart.m_exactExRights != 0);
    return TRUE;
}

void CPageExchFormula::FillTree() {
    // The cast gives null without a sheet or when the manager window is of another class. The tree
    // then keeps its style and images but receives no formulas.
    auto* manager = dynamic_cast<CDlgFormulaMan*>(m_sheet != nullptr ? m_sheet->GetManagerWindow() : nullptr);
    m_tab.SetManager(manager);
    m_tab.SubclassDlgItem(kTab, this);
    CFormulaTree* tree = m_tab.GetTree();
    if (tree == nullptr) return;
    tree->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (HIMAGELIST images = GetFormulaTreeImages()) tree->SetImageList(images, TVSIL_NORMAL);
    tree->SetOwnerWindow(manager);
    if (manager == nullptr) return;
    // Type 1 has to be copied first, because kCopyClearFirst empties the tree. Types 4 and 2 are
    // then added behind it in that order.
    if (CFormulaTree* source = manager->GetTreeByType(1)) tree->CopyFrom(source, CFormulaTree::kCopyClearFirst, 0);
    for (int type : {4, 2})
        if (CFormulaTree* source = manager->GetTreeByType(type)) tree->CopyFrom(source, CFormulaTree::kCopyFromManager, 0);
}

void CPageExchFormula::LayoutWizard(CExpression* formula) {
    if (m_wizard.GetSafeHwnd() == NULL || formula == nullptr) return;
    m_wizard.Reset();
    if (!formula->m_wizardText.IsEmpty()) {
        m_wizard.LayoutFromText(formula->m_wizardText, formula->GetParamMap(), FALSE);
    } else {
        // The formula's own wizard text takes precedence. Without it the prompt lines are used,
        // but only from two lines on: with none or one the wizard gets nullptr and the parameter
        // map alone.
        CStringArray& prompts = formula->GetParamPromptLines();
        m_wizard.LayoutFromPrompts(prompts.GetSize() > 1 ? &prompts : nullptr, formula->GetParamMap(), FALSE);
    }
    m_wizard.Invalidate();
}

void CPageExchFormula::OnFormulaChosen(WPARAM what, CExpression* formula) {
    // Another kind of item drops the formula, so OnKillActive refuses direction 1 until one is
    // chosen again.
    if (what != kChoiceFormula) {
        if (m_wizard.GetSafeHwnd() != NULL) m_wizard.ShowWindow(SW_HIDE);
        m_copyPart.m_pFormula = nullptr;
        return;
    }
    // A formula choice that could not be resolved leaves the previous formula in place.
    if (formula == nullptr) return;
    // Compare before the assignment below, which would make the two equal. The sheet, the notes
    // and the wizard are refreshed even for the same formula; only the engine part depends on this
    // flag.
    const bool changed = formula != m_copyPart.m_pFormula;
    m_copyPart.m_pFormula = formula;
    if (m_sheet != nullptr && m_sheet->GetSafeHwnd() != NULL)
        AfxSendInProcess(m_sheet->GetSafeHwnd(), g_msgCompileData, CSheetExchMain::kFormulaChosen, reinterpret_cast<LPARAM>(formula));
    if (m_wizard.GetSafeHwnd() != NULL) m_wizard.ShowWindow(SW_SHOW);
    if (auto* manager = dynamic_cast<CDlgFormulaMan*>(m_sheet != nullptr ? m_sheet->GetManagerWindow() : nullptr))
        if (FormulaNoteWindow* notes = manager->GetUsageNoteDialog())
            if (::IsWindowVisible(notes->GetDialogWindow())) notes->ShowUsage(formula->GetNotes(), formula->GetName());
    LayoutWizard(formula);
    if (!changed) return;
    if (CExchCalcMain* engine = GetEngine()) {
        // A new formula resets the buy condition: both texts are emptied, the operator becomes 0
        // and the first value "5". Settings that are not editable keep their condition, yet the
        // formula is still applied.
        if (engine->IsSettingsEditable()) {
            ExchBuySetting& buy = engine->Settings().buy;
            buy.m_conditionLine.Empty();
            buy.m_conditionValue2.Empty();
            buy.m_conditionOp = 0;
            buy.m_conditionValue1 = "5";
        }
        ApplyFormulaToEngine(engine);
    }
}

BOOL CPageExchFormula::OnKillActive(int direction) {
    // Only direction 1 checks and stores the page; with another value it is left without reading
    // the controls.
    if (direction != 1) return TRUE;
    if (m_copyPart.m_pFormula == nullptr) {
        Say("请选择指标!");
        return FALSE;
    }
    m_copyPart.m_exactExRights = IsChecked(kExactExRights) ? 1 : 0;
    m_copyPart.m_period = GetPeriodByName(ItemText(kPeriod));
    return ApplyToEngine(nullptr);
}

void CPageExchFormula::OnBeforeShow() { SetWizardCaption(); }

BOOL CPageExchFormula::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFind && HIWORD(wParam) == BN_CLICKED) {
        if (auto* manager = dynamic_cast<CDlgFormulaMan*>(m_sheet != nullptr ? m_sheet->GetManagerWindow() : nullptr))
            manager->CreateFindDialog(kFindDialogTypes, m_hWnd);
        return TRUE;
    }
    return CPageExchBase::OnCommand(wParam, lParam);
}

LRESULT CPageExchFormula::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTreeChoiceMessage) {
        // The tree's choice carries an address: only from this process, only a held formula.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        OnFormulaChosen(wParam, wParam == kChoiceFormula ? CDlgFormulaMan::HeldFormula(lParam) : nullptr);
        return 0;
    }
    if (message == g_msgCompileDragData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        // The message result tells the sender whether the formula was taken: 1 when chosen, 0 for
        // another wParam or an address that is not a held formula.
        CExpression* formula = wParam == kDragChooseFormula ? CDlgFormulaMan::HeldFormula(lParam) : nullptr;
        if (formula == nullptr) return 0;
        if (CFormulaTree* tree = m_tab.GetTree()) tree->SelectExpression(formula);
        OnFormulaChosen(kChoiceFormula, formula);
        return 1;
    }
    return CPageExchBase::WindowProc(message, wParam, lParam);
}
