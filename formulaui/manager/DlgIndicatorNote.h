// CDlgIndicatorNote: a formula's usage notes (mode 0), its parameter-wizard text (mode 1) or its
// parameter wizard (mode 2), in one modeless dialog that is shown and hidden.
#pragma once
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

class CDlgFormulaMan;
class CExpression;
class CExpressionMap;

inline constexpr UINT kIndicatorNoteTemplate = 239;

class CDlgIndicatorNote : public CVelBaseDialog, public FormulaNoteWindow {
public:
    enum Mode { kUsageText = 0, kWizardText = 1, kParamWizard = 2 };
    enum : UINT { kNotesEdit = 1199, kWizardEdit = 1200, kWizardControl = 1001 };

    CDlgIndicatorNote();
    // owner: the manager whose trees 保存 saves (null: none).
    BOOL Create(CWnd* parent, CDlgFormulaMan* owner = nullptr);

    virtual void Show(int show) override;
    void Clear();
    CString GetText();
    void ShowUsage(const char* notes, const char* title) override;
    void ShowParamText(const char* text, const char* title);
    void ShowParamWizard(const char* wizardText, CExpressionMap* table, const char* title);
    void ShowParamPrompts(const CStringArray& lines, CExpressionMap* table, const char* title);
    int GetMode() const { return m_mode; }
    CExpression* GetAttachedFormula() const { return m_pFormula; }
    CEditEidolon& GetWizard() { return m_wizard; }

    // The manager's side.
    HWND GetDialogWindow() const override { return m_hWnd; }
    void SetMode(int mode) override { m_mode = mode; }
    void AttachFormula(CExpression* formula) override { m_pFormula = formula; }
    void ShowParamWizard(CExpression* formula, const char* title, const char* wizardText) override;
    void ShowParamPrompts(CExpressionMap* table, const char* title, CExpression* formula) override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayOut();
    void ShowPane();
    // The attached formula while the shared map still holds it.
    CExpression* LiveFormula() const;
    LRESULT OnCompileUpdate(WPARAM wParam, LPARAM lParam);

    CVelEdit m_notes;
    CVelEdit m_wizardTextEdit;
    CEditEidolon m_wizard;
    CStringArray m_promptLines;  // the wizard's copy: the engine's list is library-wide
    CExpression* m_pFormula = nullptr;
    CDlgFormulaMan* m_pOwner = nullptr;
    int m_mode = kUsageText;
};

// The manager's maker of its note dialogs, installed when the library starts.
void InstallIndicatorNoteMaker();
