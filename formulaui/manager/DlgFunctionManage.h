// CDlgFunctionManage: the built-in functions by group, their help, and insertion of one into
// the formula source. Modeless; 关闭 destroys it and the editor makes a new one next time.
#pragma once
#include <cstdint>
#include "formulaui/manager/ReportListCtrl.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

class CExpressionMap;
class CFunExpresion;

inline constexpr UINT kFunctionManageTemplate = 339;

class CDlgFunctionManage : public CVelBaseDialog {
public:
    enum : UINT { kHelpEdit = 1023, kGroupList = 1308, kFunctionList = 1309, kInsert = 1094, kHiddenNew = 1069, kHiddenModify = 1073 };
    static constexpr int kGroupCount = 12;
    static constexpr uint16_t kNoImplementation = 65535;

    // editor: the formula edit dialog; sourceView: where insertions go (null: the editor);
    // holder: the library's pointer to this dialog, cleared when it goes.
    CDlgFunctionManage(CWnd* editor, CExpressionMap* functions, CExpressionMap* formulas, CDlgFunctionManage** holder,
                       CWnd* sourceView = nullptr);

    // Lists the functions of a group (0: all); nothing for another number.
    void FillFunctions(int group);
    // Inserts the selected function into the source.
    void InsertSelected();
    // The list text of a function: its name, with "-" and its description when it has one.
    static CString ItemText(CFunExpresion* function);
    CReportListCtrl& GetGroups() { return m_groups; }
    CReportListCtrl& GetFunctions() { return m_functions; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The node of a row that this list holds; null for anything else.
    CFunExpresion* FunctionOfRow(int row) const;
    void Insert(CFunExpresion* function);
    void ShowHelp(int row);

    class HelpEdit : public CVelEdit {
    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    HelpEdit m_help;
    CReportListCtrl m_groups;
    CReportListCtrl m_functions;
    CExpressionMap* m_pFunctions;
    CExpressionMap* m_pFormulas;
    CWnd* m_pEditor;
    CWnd* m_pSourceView;
};
