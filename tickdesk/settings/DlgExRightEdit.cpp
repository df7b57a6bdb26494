#include "tickdesk/settings/DlgExRightEdit.h"
#include <cerrno>
#include <cmath>
#include <commctrl.h>
#include <cstdlib>
#include "shared/market/Dates.h"
#include "tickdesk/settings/DataMaintainServices.h"

IMPLEMENT_DYNAMIC(CDlgExRightEdit, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgExRightEdit, CVelBaseDialog)
    ON_BN_CLICKED(IDOK, OnConfirm)
    ON_BN_CLICKED(kExRightEditGuess, OnGuess)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTextFields[4] = {kExRightEditBonus, kExRightEditDividend, kExRightEditRights, kExRightEditRightsPrice};

SYSTEMTIME DayTime(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

bool ReadDecimal(const CString& text, double& value)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        value = 0;
        return true;
    }
    const char* begin = trimmed;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    return end != begin && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

}  // namespace

void FormatExRightTexts(const ExRightItem& record, CString texts[4])
{
    const double values[4] = {record.bonusShares * 10.0, record.dividend * 10.0, record.rightsShares * 10.0,
                              static_cast<double>(record.rightsPrice)};
    for (int i = 0; i < 4; ++i) {
        texts[i].Empty();
        if (values[i] != 0.0)
            texts[i].Format("%.3f", values[i]);
    }
}

bool ReadExRightTexts(int32_t date, const CString texts[4], ExRightItem& record, int* pBad)
{
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ReadDecimal(texts[i], values[i])) {
            if (pBad != nullptr)
                *pBad = i;
            return false;
        }
    }
    record.date = date;
    record.bonusShares = static_cast<float>(values[0] * 0.1);
    record.dividend = static_cast<float>(values[1] * 0.1);
    record.rightsShares = static_cast<float>(values[2] * 0.1);
    record.rightsPrice = static_cast<float>(values[3]);
    if (record.bonusShares == 0 && record.dividend == 0 && record.rightsShares == 0 && record.rightsPrice == 0)
        record.date = 0;
    return true;
}

CDlgExRightEdit::CDlgExRightEdit(CWnd* pParent, int nMode) : CVelBaseDialog(kExRightEditDialog, pParent), m_nMode(nMode)
{
    m_record = ExRightItem{};
}

BOOL CDlgExRightEdit::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND picker = ::GetDlgItem(GetSafeHwnd(), kExRightEditDate);
    SYSTEMTIME range[2] = {DayTime(1978, 1, 1), DayTime(2038, 1, 1)};
    ::SendMessageA(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    if (m_record.date != 0) {
        SYSTEMTIME shown = DayTime(m_record.date / 10000, m_record.date / 100 % 100, m_record.date % 100);
        ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
    }
    CString texts[4];
    FormatExRightTexts(m_record, texts);
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(kTextFields[i], texts[i]);
    ::EnableWindow(picker, m_nMode != 2);
    return TRUE;
}

int32_t CDlgExRightEdit::PickedDate() const
{
    SYSTEMTIME time{};
    if (::SendMessageA(::GetDlgItem(GetSafeHwnd(), kExRightEditDate), DTM_GETSYSTEMTIME, 0,
                       reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return m_record.date;
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void CDlgExRightEdit::OnConfirm()
{
    if (PickedDate() > GetTodayDate()) {
        const int answer = GetDataMaintainServices().messageBox(
            this, "对不起，您不能选择还没有到来的时间！请选择有效的时间...", "警告：", MB_YESNO | MB_ICONINFORMATION);
        if (answer == IDYES)
            GetDlgItem(kExRightEditDate)->SetFocus();
        return;
    }
    OnOK();
}

void CDlgExRightEdit::OnOK()
{
    CString texts[4];
    for (int i = 0; i < 4; ++i)
        GetDlgItemText(kTextFields[i], texts[i]);
    int bad = 0;
    ExRightItem record = m_record;
    if (!ReadExRightTexts(PickedDate(), texts, record, &bad)) {
        GetDataMaintainServices().messageBox(this, "请输入有效的数字！", "提示", MB_OK | MB_ICONINFORMATION);
        GetDlgItem(kTextFields[bad])->SetFocus();
        return;
    }
    m_record = record;
    CVelBaseDialog::OnOK();
}
