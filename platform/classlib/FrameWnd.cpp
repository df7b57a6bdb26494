#include "platform/classlib/FrameWnd.h"
#include <memory>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/DocManager.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT), 0, 0};

CFrameWnd::CFrameWnd()
    : m_nIDHelp(0), m_hMenuDefault(NULL), m_hAccelTable(NULL), m_pViewActive(nullptr), m_nWindow(-1),
      m_pPendingContext(nullptr)
{
}

CFrameWnd::~CFrameWnd()
{
    if (m_hMenuDefault != NULL && ::IsMenu(m_hMenuDefault) && (m_hWnd == NULL || ::GetMenu(m_hWnd) != m_hMenuDefault))
        ::DestroyMenu(m_hMenuDefault);
}

CFrameWnd* AfxGetParentFrame(const CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->m_hWnd == NULL)
        return nullptr;
    for (HWND h = ::GetParent(pWnd->m_hWnd); h != NULL; h = ::GetParent(h)) {
        CWnd* p = CWnd::FromHandlePermanent(h);
        if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                           m_nIDHelp != 0 ? AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(m_nIDHelp)
                                                                                   : NULL
                                                          : NULL);
    // The frame style bits stay in the window's style (class-specific bits), for GetStyle.
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = NULL;
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenuA(AfxGetInstanceHandle(), lpszMenuName);
        if (hMenu == NULL) {
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    m_pPendingContext = pContext;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const BOOL bDefault = rect.left == static_cast<LONG>(CW_USEDEFAULT);
    const BOOL ok = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                             bDefault ? static_cast<int>(CW_USEDEFAULT) : width,
                             bDefault ? static_cast<int>(CW_USEDEFAULT) : height,
                             pParentWnd != nullptr ? pParentWnd->m_hWnd : NULL, hMenu, pContext);
    // A failed creation has deleted this object (PostNcDestroy): touch nothing of it.
    if (!ok) {
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_pPendingContext = nullptr;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    HMENU hMenu = ::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource));
    m_strTitle = title;
    m_pPendingContext = pContext;
    const BOOL ok = CreateEx(0, nullptr, title, dwDefaultStyle, static_cast<int>(CW_USEDEFAULT),
                             static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT),
                             static_cast<int>(CW_USEDEFAULT), pParentWnd != nullptr ? pParentWnd->m_hWnd : NULL,
                             hMenu, pContext);
    if (!ok) {  // this object is gone (PostNcDestroy)
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_pPendingContext = nullptr;
    m_hMenuDefault = hMenu;
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    return OnCreateClient(lpcs, m_pPendingContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == nullptr)
        return nullptr;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return nullptr;
    }
    CWnd* pView = static_cast<CWnd*>(pObject);
    RECT rc = {};
    GetClientRect(&rc);
    // A failed creation has already freed the view (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, this, nID, pContext))
        return nullptr;
    return pView;
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = nullptr;
    if (pViewOld != nullptr && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        ::BringWindowToTop(m_hWnd);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    if (pView == nullptr) {
        CWnd* pFirst = GetDlgItem(AFX_IDW_PANE_FIRST);
        if (pFirst != nullptr && pFirst->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pFirst), FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (bMakeVisible)
        ActivateFrame(-1);
    if (pDoc != nullptr)
        OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    CString text;
    if (lpszDocName != nullptr && lpszDocName[0] != '\0') {
        text = m_strTitle;
        text += " - ";
        text += lpszDocName;
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            text += number;
        }
    } else {
        text = m_strTitle;
    }
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDoc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDoc != nullptr ? (LPCSTR)pDoc->GetTitle() : nullptr);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU) {}

void CFrameWnd::RecalcLayout(BOOL)
{
    CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pPane == nullptr)
        return;
    RECT rc = {};
    GetClientRect(&rc);
    pPane->MoveWindow(&rc, TRUE);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->m_hWnd != NULL)
        ::SetFocus(pView->m_hWnd);
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    // Only the main frame (or a frame without one above it) hands commands to the application,
    // so that a child frame's command reaches it once, through its MDI frame.
    if (pApp != nullptr && AfxGetParentFrame(this) == nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control's notification goes back to the control first (reflection is not used here).
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != NULL)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (!pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        if (pApp->m_pMainWnd == nullptr)
            return;
    }
    if (pDocument != nullptr && pDocument->m_bAutoDelete) {
        // The last frame of its document closes the document (which destroys this frame).
        BOOL bOtherFrame = FALSE;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos != NULL) {
            CFrameWnd* pFrame = pDocument->GetNextView(pos)->GetParentFrame();
            if (pFrame != nullptr && pFrame != this)
                bOtherFrame = TRUE;
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }
