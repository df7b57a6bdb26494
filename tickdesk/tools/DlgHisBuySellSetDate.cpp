/*
 * Lets the user pick one day and converts it between time_t and the picker's SYSTEMTIME.
 * PickHistoryDate puts the caller's date into m_date, runs the dialog and copies the result back
 * after OK.
 */
#include "tickdesk/tools/DlgHisBuySellSetDate.h"
#include <commctrl.h>
#include "platform/classlib/DateTimeCtrl.h"

CDlgHisBuySellSetDate::CDlgHisBuySellSetDate(CWnd* pParent) : CVelBaseDialog(kHisSetDateDialog, pParent)
{
    // The picker's window class must be registered before the dialog template that uses it is
    // created.
    CDateTimeCtrl::RegisterControlClass();
}

BOOL CDlgHisBuySellSetDate::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND picker = ::GetDlgItem(GetSafeHwnd(), kHisSetDatePicker);
    ::SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("yyyy-MM-dd dddd"));
    SYSTEMTIME range[2] = {};
    range[0].wYear = 1978;
    range[1].wYear = 2038;
    range[0].wMonth = range[1].wMonth = 1;
    range[0].wDay = range[1].wDay = 1;
    ::SendMessageA(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    std::tm local{};
    // A date that is 0 or cannot be converted leaves the picker as it is.
    if (m_date != 0 && localtime_s(&local, &m_date) == 0) {
        SYSTEMTIME day{};
        // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and March. OnOK
        // reverses this.
        day.wYear = static_cast<WORD>(local.tm_year + 1900);
        day.wMonth = static_cast<WORD>(local.tm_mon + 1);
        day.wDay = static_cast<WORD>(local.tm_mday);
        ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
    }
    return TRUE;
}

void CDlgHisBuySellSetDate::OnOK()
{
    SYSTEMTIME day{};
    if (::SendDlgItemMessageA(GetSafeHwnd(), kHisSetDatePicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day)) ==
        GDT_VALID) {
        std::tm local{};
        local.tm_year = day.wYear - 1900;
        local.tm_mon = day.wMonth - 1;
        local.tm_mday = day.wDay;
        // Lets mktime work out daylight saving for that day; a fixed 0 would shift summer dates by
        // an hour where it applies.
        local.tm_isdst = -1;
        const time_t chosen = std::mktime(&local);
        // If the day cannot be expressed as time_t, the earlier date stays.
        if (chosen != static_cast<time_t>(-1))
            m_date = chosen;
    }
    EndDialog(IDOK);
}

bool PickHistoryDate(CWnd* pParent, time_t& date)
{
    CDlgHisBuySellSetDate dialog(pParent);
    dialog.m_date = date;
    // Cancel leaves the caller's date untouched.
    if (dialog.DoModal() != IDOK)
        return false;
    date = dialog.m_date;
    return true;
}
