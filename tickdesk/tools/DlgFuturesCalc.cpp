#include "tickdesk/tools/DlgFuturesCalc.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DataExchange.h"
#include "tickdesk/tools/DlgFuturesSetting.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr int kResultCount = 15;

CComboBox* Contracts(CWnd* dialog) { return static_cast<CComboBox*>(dialog->GetDlgItem(kFuturesContracts)); }

}  // namespace

CDlgFuturesCalc::CDlgFuturesCalc(CWnd* pParent, const CString& settingsPath)
    : CVelBaseDialog(kFuturesCalcDialog, pParent), m_settings(settingsPath)
{
    m_settings.Load();
}

CDlgFuturesCalc::~CDlgFuturesCalc()
{
    // The user's contracts: a failed write keeps the old file and says so.
    if (!m_settings.Save()) {
        const CString text = "保存文件失败: " + m_settings.Path();
        ToolMessageBox(NULL, text, "提示", MB_OK | MB_ICONWARNING);
    }
}

void CDlgFuturesCalc::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kFuturesOpenPrice, m_values.openPrice);
    DDX_Text(pDX, kFuturesClosePrice, m_values.closePrice);
    DDX_Text(pDX, kFuturesQuantity, m_values.quantity);
    float* results[kResultCount] = {&m_values.openMargin,     &m_values.closeMargin,        &m_values.fee,
                                    &m_values.openValue,      &m_values.closeValue,         &m_values.netProfit,
                                    &m_values.netProfitRate,  &m_values.breakEven,          &m_values.minimumProfitPrice,
                                    &m_values.maximumLossPrice, &m_values.unused[0],        &m_values.unused[1],
                                    &m_values.unused[2],      &m_values.unused[3],          &m_values.unused[4]};
    // The results are shown, never taken back from their read-only edits.
    if (!pDX->m_bSaveAndValidate)
        for (int i = 0; i < kResultCount; ++i)
            DDX_Text(pDX, kFuturesFirstResult + i, *results[i]);
}

BOOL CDlgFuturesCalc::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    ::CheckRadioButton(m_hWnd, kFuturesLong, kFuturesShort, m_settings.direction == 1 ? kFuturesShort : kFuturesLong);
    FillContracts(m_settings.selected);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgFuturesCalc::FillContracts(int select)
{
    CComboBox* combo = Contracts(this);
    combo->ResetContent();
    for (int i = 0; i < m_settings.Count(); ++i)
        combo->AddString(m_settings.At(i)->name);
    combo->SetCurSel(select >= 0 && select < m_settings.Count() ? select : -1);
}

void CDlgFuturesCalc::Calculate()
{
    const FuturesContract* contract = m_settings.At(Contracts(this)->GetCurSel());
    if (contract == nullptr) {
        ToolMessageBox(m_hWnd, "计算失败", "提示", MB_OK);
        return;
    }
    CalculateFutures(*contract, m_settings.direction, m_settings.minimumProfit, m_settings.maximumLoss, m_values);
    UpdateData(FALSE);
}

void CDlgFuturesCalc::OnOK()
{
    if (UpdateData(TRUE))
        Calculate();
}

void CDlgFuturesCalc::OnClear()
{
    m_values = FuturesCalcValues{};
    UpdateData(FALSE);
}

void CDlgFuturesCalc::OnModify()
{
    CDlgFuturesSetting dialog(&m_settings, Contracts(this)->GetCurSel(), this);
    if (dialog.DoModal() != IDOK)
        return;
    FillContracts(dialog.PickedIndex() >= 0 ? dialog.PickedIndex() : Contracts(this)->GetCurSel());
    Calculate();
}

BOOL CDlgFuturesCalc::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kFuturesContracts && code == CBN_SELCHANGE) {
        Calculate();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kFuturesClear:
            OnClear();
            return TRUE;
        case kFuturesLong:
        case kFuturesShort:
            m_settings.direction = id == kFuturesShort ? 1 : 0;
            return TRUE;
        case kFuturesModify:
            OnModify();
            return TRUE;
        case kFuturesSameDay:
            m_settings.sameDay = 0;
            return TRUE;
        case 3:
        case 4:
            return TRUE;  // 累计 and 平均 are kept hidden and do nothing
        default:
            break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}
