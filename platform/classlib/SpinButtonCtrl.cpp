/*
 * Creates the up-down window that the header's methods then drive by messages.
 */
#include "platform/classlib/SpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}
