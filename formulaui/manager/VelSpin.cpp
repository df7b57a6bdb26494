/*
 * Changes the number in the buddy edit by whole steps, for arrow clicks and direct calls alike,
 * and leaves limiting, wrapping and formatting to the edit's SetValue.
 */
#include "formulaui/manager/VelSpin.h"
#include "formulaui/manager/VelNumEdit.h"

IMPLEMENT_DYNAMIC(CVelSpin, CSpinButtonCtrl)

void CVelSpin::Step(int count) {
    auto* edit = dynamic_cast<CVelNumEdit*>(CWnd::FromHandlePermanent(GetBuddy()));
    if (edit == nullptr) return;
    // Starts from the limited value, not the raw text: 2 with a step of 0.5 and a count of 10
    // becomes 7.
    double value = edit->GetValue() + count * m_step;
    if (value == 0.0) value = 0.0;  // no "-0"
    edit->SetValue(value);
}

BOOL CVelSpin::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message != WM_NOTIFY || header == nullptr || header->hwndFrom != m_hWnd || header->code != UDN_DELTAPOS)
        return FALSE;
    const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
    // The value lives in the edit; keep the control's own position away from its ends.
    const int pos = GetPos32();
    if (!(pos > delta) || !(pos < 1000 - delta)) SetPos32(500);
    Step(delta);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
}
