/*
 * Creates the strip's push button and tears it down together with the icon it has taken over.
 */
#include "tickdesk/pageviews/TabButton.h"

BOOL TabButton::Create(CWnd* pStrip, HICON hIcon)
{
    const DWORD style = WS_CHILD | BS_PUSHBUTTON | (hIcon != NULL ? BS_ICON : 0);
    if (!CButton::Create(hIcon != NULL ? "" : m_strCaption.GetString(), style, CRect(0, 0, 0, 0), pStrip, m_nId))
        return FALSE;
    if (hIcon != NULL) {
        // Ownership passes only here, after the window exists; when Create fails, the caller still
        // owns the icon.
        m_hIcon = hIcon;
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
    }
    return TRUE;
}

TabButton::~TabButton()
{
    // The window goes first, because it still refers to the icon destroyed below.
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hIcon != NULL)
        ::DestroyIcon(m_hIcon);
}
