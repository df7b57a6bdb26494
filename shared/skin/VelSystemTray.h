// CVelSystemTray: a hidden window that receives the messages of the program's notification-area
// icon and brings the main window forward when the icon is clicked.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include "platform/classlib/Wnd.h"

class CVelSystemTray : public CWnd {
    DECLARE_DYNAMIC(CVelSystemTray)
public:
    CVelSystemTray();

    // 0 while no icon is shown; otherwise the shown icon changes.
    BOOL SetIcon(HICON hIcon);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // 0 for another icon's notice; 1 when it was this icon's.
    virtual LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);

protected:
    BOOL m_bIconShown;        // nothing in this program puts the icon up
    NOTIFYICONDATAA m_nid;    // the icon's record
    CWnd* m_pTarget;          // brought forward by a click; the main window from the first notice on
};
