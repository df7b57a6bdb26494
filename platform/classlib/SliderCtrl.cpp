/*
 * Creates the track bar window that the header's methods then drive by messages.
 */
#include "platform/classlib/SliderCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}
