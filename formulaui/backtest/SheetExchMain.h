// CSheetExchMain "系统测试平台": the back-test wizard. Five step pages edit the settings of the
// engine the wizard owns; the strip of marks ① to ⑤ in the button row jumps between them, the
// run control starts and stops the engine, and a finished run shows in 评测结果, or on the
// page 参数优化 when parameters were optimised.
#pragma once
#include <memory>
#include "formulaui/backtest/TabCtrlExch.h"
#include "formulaui/manager/WizardSheetBase.h"
#include "platform/classlib/ProgressCtrl.h"

class CDlgSingleExchCalcResult;
class CExchCalcMain;
class CPageExchBase;
class CPageExchOptimize;

class CSheetExchMain : public CWizardSheetBase {
public:
    enum : UINT {
        kTemplate = 392,
        kClose = 7047,
        kPlaceholder = 10040,
        kProgress = 40000,
        kStrip = 40001,
    };
    enum : int {
        kFormulaPage = 134,
        kBuyPage = 135,
        kClosePage = 136,
        kModelPage = 137,
        kTestPage = 138,
        kOptimizePage = 7121,
    };
    // The engine's notices and the formula chosen on ①.
    enum : WPARAM { kFormulaChosen = 7779 };

    explicit CSheetExchMain(CWnd* parent) : CSheetExchMain(parent, parent) {}
    // owner: the window the wizard and its result stand over; manager: the formula manager.
    CSheetExchMain(CWnd* owner, CWnd* manager);
    ~CSheetExchMain() override;

    CExchCalcMain* GetEngine() const { return m_engine.get(); }
    // The window the wizard was opened for (the formula manager).
    CWnd* GetManagerWindow() const { return m_parent; }
    CTabCtrlExch& GetStrip() { return m_strip; }
    CProgressCtrl& GetProgress() { return m_progress; }
    CDlgSingleExchCalcResult* GetResultDialog() const { return m_result.get(); }
    CPageExchBase* GetExchPage(int id) const;
    CPageExchOptimize* GetOptimizePage() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnBack() override;
    void OnNext() override;
    // The run control: 执行, 停止 or 详情.
    void OnExecute() override;
    void OnCancel() override;
    void OnClose();
    // Removes and deletes the page; 0 when no page has the id.
    int RemovePage(int id);
    int ShowRunResult(int run);
    // The strip's click on mark index; 0 once the page changed.
    int OnStepClicked(int index);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static int StepCallback(LPARAM user, int index, int key);
    void RunControl();
    void OnEnter();
    void SyncStrip();
    void IdleLook();
    void PlaceButtonRowControls();
    LRESULT OnCompileData(WPARAM code, LPARAM value);
    // False when the optimisation page could not lay out its list.
    bool ShowOptimizeResults();
    void SayError(int code);

    CWnd* m_parent;  // the formula manager
    CWnd* m_owner;
    std::unique_ptr<CExchCalcMain> m_engine;
    CProgressCtrl m_progress;
    CTabCtrlExch m_strip;
    std::unique_ptr<CDlgSingleExchCalcResult> m_result;
};

// Enters the wizard's opener of the tool request 0x950 into the manager's table of tool openers.
void InstallSheetExchMain();
