#include "tickdesk/frame/ChildFrameSplit.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

IMPLEMENT_DYNCREATE(CChildFrameSplit, CChildFrame)

BEGIN_MESSAGE_MAP(CChildFrameSplit, CChildFrame)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_CONTEXTMENU, OnIgnoredMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, OnIgnoredMessage)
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

int CChildFrameSplit::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildFrame::OnCreate(lpcs) == -1)
        return -1;
    OnFrameCreated();
    return 0;
}

int CChildFrameSplit::OnFrameCreated() { return 1; }

void CChildFrameSplit::OnLayoutAnswerViews(int, int, int, int) {}

void CChildFrameSplit::OnLayoutCells(int, int, int, int) {}

CChildFrameSplit* CChildFrameSplit::OpenStockPool(LPCSTR, int, int, int) { return this; }

void CChildFrameSplit::OnSetFocus(CWnd* pOldWnd)
{
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->IsWindow())
        pView->SetFocus();
    else
        CChildFrame::OnSetFocus(pOldWnd);
}

BOOL CChildFrameSplit::OnEraseBkgnd(CDC*) { return TRUE; }

void CChildFrameSplit::OnPaint() { CPaintDC dc(this); }

LRESULT CChildFrameSplit::OnIgnoredMessage(WPARAM, LPARAM) { return 0; }

int CChildFrameSplit::RefreshPageData()
{
    if (PageOpenMode == 0)
        return 0;  // a page file is being read
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    const auto views = m_answerViews;  // a copy: a page may change the list while asked
    for (const auto& [pView, hView] : views) {
        if (pView == nullptr || !::IsWindow(hView) || CWnd::FromHandlePermanent(hView) != pView ||
            !pView->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
            continue;
        GetPageOperations().CollectRequests(static_cast<CViewCutPage*>(pView), sequence, owners, packets, lengths);
    }
    DispatchArgs args(sequence, kDispatchUnsorted);
    for (size_t i = 0; i < packets.size(); ++i)
        if (lengths[i] > 0)
            args.AddPacket(packets[i], lengths[i]);  // the dispatcher takes them over
        else
            delete[] packets[i];
    if (args.packets.empty())
        return 0;
    // The requesters of the frame's pages go with the batch; their own packets are not sent.
    std::vector<void*> requesters;
    std::vector<uint8_t*> gathered;
    std::vector<int> gatheredLengths;
    CollectPageRequests(requesters, 0xFF, gathered, gatheredLengths);
    for (uint8_t* packet : gathered)
        delete[] packet;
    DispatchDataRequests(args);
    return 1;
}
