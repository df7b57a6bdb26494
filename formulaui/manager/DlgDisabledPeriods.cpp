/*
 * Keeps ten period boxes and a combo box in step: a ticked period is disabled and disappears from
 * the combo, which offers the remaining ones as default. Each click on a box runs RebuildCombo. OK
 * and Cancel only hide the window, so the getters can still read the controls afterwards.
 */
#include "formulaui/manager/DlgDisabledPeriods.h"
#include "formulaui/manager/FormulaPrompt.h"

namespace {

constexpr char kDayLine[] = "日线";

}  // namespace

// Each period has its own bit, doubling from row to row, so a set of periods fits one 16-bit mask.
const CDlgDisabledPeriods::Period CDlgDisabledPeriods::kPeriods[kPeriodBoxCount] = {
    {1452, "分笔成交", 1},  {1453, "1分钟线", 2}, {1454, "5分钟线", 4}, {1455, "15分钟线", 8},
    {1456, "30分钟线", 16}, {1457, "60分钟线", 32}, {1458, "日线", 64}, {1459, "周线", 128},
    {1460, "月线", 256},    {1461, "多日线", 512},
};

CDlgDisabledPeriods::CDlgDisabledPeriods(CWnd* view) : CVelBaseDialog(kDisabledPeriodsTemplate, view) {
    Create(kDisabledPeriodsTemplate, view);
}

BOOL CDlgDisabledPeriods::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_combo.SubclassWindow(::GetDlgItem(m_hWnd, kDefaultCombo));
    RebuildCombo();
    m_combo.SetCurSel(m_combo.FindStringExact(-1, kDayLine));
    return TRUE;
}

void CDlgDisabledPeriods::ReadBoxes() {
    for (int i = 0; i < kPeriodBoxCount; ++i)
        m_checks[i] = ::IsDlgButtonChecked(m_hWnd, kPeriods[i].box) == BST_CHECKED ? 1 : 0;
}

void CDlgDisabledPeriods::Reset() {
    if (m_hWnd == NULL) return;
    for (const Period& period : kPeriods) ::CheckDlgButton(m_hWnd, period.box, BST_UNCHECKED);
    // Without dropping the selection first, RebuildCombo would keep the old choice instead of
    // going back to the day line.
    m_combo.SetCurSel(-1);
    RebuildCombo();
}

uint16_t CDlgDisabledPeriods::GetDisabledMask() {
    if (m_hWnd != NULL) ReadBoxes();
    uint16_t mask = 0;
    for (int i = 0; i < kPeriodBoxCount; ++i)
        if (m_checks[i] != 0) mask |= kPeriods[i].bit;
    return mask;
}

uint16_t CDlgDisabledPeriods::GetDefaultPeriod() {
    if (m_combo.m_hWnd == NULL) return 0;
    const int selected = m_combo.GetCurSel();
    if (selected < 0) return 0;
    CString text;
    m_combo.GetLBText(selected, text);
    // Matched by text, because a combo index shifts as soon as a period is left out.
    for (const Period& period : kPeriods)
        if (text == period.text) return period.bit;
    return 0;
}

void CDlgDisabledPeriods::RebuildCombo() {
    CString kept;
    const int selected = m_combo.GetCurSel();
    // The choice has to be read before ResetContent empties the combo. It is kept as text, for the
    // index may differ after the refill.
    if (selected >= 0) m_combo.GetLBText(selected, kept);
    kept.Trim();
    ReadBoxes();
    m_combo.ResetContent();
    for (int i = 0; i < kPeriodBoxCount; ++i)
        if (m_checks[i] == 0) m_combo.AddString(kPeriods[i].text);
    // A kept period that was ticked away leaves the combo without a choice.
    if (!kept.IsEmpty())
        m_combo.SetCurSel(m_combo.FindStringExact(-1, kept));
    else
        m_combo.SetCurSel(m_combo.FindStringExact(-1, kDayLine));
}

BOOL CDlgDisabledPeriods::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Relies on the box ids being consecutive, 1452 to 1461.
    if (id >= kFirstPeriodBox && id < kFirstPeriodBox + kPeriodBoxCount && HIWORD(wParam) == BN_CLICKED) {
        RebuildCombo();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgDisabledPeriods::OnOK() {
    // Ticking the chosen default away leaves no selection, and the dialog stays open until another
    // one is picked.
    if (m_combo.GetCurSel() < 0) {
        ShowFormulaPrompt(m_hWnd, "请选择默认周期，谢谢！", "禁用周期", MB_OK | MB_ICONINFORMATION);
        return;
    }
    ShowWindow(SW_HIDE);
}

// Nothing is rolled back: ticks made before cancelling stay in the boxes.
void CDlgDisabledPeriods::OnCancel() { ShowWindow(SW_HIDE); }
