// CDlgFormulaEdit: the modeless window in which one formula is written: name, description,
// password, drawing place, group, parameters and source. The manager makes it once and then
// only shows, hides and reloads it; the source view compiles and stores on its behalf.
#pragma once
#include <cstdint>
#include "formulaui/manager/FormulaDefaultEntry.h"
#include "formulaui/manager/FormulaEditSource.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "platform/classlib/ComboBox.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgCompileResult;
class CDlgFormulaMan;
class CDlgFunctionManage;
class CFormulaTree;
class CDlgIndicatorNote;
class CFormulaParamGrid;
class CScriptEditViewFormula;

inline constexpr UINT kFormulaEditTemplate = 314;
inline constexpr int kEditorMinWidth = 517;
inline constexpr int kEditorMinHeight = 359;

class CDlgFormulaEdit : public CVelBaseDialog, public FormulaEditSource, public FormulaEditWindow {
public:
    enum : UINT {
        kPasswordBox = 1087, kGroupCombo = 7019, kMainChartRadio = 1095, kSubChartRadio = 1096,
        kCompileButton = 1006, kSaveButton = 7056, kGridFrame = 7021, kViewFrame = 7022,
        kStatusLine = 1090, kResultTab = 7091, kCmdFocusGrid = 32773, kOptionsButton = 7120,
        kRestoreDefaultButton = 7055, kInsertFunctionButton = 7000, kInsertFormulaButton = 7001,
        kFunctionManageButton = 1014, kOptionsMenu = 7125,
        // Menu 7125's commands.
        kMenuCompile = 10000, kMenuSaveExit = 10001, kMenuInsertFunction = 10024, kMenuInsertFormula = 10025,
        kMenuFunctionManage = 10026, kMenuUsageNotes = 10050, kMenuWizardText = 10051, kMenuRestoreDefault = 10052,
        kMenuFinanceOutput = 10070, kMenuProtected = 10071,
    };
    // Insert-tree modes: the built-in functions (the drop-down tree) or the formula trees.
    enum : int { kInsertFunctions = 4, kInsertFormulas = 5 };

    explicit CDlgFormulaEdit(CDlgFormulaMan* owner);
    ~CDlgFormulaEdit() override;
    BOOL Create(CWnd* parent);

    // WM_USER+104: loads the formula; 1 when loaded.
    int OpenFormula(CExpression* formula);
    void ResetForNew();
    // 1006: the trial compile; the stored formula or null.
    CExpression* TrialCompile();
    // 保存: true when the formula was stored (the editor is then hidden).
    bool SaveFormula();

    // When 1003 lost the focus (to newFocus): a typed password is asked once more.
    void ConfirmPassword(HWND newFocus);
    // 恢复缺省: the source before the last changing save, else the source as opened.
    void RestoreDefault();
    // The insert tree for functions (true) or formulas, over the right half of the source.
    void ShowInsertTree(bool functions);
    // WM_USER+103 from the insert tree: 4 a function's item text, 5 a formula's tree record.
    LRESULT OnInsertChoice(WPARAM kind, LPARAM choice);
    // 选项: the three submenus of menu 7125 at the button's lower-left corner.
    void ShowOptionsMenu();
    // 函数管理: made once, then shown.
    void ShowFunctionManage();
    // The command menu's check marks from the flag word.
    void UpdateMenuChecks(HMENU menu) const;

    CScriptEditViewFormula* GetView() const { return m_pView; }
    CFormulaTree* GetInsertTree() const { return m_pInsertTree; }
    CDlgFunctionManage* GetFunctionDialog() const { return m_pFunctions; }
    const FormulaDefaultEntry& GetDefaultEntry() const { return m_default; }
    const CString& GetConfirmedPassword() const { return m_confirmedPassword; }
    int GetLastSave() const { return m_lastSave; }
    CDlgCompileResult* GetResultDialog() const { return m_pResults; }
    CString GetCaption() const;

    // FormulaEditSource.
    HWND GetDialogWindow() const override { return m_hWnd; }
    int GetChartPlace() const override { return m_chartPlace; }
    uint32_t GetFlagWord() const override { return m_flagWord; }
    int GetOpenMode() const override { return m_openMode; }
    void SetOpenMode(int mode) override { m_openMode = static_cast<uint16_t>(mode); }
    CString GetOpenedName() const override { return m_openedName; }
    void SetOpenedName(const char* name) override { m_openedName = name; }
    int GetFormulaType() const override { return m_formulaType; }
    CString GetUsageNotes() const override;
    CString GetWizardText() const override;
    CFormulaParamGrid* GetParamGrid() override { return m_pGrid; }
    CFormulaTree* GetOwnerTree(int type) override;
    void SetCaptionName(const char* name) override;
    void ShowResults() override;

    // FormulaEditWindow.
    void SetNewFormulaWord(int word) override { m_openMode = static_cast<uint16_t>(word); }
    void SetCaptionType(int type, const char* text) override;
    void SetFormulaType(int type) override;
    void ShowEditor(int show) override;
    CComboBox* GetGroupCombo() override { return m_group.GetSafeHwnd() != NULL ? &m_group : nullptr; }
    void UpdateControls() override;
    void Clean() override;
    HWND GetSourceView() const override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutControls();
    void SetPlaceRadios();
    void WriteDefault(const CExpression* stored);
    void AddFunctionGroup(int group);
    bool FindInsertEntry(const CString& name, CString& text, int& caret) const;
    void SendToView(UINT command);
    void OnTabChanged();
    void ActivateOwner();
    bool SourceIsEmpty();
    void ReplaceSource(const char* text);

    HACCEL m_accelerators = NULL;
    int m_chartPlace = 1;
    uint32_t m_flagWord = 0;
    CScriptEditViewFormula* m_pView = nullptr;
    CFormulaParamGrid* m_pGrid = nullptr;
    CDlgFormulaMan* m_pOwner;
    CString m_confirmedPassword;
    uint16_t m_openMode = 1;
    int m_formulaType = 1;
    CString m_openedName;
    int m_lastSave = 0;
    CDlgIndicatorNote* m_pWizardNote = nullptr;
    CDlgIndicatorNote* m_pUsageNote = nullptr;
    CDlgCompileResult* m_pResults = nullptr;
    CComboBox m_group;
    FormulaDefaultEntry m_default;
    CFormulaTree* m_pInsertTree = nullptr;
    CDlgFunctionManage* m_pFunctions = nullptr;
    bool m_confirming = false;
};

// Installs the editor's maker into the manager and the periods dialog into the source view.
void InstallFormulaEditMaker();
