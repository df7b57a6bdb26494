#include "formulaui/manager/ReportListCtrl.h"
#include "formulaui/manager/AnalysisHeaderCtrl.h"
#include "formulaui/manager/ControlColors.h"

CReportListCtrl::~CReportListCtrl() { DetachHeader(); }

bool CReportListCtrl::AttachHeader(int mode) {
    HWND header = m_hWnd != NULL ? reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0)) : NULL;
    if (header == NULL || m_pHeader != nullptr) return false;
    m_pHeader = new CAnalysisHeaderCtrl(mode);
    if (m_pHeader->SubclassWindow(header)) return true;
    delete m_pHeader;
    m_pHeader = nullptr;
    return false;
}

void CReportListCtrl::DetachHeader() {
    if (m_pHeader == nullptr) return;
    if (m_pHeader->m_hWnd != NULL) m_pHeader->UnsubclassWindow();
    delete m_pHeader;
    m_pHeader = nullptr;
}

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
        if (result != -1) {
            InitImageList();
            SetBkColor(GetEditorBackgroundColour());
        }
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const int mark = GetSelectionMark();
        CWnd* parent = GetParent();
        if (mark >= 0 && parent != nullptr)
            ::SendMessageA(parent->m_hWnd, WM_USER + 101, 0, static_cast<LPARAM>(GetItemData(mark)));
        break;
    }
    case WM_DESTROY: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        DetachHeader();
        return result;
    }
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
