// What the information browser needs of the shell above it: the flat tool bar of resource
// 10125 and whether a window is the main frame. The shell sets them at start-up; tests set
// their own.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CToolBar;
class CWnd;

class InfoShellServices {
public:
    virtual ~InfoShellServices() = default;
    // A visible flat bar at the top of the parent (id 0xE800) loaded from 10125; null when it
    // cannot be made. The caller deletes it.
    virtual CToolBar* MakeBrowserToolBar(CWnd* pParent) = 0;
    virtual bool IsMainFrame(CWnd* pWnd) = 0;
    // The one notice window of the information tree's tips: an open one is closed, a new
    // one shows the text over the parent. Nothing where the shell has none.
    virtual void ShowNoticeWindow(CWnd* pParent, const CString& text) {}
    virtual void CloseNoticeWindow() {}
    // The menu of the main frame's menu bar (null without one) and FilterMenu.cfg's path.
    virtual HMENU GetMenuBarMenu(CWnd* pMainFrame) { return NULL; }
    virtual CString GetFilterMenuCfgPath() { return CString(); }
};

InfoShellServices* GetInfoShellServices();
InfoShellServices* SetInfoShellServices(InfoShellServices* pServices);
