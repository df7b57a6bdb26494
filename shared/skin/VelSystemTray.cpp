/*
 * Receives the notices of a notification-area icon and brings a target window to the front on a
 * click. WindowProc picks out the icon's callback message and hands it to OnTrayNotification; the
 * rest goes to the base class.
 */
#include "shared/skin/VelSystemTray.h"
#include "platform/classlib/WinThread.h"

IMPLEMENT_DYNAMIC(CVelSystemTray, CWnd)

CVelSystemTray::CVelSystemTray() : m_bIconShown(FALSE), m_nid{}, m_pTarget(nullptr) {}

BOOL CVelSystemTray::SetIcon(HICON hIcon)
{
    if (!m_bIconShown)
        return FALSE;
    // Only the icon field is marked valid, so the shell leaves the tip and callback message as
    // they are.
    m_nid.uFlags = NIF_ICON;
    m_nid.hIcon = hIcon;
    return ::Shell_NotifyIconA(NIM_MODIFY, &m_nid);
}

LRESULT CVelSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // While no callback message is set (it is 0 until an icon is put up) nothing is a notice:
    // WM_NULL must not count as one.
    if (m_nid.uCallbackMessage != 0 && message == m_nid.uCallbackMessage)
        return OnTrayNotification(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CVelSystemTray::OnTrayNotification(WPARAM wParam, LPARAM lParam)
{
    if (wParam != m_nid.uID)
        return 0;
    if (m_pTarget == nullptr)
        m_pTarget = AfxGetMainWnd();
    // The notice carries the mouse message in lParam; other messages than these three are accepted
    // without effect.
    const UINT mouse = LOWORD(lParam);
    if (m_pTarget != nullptr && m_pTarget->GetSafeHwnd() != nullptr &&
        (mouse == WM_LBUTTONDOWN || mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONUP)) {
        if (m_pTarget->IsIconic() || !m_pTarget->IsWindowVisible())
            m_pTarget->ShowWindow(SW_RESTORE);
        m_pTarget->SetForegroundWindow();
    }
    return 1;
}
