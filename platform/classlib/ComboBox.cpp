/*
 * Creates the system combo box control and copies row texts out of it.
 */
#include "platform/classlib/ComboBox.h"
#include <vector>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int length = GetLBTextLen(nIndex);
    // CB_ERR is -1, so a missing row and an empty text both end here.
    if (length <= 0) {
        rString.Empty();
        return;
    }
    // The reported length leaves out the terminator: 5 characters need 6 bytes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (Send(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer.data())) == CB_ERR)
        buffer[0] = '\0';
    rString = buffer.data();
}
