/*
 * Loads the caller's optimise set into a private copy and shows up to four of its parameters as
 * rows of a check box, labels and edits. An edit change goes back into the copy through ReadRow
 * and a click into its marks, and the run count is then worked out again. Only OnOK writes the
 * caller's set, and only while the run count is under the limit, so leaving the dialog another way
 * leaves that set as it was.
 */
#include "formulaui/backtest/DlgExchParamSet.h"
#include <cmath>
#include <cstdlib>

namespace {

constexpr char kNoParameters[] = "无参数，无法进行优化设置!";
constexpr char kCaption[] = "评测系统提示";

}  // namespace

CDlgExchParamSet::CDlgExchParamSet(ExchOptimizeSetting* target, CWnd* owner)
    : CVelBaseDialog(kExchParamSetTemplate, owner), m_target(target) {
    if (target != nullptr) m_copy.CopyFrom(*target);
}

CString CDlgExchParamSet::NumberText(double value) {
    CString text;
    text.Format("%.2f", value);
    int length = text.GetLength();
    while (length > 0 && text[length - 1] == '0') --length;
    if (length > 0 && text[length - 1] == '.') --length;
    return text.Left(length);
}

int CDlgExchParamSet::RowCount() const { return m_copy.IsValid() ? m_copy.m_count : 0; }

BOOL CDlgExchParamSet::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    FillRows();
    return TRUE;
}

void CDlgExchParamSet::FillRows() {
    if (!m_copy.IsValid()) {
        ShowRows(0);
        SetDlgItemText(kRunCount, kNoParameters);
        return;
    }
    // Parameters past the fourth get no row and stay in the copy as they were loaded.
    const int shown = m_copy.m_count < kRows ? m_copy.m_count : kRows;
    ShowRows(shown);
    for (int r = 0; r < shown; ++r) {
        const ExchOptimizeParam* p = m_copy.GetItem(r);
        const bool marked = m_copy.IsSelected(r) != 0;
        SetRowTexts(r, p->name, p->min, p->max, p->step);
        EnableRow(r, marked ? TRUE : FALSE);
        CheckDlgButton(kFirstCheck + r, marked ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateRunCount();
}

void CDlgExchParamSet::ShowRows(int count) {
    for (int r = 0; r < kRows; ++r) {
        const int show = r < count ? SW_SHOW : SW_HIDE;
        ::ShowWindow(::GetDlgItem(m_hWnd, kFirstCheck + r), show);
        for (int k = 0; k < 3; ++k) {
            ::ShowWindow(::GetDlgItem(m_hWnd, kFirstLabel + 10 * r + k), show);
            ::ShowWindow(::GetDlgItem(m_hWnd, kFirstEdit + 10 * r + k), show);
        }
    }
}

// The numbers must come by value: setting an edit raises EN_CHANGE and ReadRow then rereads the
// whole row, so the copy's maximum and step are briefly overwritten from edits not yet filled, and
// are right again after the third. With step 0 and a range of 0 to 100, 5.5 is cut to a step of 5.
void CDlgExchParamSet::SetRowTexts(int row, const char* name, double minimum, double maximum, double step) {
    if (row < 0 || row >= kRows) return;
    // A missing step is shown, and read back, as a twentieth of the range.
    if (std::fabs(step) <= 0.001) step = std::trunc(std::fabs(maximum - minimum) * 0.05 + 0.5);
    SetDlgItemText(kFirstCheck + row, name);
    SetDlgItemText(kFirstEdit + 10 * row, NumberText(minimum));
    SetDlgItemText(kFirstEdit + 10 * row + 1, NumberText(maximum));
    SetDlgItemText(kFirstEdit + 10 * row + 2, NumberText(step));
}

void CDlgExchParamSet::EnableRow(int row, BOOL on) {
    if (row < 0 || row >= kRows) return;
    for (int k = 0; k < 3; ++k) {
        ::EnableWindow(::GetDlgItem(m_hWnd, kFirstLabel + 10 * row + k), on);
        ::EnableWindow(::GetDlgItem(m_hWnd, kFirstEdit + 10 * row + k), on);
    }
}

void CDlgExchParamSet::ReadRow(int row) {
    ExchOptimizeParam* p = m_copy.GetItem(row);
    if (p == nullptr) return;
    double* fields[3] = {&p->min, &p->max, &p->step};
    // atof gives 0 for blank or non-numeric text, so an emptied edit counts as 0 until something
    // is typed.
    for (int k = 0; k < 3; ++k) {
        CString text;
        GetDlgItemText(kFirstEdit + 10 * row + k, text);
        *fields[k] = std::atof(text);
    }
}

void CDlgExchParamSet::UpdateRunCount() {
    CString text;
    text.Format("总共要进行%d次计算", static_cast<int>(m_copy.GetRunCount()));
    SetDlgItemText(kRunCount, text);
}

void CDlgExchParamSet::OnCheck(int row) {
    m_changed = 1;
    if (!m_copy.IsValid() || row >= RowCount()) return;
    const bool checked = IsDlgButtonChecked(kFirstCheck + row) == BST_CHECKED;
    EnableRow(row, checked ? TRUE : FALSE);
    m_copy.m_pMarks[row] = checked ? 'y' : 'n';
    UpdateRunCount();
}

BOOL CDlgExchParamSet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id >= kFirstCheck && id < kFirstCheck + kRows) {
        OnCheck(static_cast<int>(id - kFirstCheck));
        return TRUE;
    }
    if (code == EN_CHANGE && id >= 40011 && id <= 40043) {
        if (m_copy.IsValid()) {
            m_changed = 1;
            // Edit 40023 gives 23 / 10 - 1 = 1, the second row. Its last digit would name the
            // field, which is not needed because ReadRow takes all three.
            const int row = static_cast<int>(id - 40000) / 10 - 1;
            if (row >= 0 && row < kRows && row < RowCount()) ReadRow(row);
            UpdateRunCount();
        }
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgExchParamSet::OnOK() {
    // 9999 runs pass and 10000 are refused. A refusal skips the base call, so the dialog stays
    // open with the entries kept.
    if (m_copy.GetRunCount() < kRunLimit) {
        if (m_target != nullptr) m_target->CopyFrom(m_copy);
        CVelBaseDialog::OnOK();
        return;
    }
    CString text;
    text.Format("优化计算次数不能大于%d次!\n请您重新设置!", kRunLimit);
    ::MessageBoxA(m_hWnd, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}
