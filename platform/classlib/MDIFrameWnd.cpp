/*
 * Fills the frame's client area with the system's MDI client window and works through its handle,
 * m_hWndMDIClient, which is NULL until CreateClient has run. The active child is asked of the
 * client each time through MDIGetActive, so no pointer to it is stored that could go stale.
 * Commands, accelerators, menu and title look to that child first or take their content from it.
 */
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/View.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(NULL) {}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The window menu must be found now, because the client receives it in its creation record.
    HMENU hMenu = lpcs != nullptr ? lpcs->hMenu : NULL;
    return CreateClient(lpcs, hMenu != NULL ? GetWindowMenuPopup(hMenu) : NULL);
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (hMenuBar == NULL || !::IsMenu(hMenuBar))
        return NULL;
    // The window menu is the last pop-up holding one of the window commands (0xE130..0xE13F).
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (hPopup == NULL)
            continue;
        // Only direct entries are examined. Separators report id 0 and nested pop-ups report -1 as
        // unsigned, so neither falls in the range. With File, Window and Help, Help is searched
        // first, and Window is returned if it holds 0xE130.
        for (int j = 0; j < ::GetMenuItemCount(hPopup); ++j) {
            const UINT id = ::GetMenuItemID(hPopup, j);
            if (id >= 0xE130 && id < 0xE140)
                return hPopup;
        }
    }
    return NULL;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpcs, HMENU hWindowMenu)
{
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = hWindowMenu;
    // Children are numbered upwards from this id, 0xFF00 and then 0xFF01, so the program's own
    // commands must stay clear of that range.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    if (lpcs != nullptr) {
        // The scroll bars asked for on the frame move to the client, which is the window that
        // scrolls the children. The frame then drops them so that they do not appear twice.
        style |= static_cast<DWORD>(lpcs->style) & (WS_HSCROLL | WS_VSCROLL);
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
    }
    RECT rc = {};
    GetClientRect(&rc);
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "mdiclient", NULL, style, 0, 0, rc.right, rc.bottom, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xE900)),
                                        AfxGetModuleInstance(), &ccs);
    if (m_hWndMDIClient == NULL)
        return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL bMax = FALSE;
    HWND hWnd = m_hWndMDIClient != NULL
                    ? reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                            reinterpret_cast<LPARAM>(&bMax)))
                    : NULL;
    // Written on every call, and FALSE without an active child. It describes the window, so it can
    // be TRUE beside a null result when that window has no CMDIChildWnd object.
    if (pbMaximized != nullptr)
        *pbMaximized = hWnd != NULL && bMax;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        return nullptr;
    return static_cast<CMDIChildWnd*>(pWnd);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (m_hWndMDIClient != NULL && pWndActivate != nullptr)
        ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }

void CMDIFrameWnd::MDITile() { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, 0, 0); }

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pChild = MDIGetActive();
    // Falls back to the frame itself, so the result is never null.
    return pChild != nullptr ? static_cast<CFrameWnd*>(pChild) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* pChild = MDIGetActive();
    // A command the child handles stops here; the frame's own handlers see only what it declined.
    if (pChild != nullptr && pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The client's system keys, such as Ctrl+F4 and Ctrl+F6, come before the program's
    // accelerators.
    if (m_hWndMDIClient != NULL && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIChildWnd* pChild = MDIGetActive();
        // The child's table is translated against the frame's window, so the resulting command
        // arrives at the frame and OnCmdMsg offers it to the child.
        if (pChild != nullptr && pChild->m_hAccelTable != NULL &&
            ::TranslateAcceleratorA(m_hWnd, pChild->m_hAccelTable, pMsg))
            return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The MDI frame procedure needs the client's handle to act on the window menu's child entries
    // and to pass on focus.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != nullptr) {
        pChild->OnUpdateFrameMenu(hMenuAlt);
        return;
    }
    // Reached only without an active child. The window pop-up is looked up again in the new menu,
    // so that the client lists its children there.
    HMENU hMenu = hMenuAlt != NULL ? hMenuAlt : m_hMenuDefault;
    if (m_hWndMDIClient != NULL && hMenu != NULL)
        ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                       reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenu)));
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CMDIChildWnd* pChild = MDIGetActive();
    CDocument* pDoc = pChild != nullptr ? pChild->GetActiveDocument() : nullptr;
    // Null is passed when bAddToTitle is false, no child is active or the child has no document.
    UpdateFrameTitleForDocument(bAddToTitle && pDoc != nullptr ? (LPCSTR)pDoc->GetTitle() : nullptr);
}

void CMDIFrameWnd::RecalcLayout(BOOL)
{
    // A layout can be asked for before the client exists, and there is nothing to place then.
    if (m_hWndMDIClient == NULL)
        return;
    RECT rc = {};
    GetClientRect(&rc);
    ::MoveWindow(m_hWndMDIClient, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}
