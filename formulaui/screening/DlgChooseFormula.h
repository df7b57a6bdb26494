// CDlgChooseFormula: a formula chosen in the formula tab. In request mode it answers a tool
// request of types 0x700 and 0x800 (the chosen formula to the main window, or into the
// request); in condition mode it edits one condition item for the combination editors.
#pragma once
#include <climits>
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/FormulaTab.h"
#include "platform/classlib/Font.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;
class CTreeCtrl;
class CExpression;
struct FormulaTreeItem;
struct OpenExpressRequest;

inline constexpr UINT kChooseFormulaTemplate = 7003;

class CDlgChooseFormula : public CVelBaseDialog {
public:
    enum : UINT {
        kTab = 1080,
        kPeriodLabel = 1590,
        kPeriod = 1194,
        kLineLabel = 1812,
        kLine = 1351,
        kConditionLabel = 7016,
        kComparison = 1465,
        kSecondValue = 1278,
        kAnd = 1805,
        kFirstValue = 1258,
        kBetween = 7015,
        kWizardFrame = 1093,
        kWizard = 1001,
        kFind = 7003,
        kModify = 1073,
        kNotes = 1077,
    };
    enum Mode { ModeRequest = 0, ModeCondition = 1 };
    // What the tree says was chosen (WM_USER + 104).
    static constexpr UINT kTreeChoiceMessage = WM_USER + 104;
    static constexpr WPARAM kChoiceFormula = 0x800000;
    static constexpr WPARAM kChoiceRoot = 7;
    static constexpr WPARAM kChoiceEdit = 2;
    static constexpr int kNothingChosen = INT_MIN;
    // The answers of request mode.
    static constexpr WPARAM kAnswerReplace = 30080;
    static constexpr WPARAM kAnswerAdd = 30081;
    static constexpr WPARAM kDragAnswerReplace = 4100;
    static constexpr WPARAM kDragAnswerDefault = 4099;
    static constexpr WPARAM kDragChooseFormula = 4098;
    static constexpr LPARAM kCancelled = -12;

    CDlgChooseFormula(CWnd* parent, CDlgFormulaMan* manager, OpenExpressRequest* request = nullptr);

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // A non-zero tool value of the request.
    void SetToolValue(int value) { m_toolValue = value; }
    // Where request mode answers (the main window unless set).
    void SetAnswerWindow(HWND window) { m_answerWindow = window; }
    UnionItem& GetItem() { return m_item; }
    CFormulaTab& GetTab() { return m_tab; }
    CEditEidolon& GetWizard() { return m_wizard; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // The tree's choice: a formula (0x800000), a root record (7) or a formula to edit (2).
    void FormulaChosen(WPARAM what, LPARAM data);
    // The second value and "与" for "介于", and the other lines as values to compare with.
    void ComparisonChanged();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillTreeForRequest(CFormulaTree* tree);
    void FillTreeForCondition(CFormulaTree* tree);
    void ShowItem();
    void ChooseFormula(CExpression* formula);
    void ChooseFinanceRoot();
    void HideConditionControls();
    void ShowControl(UINT id, bool show);
    void FillComparisons(int count);
    void FillFormulaLines(CExpression* formula);
    void FillFinanceFields();
    void LayoutWizard(CExpression* formula);
    CExpression* SelectedFormula() const;
    bool TakeConditionFromControls();
    void Answer(CExpression* formula);
    HWND AnswerWindow() const;
    CString ControlText(UINT id) const;
    void SayChooseFormula();

    CFormulaTab m_tab;
    CFont m_wizardFont;  // the dialog's font, which the wizard's window is given
    CEditEidolon m_wizard;
    UnionItem m_item;
    OpenExpressRequest* m_request;
    CDlgFormulaMan* m_manager;
    int m_mode = ModeRequest;
    int m_toolValue = 0;
    HWND m_answerWindow = NULL;
};

// The condition chooser over the owner on the tree's selected item; its answer replaces the
// item and its description. False when nothing was changed.
bool ChangeSelectedUnionItem(CWnd* owner, CDlgFormulaMan* manager, CTreeCtrl& tree);
