/*
 * Runs a modeless investment calculator of which ShowInvestCalc keeps a single instance, held in
 * g_calculator. Fields and members are exchanged by UpdateData, and Calculate works on the members
 * only, so typed text counts once it has been read. The fee rate and minimum fee are loaded from
 * the application profile when the dialog opens and written back when it is cancelled. A stock
 * code can be typed, come through the express window or arrive as a drag message.
 */
#include "tickdesk/tools/DlgInvestCalc.h"
#include <shellapi.h>
#include <cstdlib>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

constexpr char kSection[] = "UserData";
constexpr char kRateKey[] = "PoundAge";
constexpr char kMinimumKey[] = "MinPound";
constexpr const char* kRates[] = {"5.5", "6.5", "7.5", "1.5", "4.5", "5.0"};

CalculatorShell g_shell = nullptr;
CDlgInvestCalc* g_calculator = nullptr;

UINT DragMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    return message;
}

CString ProfileText(LPCSTR key, LPCSTR fallback)
{
    CWinApp* app = AfxGetApp();
    // Without an application object the fallback is used, and WriteProfileText does nothing.
    return app != nullptr ? app->GetProfileString(kSection, key, fallback) : CString(fallback);
}

void WriteProfileText(LPCSTR key, LPCSTR value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSection, key, value);
}

}  // namespace

CalculatorShell SetCalculatorShell(CalculatorShell shell)
{
    const CalculatorShell previous = g_shell;
    g_shell = shell;
    return previous;
}

CDlgInvestCalc::CDlgInvestCalc(CWnd* pParent, CDlgInvestCalc** ppSlot)
    : CVelBaseDialog(kInvestCalcDialog, pParent, ppSlot)
{
    // The slot is filled before the window is created, so it also points here when creation fails;
    // ShowInvestCalc then clears it.
    if (ppSlot != nullptr)
        *ppSlot = this;
    Create(kInvestCalcDialog, pParent);
    if (m_hWnd != NULL)
        CenterWindow(pParent);
}

void CDlgInvestCalc::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kInvestCode, m_code);
    DDX_Text(pDX, kInvestShares, m_inputs.shares);
    // The rate is exchanged as plain text, with no number check at this point.
    if (pDX->m_bSaveAndValidate)
        GetDlgItemText(kInvestRate, m_inputs.rateText);
    else
        SetDlgItemText(kInvestRate, m_inputs.rateText);
    DDX_Text(pDX, kInvestMinimumFee, m_inputs.minimumFee);
    DDX_Text(pDX, kInvestBuyPrice, m_inputs.buyPrice);
    DDX_Text(pDX, kInvestSellPrice, m_inputs.sellPrice);
    DDX_Text(pDX, kInvestBonus, m_inputs.bonusShares);
    DDX_Text(pDX, kInvestDividend, m_inputs.dividend);
    DDX_Text(pDX, kInvestBasePrice, m_inputs.basePrice);
    DDX_Text(pDX, kInvestRights, m_inputs.rightsShares);
    DDX_Text(pDX, kInvestRightsPrice, m_inputs.rightsPrice);
}

BOOL CDlgInvestCalc::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    auto* rates = static_cast<CComboBox*>(GetDlgItem(kInvestRate));
    for (const char* rate : kRates)
        rates->AddString(rate);
    // The saved values must be in the members before UpdateData(FALSE) writes the fields.
    m_inputs.rateText = ProfileText(kRateKey, "5.5");
    m_inputs.minimumFee = static_cast<float>(std::atof(ProfileText(kMinimumKey, "10")));
    UpdateData(FALSE);
    Calculate();
    return TRUE;
}

void CDlgInvestCalc::Calculate()
{
    const InvestCalcResults r = CalculateInvestment(m_inputs);
    SetDlgItemText(kInvestBreakEven, r.breakEven);
    SetDlgItemText(kInvestMoneyIn, r.moneyIn);
    SetDlgItemText(kInvestMoneyOut, r.moneyOut);
    SetDlgItemText(kInvestTotalFee, r.totalFee);
    SetDlgItemText(kInvestProfit, r.profit);
    SetDlgItemText(kInvestProfitRate, r.profitRate);
    SetDlgItemText(kInvestExRights, r.exRights);
}

void CDlgInvestCalc::OnOK()
{
    // When a field does not read as a number, the earlier results stay on display.
    if (UpdateData(TRUE))
        Calculate();
}

void CDlgInvestCalc::OnReset()
{
    // The stock code and the rate survive a reset. Every other input, the minimum fee included,
    // returns to the default of InvestCalcInputs.
    const CString code = m_code;
    const CString rate = m_inputs.rateText;
    m_inputs = InvestCalcInputs{};
    m_inputs.rateText = rate;
    m_code = code;
    UpdateData(FALSE);
    Calculate();
}

void CDlgInvestCalc::OnCancel()
{
    // What the user typed last is kept even when a field does not read as a number.
    UpdateData(TRUE);
    // Saved before the base class handles the cancel, while the fields can still be read. A
    // minimum fee of 10 is stored as "10.000", which atof reads back on the next start.
    WriteProfileText(kRateKey, m_inputs.rateText);
    CString minimum;
    minimum.Format("%.3f", m_inputs.minimumFee);
    WriteProfileText(kMinimumKey, minimum);
    CVelBaseDialog::OnCancel();
}

void CDlgInvestCalc::StartWindowsCalculator()
{
    // The fixed program name only; a failure is the shell's to show.
    if (g_shell != nullptr)
        g_shell(m_hWnd, "open", "calc.exe", nullptr, nullptr, SW_SHOWNORMAL);
    else
        ::ShellExecuteA(m_hWnd, "open", "calc.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CDlgInvestCalc::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Leaving the code field reads all fields into the members but does not recalculate.
    if (id == kInvestCode && code == EN_KILLFOCUS) {
        UpdateData(TRUE);
        return TRUE;
    }
    if (code == BN_CLICKED && id == kInvestReset) {
        OnReset();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kInvestWindowsCalculator) {
        StartWindowsCalculator();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgInvestCalc::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_hWnd != NULL) {
        CWnd* focus = CWnd::GetFocus();
        const HWND focused = focus != nullptr ? focus->m_hWnd : NULL;
        // Enter moves on to the next control unless OK or Cancel has the focus, and the key still
        // reaches the base class afterwards.
        if (pMsg->wParam == VK_RETURN) {
            if (focused != ::GetDlgItem(m_hWnd, IDOK) && focused != ::GetDlgItem(m_hWnd, IDCANCEL))
                NextDlgCtrl();
        } else if (focused != NULL && focused == ::GetDlgItem(m_hWnd, kInvestCode) &&
                   GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL) {
            // A non-null window means the express window took the key, so it must not reach the
            // code field as well.
            return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgInvestCalc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registration returns 0 on failure, and 0 is also WM_NULL, so without the second test a null
    // message could pass for a drag.
    if (message == DragMessage() && message != 0) {
        // lParam is an address, so it is read only after the sender is known to be in this
        // process.
        if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
        m_code = GetStockCodeText(&info->key);
        UpdateData(FALSE);
        SetFocus();
        return 1;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

CDlgInvestCalc* ShowInvestCalc(CWnd* pParent)
{
    // An open or hidden calculator is brought back with its inputs intact instead of a second one
    // being made.
    if (g_calculator != nullptr && g_calculator->IsWindow()) {
        g_calculator->ShowWindowAnimated(SW_SHOW);
        g_calculator->CenterWindow(AfxGetMainWnd());
        ::BringWindowToTop(g_calculator->m_hWnd);
        return g_calculator;
    }
    // The constructor creates the window and stores the pointer in g_calculator itself, so success
    // needs no assignment here.
    auto* calculator = new CDlgInvestCalc(pParent, &g_calculator);
    if (calculator->m_hWnd == NULL) {
        // The slot is cleared before the object goes, so GetInvestCalc never returns a deleted
        // calculator from a failed start.
        g_calculator = nullptr;
        delete calculator;
        return nullptr;
    }
    calculator->ShowWindowAnimated(SW_SHOW);
    return calculator;
}

CDlgInvestCalc* GetInvestCalc() { return g_calculator; }
