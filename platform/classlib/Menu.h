// CMenu: a menu handle owned by the object; destroying the object destroys the menu (Detach
// first to keep it). Sub-menu wrappers that GetSubMenu hands out belong to the parent wrapper
// and never destroy their menus.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

class CWnd;
class CBitmap;

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // A menu resource of the resource module; FALSE when it is absent.
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCSTR lpszResourceName);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The wrapper of the pop-up at nPos, or null; it lives as long as this object.
    CMenu* GetSubMenu(int nPos);

    // The system's TrackPopupMenu on this menu; the chosen command with TPM_RETURNCMD.
    virtual BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};

// The thread's menu tracking pair: the window and menu that a pop-up being tracked routes its
// commands to. Trackers set it for the length of their tracking and put the outer pair back.
struct AFX_MENU_TRACKING {
    HWND hTrackingWindow = nullptr;
    HMENU hTrackingMenu = nullptr;
};
AFX_MENU_TRACKING& AfxGetMenuTracking();
