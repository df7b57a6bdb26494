#include "platform/classlib/ComboBoxEx.h"

IMPLEMENT_DYNAMIC(CComboBoxEx, CWnd)

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&init);
    return CWnd::Create(WC_COMBOBOXEXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBoxEx::InsertItem(int nIndex, LPCSTR lpszText)
{
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT;
    item.iItem = nIndex;
    item.pszText = const_cast<LPSTR>(lpszText != nullptr ? lpszText : "");
    return static_cast<int>(::SendMessageA(m_hWnd, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

CString CComboBoxEx::GetEditText() const
{
    HWND edit = GetEditCtrl();
    CString text;
    if (edit == NULL)
        return text;
    const int n = ::GetWindowTextLengthA(edit);
    if (n > 0) {
        ::GetWindowTextA(edit, text.GetBuffer(n + 1), n + 1);
        text.ReleaseBuffer();
    }
    return text;
}

void CComboBoxEx::SetEditText(LPCSTR lpszText)
{
    if (HWND edit = GetEditCtrl())
        ::SetWindowTextA(edit, lpszText != nullptr ? lpszText : "");
}
