#include "formulaui/manager/ReportListCtrl.h"

void CReportListCtrl::InitImageList() {
    if (m_images.GetSafeHandle() != nullptr) return;
    if (!m_images.Create(kRowImagesBitmap, 16, 0, RGB(0, 128, 128))) return;
    SetImageList(&m_images, LVSIL_SMALL);
    ::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, static_cast<WPARAM>(-1), kExtendedStyle);
}

LRESULT CReportListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (result != -1) InitImageList();
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const int mark = GetSelectionMark();
        CWnd* parent = GetParent();
        if (mark >= 0 && parent != nullptr)
            ::SendMessageA(parent->m_hWnd, WM_USER + 101, 0, static_cast<LPARAM>(GetItemData(mark)));
        break;
    }
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
