// The back-test behind the tool request 0x950 until the test wizard takes it over: the saved
// settings of exchsetting.cfg (the first trading system of the manager's tree, the current
// security and the year up to today where they hold none) are tested, and the result shows in
// 评测结果; the request returns once that window is closed.
#pragma once
#include <memory>
#include "platform/classlib/Wnd.h"

class CDlgFormulaMan;
class CDlgSingleExchCalcResult;
class CExchCalcMain;

class CExchTestRun : public CWnd {
public:
    explicit CExchTestRun(CDlgFormulaMan* manager);
    ~CExchTestRun() override;

    // Runs the test and its result window; 0 once the window was closed, else the engine's
    // error code or 1 when the run could not start.
    int Run();

    CExchCalcMain* GetEngine() const { return m_engine.get(); }
    CDlgSingleExchCalcResult* GetResultDialog() const { return m_result.get(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PrepareSettings();
    void OnEngineNotice(WPARAM code, LPARAM value);
    bool IsOver() const;
    HWND OwnerWindow() const;

    CDlgFormulaMan* m_manager;
    std::unique_ptr<CExchCalcMain> m_engine;
    std::unique_ptr<CDlgSingleExchCalcResult> m_result;
    bool m_shown = false;
    bool m_failed = false;
    int m_error = 0;
};

// Enters the opener of the tool request 0x950 into the manager's table of tool openers.
void InstallExchTestRun();
