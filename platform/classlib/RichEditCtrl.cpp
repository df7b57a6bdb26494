#include "platform/classlib/RichEditCtrl.h"
#include <vector>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("RichEdit20A", "", dwStyle, rect, pParentWnd, nID);
}

CString CRichEditCtrl::GetTextRange(long nFirst, long nLast) const
{
    if (nLast < nFirst)
        return CString();
    // Two bytes a character is enough for any double-byte text.
    std::vector<char> buffer(static_cast<size_t>(nLast - nFirst) * 2 + 2, 0);
    TEXTRANGEA range = {{nFirst, nLast}, buffer.data()};
    const LRESULT n = Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    return CString(buffer.data(), n > 0 ? static_cast<int>(n) : 0);
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE range = {};
    GetSel(range);
    return GetTextRange(range.cpMin, range.cpMax);
}
