// CDlgExchOptimize: the trading-system selection tool "交易优选". Lists the trading systems of the
// formula manager, tests the checked ones in turn and shows each one's kept figures.
#pragma once
#include <memory>
#include "formulaui/backtest/ExchOptimizeCalc.h"
#include "platform/classlib/DateTimeCtrl.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/ProgressCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class CFormulaTree;

inline constexpr UINT kExchOptimizeTemplate = 7124;

class CDlgExchOptimize : public CVelBaseDialog {
public:
    enum : UINT {
        kList = 1104,
        kDefaultStock = 7106,
        kCustomStocks = 7107,
        kPeriod = 7108,
        kFrom = 7109,
        kTo = 7110,
        kTarget = 7111,
        kProgress = 7113,
        kAllLocal = 7114,
        kSelectAll = 7115,
        kNotice = 7116,
    };

    // systems: the manager's tree of trading systems (or null: an empty list).
    CDlgExchOptimize(CWnd* owner, CFormulaTree* systems);
    ~CDlgExchOptimize() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

    CExchOptimizeCalc& Calc() { return *m_calc; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnStartStop();
    void OnEngineNotice(WPARAM code, LPARAM value);
    void EnableDates();

    std::unique_ptr<CExchOptimizeCalc> m_calc;
    CFormulaTree* m_systems;
    CListCtrl m_list;
    CProgressCtrl m_progress;
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
};

// Enters the openers of 交易优选 (request 0x960) and of the test wizard (0x950) into the formula
// manager's table of tool openers.
void InstallExchTools();
