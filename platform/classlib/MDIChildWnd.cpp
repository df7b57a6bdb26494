/*
 * Runs a document frame as a child of the MDI client window, which is itself a child of the
 * CMDIFrameWnd, so the main frame is two parents up. LoadFrame builds on Create and then adds the
 * menu and accelerators. Activating, maximising, restoring and destroying go as messages to the
 * client, which keeps track of its children.
 */
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

namespace {

// Null unless the window is a CMDIFrameWnd by its runtime class, which makes the static_cast
// valid. The main window is tried only for a null parent.
CMDIFrameWnd* MainMDIFrame(CWnd* pParent)
{
    CWnd* pWnd = pParent != nullptr ? pParent : AfxGetMainWnd();
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return nullptr;
    return static_cast<CMDIFrameWnd*>(pWnd);
}

}  // namespace

CMDIChildWnd::CMDIChildWnd() {}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    CMDIFrameWnd* pFrame = MainMDIFrame(pParentWnd);
    if (pFrame == nullptr || pFrame->m_hWndMDIClient == NULL) {
        // No window was made, so no destruction message will end this object. The direct call
        // gives this failure the same outcome as a failed CreateEx: the caller must not touch the
        // object again.
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    // Set before CreateEx because the creation messages arrive while that call is still running.
    m_pPendingContext = pContext;
    // rect.left alone decides for all four values. A rectangle of 10, 20, 310, 220 gives a window
    // at 10, 20 of size 300 by 200.
    const BOOL bDefault = rect.left == static_cast<LONG>(CW_USEDEFAULT);
    // The context travels in m_pPendingContext: the system wraps an MDI child's creation
    // parameter in its own record.
    const BOOL ok = CreateEx(WS_EX_MDICHILD, lpszClassName, lpszWindowName, dwStyle | WS_CHILD,
                             bDefault ? static_cast<int>(CW_USEDEFAULT) : rect.left,
                             bDefault ? static_cast<int>(CW_USEDEFAULT) : rect.top,
                             bDefault ? static_cast<int>(CW_USEDEFAULT) : rect.right - rect.left,
                             bDefault ? static_cast<int>(CW_USEDEFAULT) : rect.bottom - rect.top,
                             pFrame->m_hWndMDIClient, NULL, NULL);
    if (!ok)
        return FALSE;  // this object is gone (PostNcDestroy)
    m_pPendingContext = nullptr;
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    // A parent that is no MDI frame becomes null here, and Create then tries the main window
    // instead.
    CMDIFrameWnd* pFrame = MainMDIFrame(pParentWnd);
    // The child is made hidden and shown by InitialUpdateFrame, after its views exist.
    if (!Create(nullptr, title, (dwDefaultStyle & ~WS_VISIBLE), rectDefault, pFrame, pContext))
        return FALSE;
    // Loaded only after Create has succeeded, since a failure ends the object. A missing menu or
    // accelerator table leaves a null handle and does not make LoadFrame fail.
    m_hMenuDefault = ::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource));
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    // Read first, because the parent cannot be asked for once the window is gone.
    HWND hWndClient = ::GetParent(m_hWnd);
    if (hWndClient != NULL && (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0) {
        // The MDI client must see its child go, so that it activates the next one.
        ::SendMessageA(hWndClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        // No member is touched after the message, as the window's end may have ended this object
        // too.
        return TRUE;
    }
    return CFrameWnd::DestroyWindow();
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    if (m_hWnd == NULL)
        return nullptr;
    HWND hClient = ::GetParent(m_hWnd);
    // The first parent is the MDI client and the second the main frame. A window without a
    // permanent object gives null.
    CWnd* pWnd = CWnd::FromHandlePermanent(hClient != NULL ? ::GetParent(hClient) : NULL);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return nullptr;
    return static_cast<CMDIFrameWnd*>(pWnd);
}

void CMDIChildWnd::MDIActivate()
{
    HWND hClient = ::GetParent(m_hWnd);
    if (hClient != NULL)
        ::SendMessageA(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::MDIRestore() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // With -1 a hidden frame is shown, while a visible one keeps its state, so a maximised child
    // stays maximised.
    if (nCmdShow == -1 && !IsWindowVisible())
        nCmdShow = SW_SHOW;
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    MDIActivate();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*) { return FALSE; }  // the MDI frame translates

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // MDI children need this procedure in place of the ordinary default one, as it carries out
    // their maximising, activation and menu keys together with the client.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The main frame's title is refreshed even when this child lacks FWS_ADDTOTITLE, which governs
    // only the child's own caption.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr)
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc != nullptr)
        SetWindowText(pDoc->GetTitle());
}

void CMDIChildWnd::OnUpdateFrameMenu(HMENU) {}
