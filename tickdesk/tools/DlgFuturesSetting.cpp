#include "tickdesk/tools/DlgFuturesSetting.h"
#include <cfloat>
#include <cstdlib>
#include "platform/classlib/ComboBox.h"
#include "shared/market/RunLog.h"
#include "tickdesk/tools/FuturesCalc.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

CComboBox* Contracts(CWnd* dialog) { return static_cast<CComboBox*>(dialog->GetDlgItem(kSettingContracts)); }

// Digits and at most one "." (an empty text is 0).
bool IsPlainNumber(const CString& text)
{
    int points = 0;
    for (const char* p = text.GetString(); *p != '\0'; ++p) {
        if (*p == '.') {
            if (++points > 1)
                return false;
        } else if (*p < '0' || *p > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

CDlgFuturesSetting::CDlgFuturesSetting(FuturesCalcSettings* pSettings, int selected, CWnd* pParent)
    : CVelBaseDialog(kFuturesSettingDialog, pParent), m_pSettings(pSettings), m_selected(selected)
{
}

BOOL CDlgFuturesSetting::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    FillContracts(m_selected);
    ShowContract(Contracts(this)->GetCurSel());
    SetDlgItemText(kSettingMinimumProfit, TrimmedNumber(m_pSettings->minimumProfit));
    SetDlgItemText(kSettingMaximumLoss, TrimmedNumber(m_pSettings->maximumLoss));
    return TRUE;
}

void CDlgFuturesSetting::FillContracts(int select)
{
    CComboBox* combo = Contracts(this);
    combo->ResetContent();
    for (int i = 0; i < m_pSettings->Count(); ++i)
        combo->AddString(m_pSettings->At(i)->name);
    combo->SetCurSel(select >= 0 && select < m_pSettings->Count() ? select : -1);
}

void CDlgFuturesSetting::ShowContract(int index)
{
    const FuturesContract* c = m_pSettings->At(index);
    if (c == nullptr)
        return;
    SetDlgItemText(kSettingMargin, TrimmedNumber(c->marginRatio));
    SetDlgItemText(kSettingFee, TrimmedNumber(c->fee));
    SetDlgItemText(kSettingTonnes, TrimmedNumber(c->tonnesPerHand, "%.2f"));
    SetDlgItemText(kSettingSameDayFee, TrimmedNumber(c->sameDayFee));
    ::CheckRadioButton(m_hWnd, kSettingFeePerMille, kSettingFeePerHand,
                       c->feePerHand == 1 ? kSettingFeePerHand : kSettingFeePerMille);
    ::CheckRadioButton(m_hWnd, kSettingSameDayPerMille, kSettingSameDayPerHand,
                       c->sameDayFeePerHand == 1 ? kSettingSameDayPerHand : kSettingSameDayPerMille);
}

void CDlgFuturesSetting::OnAdd()
{
    CString name;
    GetDlgItemText(kSettingContracts, name);
    name.Trim();
    if (name.IsEmpty())
        return;
    if (m_pSettings->IndexOf(name) >= 0) {
        ToolMessageBox(m_hWnd, "对不起，此名称已使用!", "提示", MB_OK);
        return;
    }
    if (m_pSettings->Append(name) == nullptr) {
        WriteErrorLog("Tickdesk", ".\\DlgFuturesSetting", 520, "内存分配错误");
        return;
    }
    FillContracts(m_pSettings->Count() - 1);
}

void CDlgFuturesSetting::OnDelete()
{
    const int index = Contracts(this)->GetCurSel();
    if (m_pSettings->At(index) == nullptr)
        return;
    m_pSettings->RemoveAt(index);
    const int next = index < m_pSettings->Count() ? index : m_pSettings->Count() - 1;
    FillContracts(next);
    ShowContract(next);
}

int CDlgFuturesSetting::PickContract()
{
    CString text;
    GetDlgItemText(kSettingContracts, text);
    text.Trim();
    const int selected = Contracts(this)->GetCurSel();
    const FuturesContract* current = m_pSettings->At(selected);
    if (current != nullptr && (text.IsEmpty() || current->name == text))
        return selected;
    if (text.IsEmpty())
        return -1;
    const int named = m_pSettings->IndexOf(text);
    if (named >= 0)
        return named;
    if (m_pSettings->Append(text) == nullptr) {
        WriteErrorLog("Tickdesk", ".\\DlgFuturesSetting", 386, "加入不成功");
        return -1;
    }
    return m_pSettings->Count() - 1;
}

bool CDlgFuturesSetting::ReadField(int id, const char* message, float& value)
{
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    const double number = std::atof(text);
    if (!IsPlainNumber(text) || number > FLT_MAX) {
        ToolMessageBox(m_hWnd, message, "提示", MB_OK);
        if (CWnd* edit = GetDlgItem(id))
            edit->SetFocus();
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

void CDlgFuturesSetting::OnOK()
{
    // Every field is checked before any is applied: a refused field keeps the dialog open
    // and leaves the contract and the limits as they were.
    float margin = 0, fee = 0, tonnes = 0, sameDayFee = 0, minimumProfit = 0, maximumLoss = 0;
    if (!ReadField(kSettingMargin, "不合法的保证金比例!", margin) || !ReadField(kSettingFee, "不合法的交易手续费!", fee) ||
        !ReadField(kSettingTonnes, "不合法的手数单位!", tonnes) ||
        !ReadField(kSettingSameDayFee, "不合法的T+0手续费!", sameDayFee) ||
        !ReadField(kSettingMinimumProfit, "不合法的最小盈利!", minimumProfit) ||
        !ReadField(kSettingMaximumLoss, "不合法的最大止损!", maximumLoss))
        return;
    m_picked = PickContract();
    if (FuturesContract* c = m_pSettings->At(m_picked)) {
        c->marginRatio = margin;
        c->fee = fee;
        c->tonnesPerHand = tonnes;
        c->feePerHand = IsDlgButtonChecked(kSettingFeePerHand) == BST_CHECKED ? 1 : 0;
        c->sameDayFee = sameDayFee;
        c->sameDayFeePerHand = IsDlgButtonChecked(kSettingSameDayPerHand) == BST_CHECKED ? 1 : 0;
    }
    m_pSettings->minimumProfit = minimumProfit;
    m_pSettings->maximumLoss = maximumLoss;
    CVelBaseDialog::OnOK();
}

BOOL CDlgFuturesSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kSettingContracts && code == CBN_SELCHANGE) {
        ShowContract(Contracts(this)->GetCurSel());
        return TRUE;
    }
    if (code == BN_CLICKED && id == kSettingAdd) {
        OnAdd();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kSettingDelete) {
        OnDelete();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}
