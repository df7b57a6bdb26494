// CPageExchBase: a step page of the test wizard. Each page edits its own copy of one part of
// the engine's settings and hands it to the wizard's engine when it is left; Enter anywhere on
// a page is the wizard's Enter.
#pragma once
#include "formulaui/manager/WizardPageBase.h"
#include "platform/classlib/String.h"

class CExchCalcMain;
class CSheetExchMain;
class ExchSettingPart;

constexpr char kExchWizardCaption[] = "评测系统提示";

class CPageExchBase : public CWizardPageBase {
public:
    CPageExchBase(UINT templateId, CSheetExchMain* sheet, ExchSettingPart* copy, const char* title);

    // The copy to the engine (null: the wizard's), ignored by the engine while a run goes.
    virtual int ApplyToEngine(CExchCalcMain* engine);
    // As ApplyToEngine, then the optimised parameters rebuilt from the copy's formula.
    virtual int ApplyFormulaToEngine(CExchCalcMain* engine);
    // Reads and checks the controls into the copy and applies it; 0 after saying why not.
    virtual int ValidateAndStore();
    // The engine's part into the copy.
    virtual int LoadFromEngine(const ExchSettingPart* part);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CSheetExchMain* GetSheet() const { return m_sheet; }
    CExchCalcMain* GetEngine() const;
    const char* GetTitle() const { return m_title; }
    // "系统评测-" + formula name + "-" + title on the wizard.
    void SetWizardCaption();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    // The wizard's message box.
    int Say(const char* text, const char* caption = kExchWizardCaption) const;
    // Helpers over the page's controls.
    CString ItemText(UINT id) const;
    void SetItemText(UINT id, const char* text);
    bool IsChecked(UINT id) const;
    void SetChecked(UINT id, bool on);
    void ShowItem(UINT id, bool show);
    void EnableItem(UINT id, bool enable);
    bool IsItemShown(UINT id) const;
    // Enter to the wizard as its WM_KEYDOWN 13.
    void SendEnterToWizard();

    CSheetExchMain* m_sheet;
    ExchSettingPart* m_copy;
    const char* m_title;
};
