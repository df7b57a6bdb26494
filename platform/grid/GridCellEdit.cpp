#include "platform/grid/GridCellEdit.h"
#include "platform/grid/GridEditRecord.h"

CGridCellEdit::CGridCellEdit(CWnd* grid, const RECT& rect, DWORD style, UINT id, int row, int column,
                                   const CString& text, UINT firstKey)
    : m_initialText(text), m_row(row), m_column(column) {
    if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, grid, id)) return;
    if (grid != nullptr) SetFont(grid->GetFontHandle());
    SetWindowText(text);
    SetFocus();
    const int end = text.GetLength();
    if (firstKey == VK_RETURN || firstKey == VK_LBUTTON || firstKey == 0) {
        SetSel(end, end);
    } else {
        SetSel(0, -1);
        SendMessage(WM_CHAR, firstKey, 0);
    }
}

void CGridCellEdit::EndEdit(UINT key) {
    if (m_ending || m_hWnd == NULL) return;
    m_ending = true;
    if (key == VK_ESCAPE) SetWindowText(m_initialText);
    CString text;
    GetWindowText(text);
    GridEditNotify notify = {};
    notify.header.hwndFrom = m_hWnd;
    notify.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notify.header.code = static_cast<UINT>(kGridEndEdit);
    notify.item = {m_row, m_column, kGridItemText | kGridItemParam, text.GetString(), static_cast<LPARAM>(key)};
    HWND grid = ::GetParent(m_hWnd);
    if (grid != NULL) ::SendMessageA(grid, WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
    PostMessage(WM_CLOSE);
}

LRESULT CGridCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE) {
            const HWND grid = ::GetParent(m_hWnd);
            EndEdit(static_cast<UINT>(wParam));
            if (grid != NULL && ::GetFocus() == m_hWnd) ::SetFocus(grid);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\t' || wParam == 27) return 0;  // no beep
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        EndEdit(0);
        return result;
    }
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CGridCellEdit::PostNcDestroy() {
    CEdit::PostNcDestroy();
    delete this;
}
