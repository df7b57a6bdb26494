#include "formulaui/manager/ListEx.h"

void CListEx::SetItemColor(int row, COLORREF colour) {
    m_colours[row] = colour;
    if (m_hWnd == NULL) return;
    ::SendMessageA(m_hWnd, LVM_REDRAWITEMS, row, row);
    ::UpdateWindow(m_hWnd);
}

bool CListEx::GetItemColor(int row, COLORREF* colour) const {
    const auto it = m_colours.find(row);
    if (it == m_colours.end()) return false;
    if (colour != nullptr) *colour = it->second;
    return true;
}

BOOL CListEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != NM_CUSTOMDRAW)
        return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    LRESULT answer = CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        answer = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        COLORREF colour = 0;
        if (GetItemColor(static_cast<int>(draw->nmcd.dwItemSpec), &colour)) draw->clrText = colour;
    }
    if (pResult != nullptr) *pResult = answer;
    return TRUE;
}

LRESULT CListEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) m_colours.clear();
    return CListCtrl::WindowProc(message, wParam, lParam);
}
