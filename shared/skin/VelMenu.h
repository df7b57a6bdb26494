// CVelMenu: the menu object through which the system's pop-up menus are built and shown.
// Tracking sets the thread's tracking pair to the owner and this menu and puts the outer pair
// back afterwards, so a menu tracked from inside another's command routes to its own owner.
#pragma once
#include "platform/classlib/Menu.h"

class CVelMenu : public CMenu {
    DECLARE_DYNCREATE(CVelMenu)
public:
    CVelMenu() = default;

    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr) override;
    // Replaces the text of the item with command nID, keeping its id.
    BOOL SetItemText(LPCSTR lpszText, UINT nID);
    // As the system calls, except that an id of -1 is passed as 0.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    // Called by the main frame while it builds its menus; keeps nothing.
    BOOL SetItemInfo(int nPosition, LPCSTR lpszFirst, LPCSTR lpszSecond, LPCSTR lpszThird);
};
