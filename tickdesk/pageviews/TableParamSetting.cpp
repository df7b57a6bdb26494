/*
 * Edits five day counts in a dialog and hands them back to the caller's array. The dialog works on
 * its own copy, m_values: OK reads the edit boxes into it, CheckIntervals tests it, and only then
 * does StoreIntervals write to the caller. The order of kIntervalFields ties it together, as the
 * index of a value is also the index of its controls, upper limit and default.
 */
#include "tickdesk/pageviews/TableParamSetting.h"
#include <commctrl.h>
#include <cstdlib>

const IntervalField kIntervalFields[kIntervalCount] = {
    {10038, 10256, 20, 3}, {10039, 10257, 40, 5}, {10037, 10254, 80, 10}, {10040, 10258, 180, 20}, {10041, 10259, 360, 60},
};

namespace {
constexpr UINT kDefaultsButton = 3;
}  // namespace

std::vector<int> DefaultIntervals()
{
    std::vector<int> values;
    for (const IntervalField& field : kIntervalFields)
        values.push_back(field.fallback);
    return values;
}

int CheckIntervals(const std::vector<int>& values, CString* pWarning)
{
    for (int i = 0; i < kIntervalCount; ++i) {
        // A value the array lacks counts as 0 and so fails the lower bound of 1.
        const int value = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0;
        if (value >= 1 && value <= kIntervalFields[i].upper)
            continue;
        if (pWarning != nullptr)
            pWarning->Format("区间%d设置错误，只能设置1~%d之间的值!", i + 1, kIntervalFields[i].upper);
        return i;
    }
    return -1;
}

int StoreIntervals(const std::vector<int>& values, std::vector<int>& caller)
{
    if (caller == values)
        return IDCANCEL;
    caller = values;
    return IDOK;
}

CTableParamSetting::CTableParamSetting(CWnd* pParentGrid, std::vector<int>* pIntervals)
    : CVelBaseDialog(kTableParamDialog, pParentGrid),
      m_values(pIntervals != nullptr ? *pIntervals : std::vector<int>()),
      m_pCaller(pIntervals)
{
}

BOOL CTableParamSetting::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word.
    for (const IntervalField& field : kIntervalFields)
        if (HWND hSpin = ::GetDlgItem(m_hWnd, static_cast<int>(field.spin)))
            ::SendMessageA(hSpin, UDM_SETRANGE, 0, MAKELPARAM(field.upper, 1));
    // FillEdits indexes all five values, so a short or absent caller array is padded with 0.
    m_values.resize(kIntervalCount);
    FillEdits();
    return TRUE;
}

void CTableParamSetting::FillEdits()
{
    for (int i = 0; i < kIntervalCount; ++i) {
        CString text;
        text.Format("%d", m_values[static_cast<size_t>(i)]);
        ::SetDlgItemTextA(m_hWnd, static_cast<int>(kIntervalFields[i].edit), text);
    }
}

BOOL CTableParamSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kDefaultsButton && HIWORD(wParam) == BN_CLICKED) {
        m_values = DefaultIntervals();
        FillEdits();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CTableParamSetting::OnOK()
{
    m_values.resize(kIntervalCount);
    for (int i = 0; i < kIntervalCount; ++i) {
        char text[32] = {};
        // A missing edit box keeps its old value; atoi gives 0 for empty or non-numeric text,
        // which CheckIntervals then rejects.
        if (::GetDlgItem(m_hWnd, static_cast<int>(kIntervalFields[i].edit)) != NULL) {
            ::GetDlgItemTextA(m_hWnd, static_cast<int>(kIntervalFields[i].edit), text, sizeof text);
            m_values[static_cast<size_t>(i)] = std::atoi(text);
        }
    }
    CString warning;
    if (CheckIntervals(m_values, &warning) >= 0) {
        ::MessageBoxA(m_hWnd, warning, "提示", MB_ICONWARNING);
        return;
    }
    // Without a caller array the five values are compared with an empty vector, so the dialog ends
    // with IDOK.
    std::vector<int> unused;
    EndDialog(StoreIntervals(m_values, m_pCaller != nullptr ? *m_pCaller : unused));
}
