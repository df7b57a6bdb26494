// CDlgFormulaFind: the modeless dialog "公式查找" that searches the shared formula map for a
// keyword in the formulas' texts on a worker thread, lists the hits and hands a chosen formula
// to a target window. It lives on the heap and deletes itself when its window goes.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include "formulaui/manager/FormulaMapReaders.h"
#include "platform/classlib/AnimateCtrl.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class CExpression;
class CExpressionMap;
struct FormulaSearchRun;

inline constexpr UINT kFormulaFindTemplate = 7073;

class CDlgFormulaFind : public CVelBaseDialog, public FormulaMapReader {
public:
    enum : UINT {
        kKeyword = 7057, kSearch = 7055, kStop = 7059, kScopeName = 7066, kScopeDescription = 1453,
        kScopeNotes = 1454, kScopeWizard = 1455, kScopeBody = 1456, kScopeAll = 1457, kResults = 7062,
        kStatus = 7065, kAnimation = 7061, kAnimationClip = 7075,
    };
    // The scope bits of the formula's own search.
    enum : uint32_t {
        kFindName = 0x200, kFindDescription = 0x400, kFindNotes = 0x800, kFindWizard = 0x1000, kFindBody = 0x2000,
        kFindAll = 0x3E00,
    };
    // "Compile Drag Data" with a chosen formula.
    static constexpr WPARAM kDragChosenFormula = 4098;

    // Makes the dialog (heap, modeless, shown) over the parent; formulas whose type shares a
    // bit with the mask are listed, the choice goes to the target. Its window, or null.
    static HWND Open(CWnd* parent, int typeMask, HWND target);

    // 搜索: false when no search was started (running, no keyword, no scope, no thread).
    bool StartSearch();
    // 停止: the worker ends before its next formula.
    void StopSearch();
    bool IsSearching() const { return m_run != nullptr; }
    // A hit row activated: the formula to the target, the dialog beside it.
    void ActivateRow(int row);
    CListCtrl& GetList() { return m_list; }
    CComboBox& GetKeywords() { return m_keywords; }
    uint32_t GetScope() const { return m_scope; }

    // Find dialogs and find workers alive in the process (tests, and the library's end).
    static int LiveDialogs();
    static int LiveWorkers();

    // FormulaMapReader: the search ends and its worker is gone on return.
    void StopReading() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CDlgFormulaFind(int typeMask, HWND target);
    ~CDlgFormulaFind() override;

    uint32_t ReadScope() const;
    void RememberKeyword(const CString& keyword);
    void SetRunning(bool running);
    // Rows and status the worker handed over; the end of the search when it finished.
    void TakeResults();
    // Raises the stop flag and waits a bounded time for the worker.
    void EndWorker();

    CAnimateCtrl m_animation;
    CComboBox m_keywords;
    CListCtrl m_list;
    int m_typeMask;
    HWND m_target;
    uint32_t m_scope = 0;
    std::shared_ptr<FormulaSearchRun> m_run;
    HANDLE m_thread = NULL;
    int m_searchNumber = 0;
};

// Installs the dialog as the manager's find maker.
void InstallFormulaFindMaker();
