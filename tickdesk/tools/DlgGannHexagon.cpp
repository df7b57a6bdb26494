#include "tickdesk/tools/DlgGannHexagon.h"
#include <commctrl.h>
#include <cstdio>
#include "platform/classlib/DateTimeCtrl.h"
#include "tickdesk/tools/DlgGannSquareParam.h"
#include "tickdesk/tools/GannNumberText.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

bool ReadNumber(HWND dialog, int id, double* pValue)
{
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return GannNumberText(text, false, pValue);
}

}  // namespace

CDlgGannHexagon::CDlgGannHexagon(GannHexagonParams* pParams, CWnd* pParent)
    : CVelBaseDialog(kGannHexagonParamDialog, pParent), m_pParams(pParams)
{
    CDateTimeCtrl::RegisterControlClass();
}

BOOL CDlgGannHexagon::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND dialog = GetSafeHwnd();
    FillGannStepCombo(::GetDlgItem(dialog, kGannHexagonCoefficient));
    if (m_pParams == nullptr)
        return TRUE;
    const int date = m_pParams->startDate;
    SYSTEMTIME day{};
    day.wYear = static_cast<WORD>(date / 10000);
    day.wMonth = static_cast<WORD>(date / 100 % 100);
    day.wDay = static_cast<WORD>(date % 100);
    // A stored date the picker cannot show leaves it on today.
    if (day.wYear >= 1753 && day.wMonth >= 1 && day.wMonth <= 12 && day.wDay >= 1 && day.wDay <= 31)
        ::SendDlgItemMessageA(dialog, kGannHexagonDate, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", m_pParams->startPrice);
    ::SetDlgItemTextA(dialog, kGannHexagonStart, text);
    std::snprintf(text, sizeof text, "%.3f", m_pParams->coefficient);
    ::SetDlgItemTextA(dialog, kGannHexagonCoefficient, text);
    return TRUE;
}

void CDlgGannHexagon::OnOK()
{
    const HWND dialog = GetSafeHwnd();
    GannHexagonParams scratch{};
    GannHexagonParams& params = m_pParams != nullptr ? *m_pParams : scratch;
    double value = 0;
    if (!ReadNumber(dialog, kGannHexagonStart, &value)) {
        ToolMessageBox(dialog, "起始价格输入不合法!", "提示", MB_OK | MB_ICONWARNING);
        ::SetFocus(::GetDlgItem(dialog, kGannHexagonStart));
        return;
    }
    params.startPrice = value;
    if (!ReadNumber(dialog, kGannHexagonCoefficient, &value)) {
        ToolMessageBox(dialog, "变换系数输入不合法!", "提示", MB_OK | MB_ICONWARNING);
        ::SetFocus(::GetDlgItem(dialog, kGannHexagonCoefficient));
        return;
    }
    params.coefficient = value;
    SYSTEMTIME day{};
    if (::SendDlgItemMessageA(dialog, kGannHexagonDate, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day)) == GDT_VALID)
        params.startDate = day.wYear * 10000 + day.wMonth * 100 + day.wDay;
    EndDialog(IDOK);
}
