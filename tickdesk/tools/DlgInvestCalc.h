// CDlgInvestCalc: the stock calculator "股市计算器", a single modeless window. It works out a
// buy and a sell with a per-mille fee that has a minimum charge, and the ex-rights price; the
// fee settings live in the profile's "UserData" and are saved when it closes.
#pragma once
#include <windows.h>
#include <cstdint>
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/InvestCalc.h"

constexpr UINT kInvestCalcDialog = 10090;
constexpr int kInvestCode = 10230;
constexpr int kInvestShares = 10231;
constexpr int kInvestRate = 10232;
constexpr int kInvestMinimumFee = 10243;
constexpr int kInvestBuyPrice = 10233;
constexpr int kInvestSellPrice = 10234;
constexpr int kInvestBonus = 10237;
constexpr int kInvestDividend = 10238;
constexpr int kInvestBasePrice = 10241;
constexpr int kInvestRights = 10239;
constexpr int kInvestRightsPrice = 10240;
constexpr int kInvestBreakEven = 10235;
constexpr int kInvestMoneyIn = 10236;
constexpr int kInvestMoneyOut = 10043;
constexpr int kInvestTotalFee = 10044;
constexpr int kInvestProfit = 10045;
constexpr int kInvestProfitRate = 10046;
constexpr int kInvestExRights = 10242;
constexpr int kInvestReset = 10301;
constexpr int kInvestWindowsCalculator = 10322;

// How the Windows calculator is started: ShellExecute's form. Tests record the call.
using CalculatorShell = HINSTANCE(WINAPI*)(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show);
// Null puts ShellExecute back; the previous one.
CalculatorShell SetCalculatorShell(CalculatorShell shell);

class CDlgInvestCalc : public CVelBaseDialog {
public:
    // Makes the modeless window over the parent, centred; the slot holds it until it closes.
    CDlgInvestCalc(CWnd* pParent, CDlgInvestCalc** ppSlot);

    BOOL OnInitDialog() override;
    void OnOK() override;      // 计算(&C)
    void OnCancel() override;  // 关闭: the fee settings saved, the window gone
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const InvestCalcInputs& Inputs() const { return m_inputs; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Calculate();
    void OnReset();
    void StartWindowsCalculator();

    InvestCalcInputs m_inputs;
    CString m_code;
};

// The one stock calculator: made over the parent on first use, afterwards shown animated,
// centred on the main window and raised. The window, or null when it could not be made.
CDlgInvestCalc* ShowInvestCalc(CWnd* pParent);
// The window while it lives, else null.
CDlgInvestCalc* GetInvestCalc();
