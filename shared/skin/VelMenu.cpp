#include "shared/skin/VelMenu.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNCREATE(CVelMenu, CMenu)

namespace {

// Callers pass -1 for items that carry no command; both widths of -1 mean it.
UINT_PTR ItemId(UINT_PTR nID)
{
    return nID == static_cast<UINT_PTR>(-1) || nID == 0xFFFFFFFFu ? 0 : nID;
}

}  // namespace

BOOL CVelMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    AFX_MENU_TRACKING& tracking = AfxGetMenuTracking();
    const AFX_MENU_TRACKING outer = tracking;
    HWND hOwner = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    tracking.hTrackingWindow = hOwner;
    tracking.hTrackingMenu = m_hMenu;
    const BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, hOwner, lpRect);
    tracking = outer;
    return result;
}

BOOL CVelMenu::SetItemText(LPCSTR lpszText, UINT nID)
{
    return ModifyMenu(nID, MF_BYCOMMAND | MF_STRING, nID, lpszText);
}

BOOL CVelMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return CMenu::InsertMenu(nPosition, nFlags, ItemId(nIDNewItem), lpszNewItem);
}

BOOL CVelMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return CMenu::AppendMenu(nFlags, ItemId(nIDNewItem), lpszNewItem);
}

BOOL CVelMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return CMenu::AppendMenu(nFlags, ItemId(nIDNewItem), pBmp);
}

BOOL CVelMenu::SetItemInfo(int, LPCSTR, LPCSTR, LPCSTR) { return TRUE; }
