/*
 * Creates a docking bar's window and, on each size message, lets the base bar take its new size
 * before calling RecalcLayout, the hook where a derived bar places its contents.
 */
#include "shared/skin/ExtControlBarVel.h"

IMPLEMENT_DYNCREATE(CExtControlBarVel, CControlBar)

BEGIN_MESSAGE_MAP(CExtControlBarVel, CControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CExtControlBarVel::Create(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwBarStyle)
{
    // A second call fails and leaves the existing window untouched.
    if (m_hWnd != NULL)
        return FALSE;
    return CreateBar(pParentWnd, dwBarStyle, nID, lpszWindowName != nullptr ? lpszWindowName : "");
}

int CExtControlBarVel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A bar lives in its frame: one made without a frame window cannot be.
    if (CControlBar::OnCreate(lpCreateStruct) == -1 || m_pOwnerFrame == nullptr || m_pOwnerFrame->m_hWnd == NULL)
        return -1;
    return 0;
}

void CExtControlBarVel::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    RecalcLayout();
}
