// What the HTML information dialog's links act on: the main window, the active page frame and
// its page, the menus and the information browser. The program's own form is the default;
// tests put a recording one in place.
#pragma once
#include <windows.h>
#include "platform/classlib/Point.h"
#include "platform/classlib/String.h"

class CCmdTarget;
class CDlgZqInfoDataBrowse;
class CWnd;

class InfoStripHost {
public:
    virtual ~InfoStripHost() = default;
    // The application thread's main window, and whether it is the program's main frame.
    virtual CWnd* GetMainWindow();
    virtual bool IsMainFrame(CWnd* pWnd);
    // The active page frame and its active page view (null when there is none).
    virtual CWnd* GetActiveFrame();
    virtual CWnd* GetActivePageView();
    // The frame active, with its page view as its active page.
    virtual void ActivateActivePage();
    virtual void Relogin();
    virtual void RefreshPage();
    // 3010 / 3011: the user stock-menu command or item with the current stock's code.
    virtual void RunUserStockMenu(bool bItem);
    virtual void OpenPageWithDialog(const CString& name);
    // An information item of the active page frame; false without one.
    virtual bool ExecuteInfoItem(const CString& text);
    // The open 30331 page's browser view navigates; nothing without one.
    virtual void NavigatePageView(const CString& path);
    // Sub-menu k of the main window's menu bar, and the count of its menus.
    virtual HMENU GetMenuBarSubMenu(int k);
    virtual void UpdateMenuCmdUI(HMENU hMenu, CCmdTarget* pTarget);
    virtual int TrackMenu(CWnd* pOwner, HMENU hMenu, int x, int y, UINT nFlags);
    virtual CPoint GetCursorPos();
    virtual CString GetFilterMenuCfgPath();
    // The information-tree page's browser, opened or activated (null when it cannot be).
    virtual CDlgZqInfoDataBrowse* ShowInfoInTreePage();
};

InfoStripHost& GetInfoStripHost();
// Null puts the program's own form back; the previous one is returned.
InfoStripHost* SetInfoStripHost(InfoStripHost* pHost);
