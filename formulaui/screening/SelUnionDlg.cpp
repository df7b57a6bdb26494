/*
 * Fills a list box with the saved conditions and keeps each pointer as item data, so that taking
 * and removing work on the object and not on a position. A double click takes the selection as OK
 * does; a removal changes the array, the object and the list box together.
 */
#include "formulaui/screening/SelUnionDlg.h"
#include "formula/engine/UnionCondition.h"
#include "platform/classlib/PtrArray.h"

CSelUnionDlg::CSelUnionDlg(CWnd* parent, CPtrArray* saved) : CVelBaseDialog(kSelUnionTemplate, parent), m_saved(saved) {}

BOOL CSelUnionDlg::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    for (INT_PTR i = 0; m_saved != nullptr && i < m_saved->GetSize(); ++i) {
        auto* condition = static_cast<UnionCondition*>(m_saved->GetAt(i));
        const LRESULT at = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(condition->m_name.GetString()));
        // Uses the index the list box returned, since a sorting box may insert elsewhere than at
        // i.
        if (at >= 0) ::SendMessageA(list, LB_SETITEMDATA, at, reinterpret_cast<LPARAM>(condition));
    }
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    return TRUE;
}

BOOL CSelUnionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    // A nonzero lParam means a control sent this, not a menu or accelerator.
    if (LOWORD(wParam) == kRemove && HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        RemoveSelected();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CSelUnionDlg::RemoveSelected() {
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    const LRESULT at = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (at < 0 || m_saved == nullptr) return;
    auto* condition = reinterpret_cast<UnionCondition*>(::SendMessageA(list, LB_GETITEMDATA, at, 0));
    // Searched by pointer, as the list box index need not match the array index.
    for (INT_PTR i = 0; i < m_saved->GetSize(); ++i) {
        if (m_saved->GetAt(i) != condition) continue;
        m_saved->RemoveAt(i);
        delete condition;
        break;
    }
    ::SendMessageA(list, LB_DELETESTRING, at, 0);
}

void CSelUnionDlg::OnOK() {
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    const LRESULT at = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    // With nothing selected the dialog stays open.
    if (at < 0) return;
    m_chosen = reinterpret_cast<UnionCondition*>(::SendMessageA(list, LB_GETITEMDATA, at, 0));
    CVelBaseDialog::OnOK();
}
