#include "tickdesk/frame/ChildFrameSplit.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CChildFrameSplit, CChildFrame)

BEGIN_MESSAGE_MAP(CChildFrameSplit, CChildFrame)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CChildFrameSplit::CChildFrameSplit() {}

BOOL CChildFrameSplit::IsSplitFrame() const { return TRUE; }

BOOL CChildFrameSplit::IsNeverSavedOnClose() const { return TRUE; }

BOOL CChildFrameSplit::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The framework's routing covers the view and the frame; a page frame's commands reach
    // the application here too, not only through the main frame.
    if (CChildFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrameSplit::OnSize(UINT nType, int cx, int cy)
{
    CChildFrame::OnSize(nType, cx, cy);
    if (nType == SIZE_MAXIMIZED && cx > 0 && cy > 0)
        LayoutSplitter();
}

BOOL CChildFrameSplit::LayoutSplitter()
{
    CRect current;
    GetClientRect(&current);
    if (m_clientRect.IsRectEmpty() || current.IsRectEmpty())
        return TRUE;
    // The page's own layout follows the rectangle; the frame only keeps and repaints it.
    m_clientRect = current;
    Invalidate(TRUE);
    return FALSE;
}

void CChildFrameSplit::OnDestroy()
{
    m_pFocusView = nullptr;
    m_hFocusView = NULL;
    if (m_pHiddenView != nullptr && m_pHiddenView->IsWindow())
        ActivateView(m_pHiddenView, TRUE);
    CChildFrame::OnDestroy();
}
