// ① 选择方法: the formula under test, chosen in the formula tab, with its period, its ex-rights
// mode and its parameter wizard.
#pragma once
#include "formulaui/backtest/ExchFormulaSetting.h"
#include "formulaui/backtest/PageExchBase.h"
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/FormulaTab.h"
#include "platform/classlib/Font.h"

class CExpression;

class CPageExchFormula : public CPageExchBase {
public:
    enum : UINT {
        kTab = 1080,
        kPeriod = 32796,
        kExactExRights = 7118,
        kFind = 1640,
        kWizardFrame = 1093,
        kWizard = 1001,
    };
    static constexpr UINT kTreeChoiceMessage = WM_USER + 104;
    static constexpr WPARAM kChoiceFormula = 0x800000;
    static constexpr WPARAM kDragChooseFormula = 4098;

    explicit CPageExchFormula(CSheetExchMain* sheet);

    int LoadFromEngine(const ExchSettingPart* part) override;
    BOOL OnInitPage() override;
    BOOL OnKillActive(int direction) override;
    void OnBeforeShow() override;

    // The tree's choice: a formula item (kChoiceFormula) or another item.
    void OnFormulaChosen(WPARAM what, CExpression* formula);
    const ExchFormulaSetting& Copy() const { return m_copyPart; }
    CFormulaTab& GetTab() { return m_tab; }
    CEditEidolon& GetWizard() { return m_wizard; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillTree();
    void LayoutWizard(CExpression* formula);

    ExchFormulaSetting m_copyPart;
    CFormulaTab m_tab;
    CFont m_wizardFont;
    CEditEidolon m_wizard;
};
