/*
 * Builds a control bar's window from a dialog template instead of a window class of its own.
 * Create loads the template and makes the window under a creation hook, and OnCreate catches the
 * template's size on the way, which Create then stores as the default size.
 */
#include "platform/bars/DialogBar.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/ResourceHandle.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDialogBar::CDialogBar() {}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD dwBarStyle, UINT nID)
{
    if (m_hWnd != NULL || pParentWnd == nullptr || pParentWnd->m_hWnd == NULL)
        return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDTemplate), reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL hData = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    auto* pTemplate = hData != NULL ? static_cast<LPCDLGTEMPLATEA>(::LockResource(hData)) : nullptr;
    if (pTemplate == nullptr)
        return FALSE;
    m_dwBarStyle = dwBarStyle;
    m_pOwnerFrame = pParentWnd;
    // The hook has to be set first: WM_CREATE arrives inside the creation call, and OnCreate must
    // see it to record the size.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, pTemplate, pParentWnd->m_hWnd, AfxDlgProc, 0);
    const BOOL bReached = AfxUnhookWindowCreate();
    if (hWnd == NULL || !bReached) {
        if (hWnd != NULL)
            ::DestroyWindow(hWnd);
        return FALSE;
    }
    // A dialog template's window is not a child unless the template says so.
    if ((GetStyle() & WS_CHILD) == 0) {
        DestroyWindow();
        return FALSE;
    }
    // CDockLayout finds and saves bars by this id.
    SetDlgCtrlID(static_cast<int>(nID));
    RECT rc = {};
    GetWindowRect(&rc);
    // The measured size is only a fallback. A bar created at 300 by 30 that shrinks itself to 200
    // by 30 meanwhile still gets 300 by 30.
    m_sizeDefault = m_sizeCreated.cx > 0 || m_sizeCreated.cy > 0 ? m_sizeCreated
                                                                 : CSize(rc.right - rc.left, rc.bottom - rc.top);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

int CDialogBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_sizeCreated = CSize(lpCreateStruct->cx, lpCreateStruct->cy);
    return 0;
}
