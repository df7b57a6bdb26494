// The main frame's hand-offs to the page frames: activating a page from its tab, the
// forwarders, the page caption and keys sent to the active page view.
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/ZqDoc.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

constexpr int kTabCodeRemovePage = -8;
constexpr int kSaveAndClose = 4;
constexpr UINT kKeyFromMainFrame = 0xFFFF0000;

CZqChildFrame* PageFrameOf(HWND hWnd)
{
    return AsPageFrame(hWnd != NULL && ::IsWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : nullptr);
}

// The document of the page's inner view, else of the frame's own base view.
CZqDoc* PageDocumentOf(CZqChildFrame* pFrame)
{
    CView* pView = pFrame->GetActiveCutPage();
    if (pView == nullptr || pView->GetDocument() == nullptr)
        pView = pFrame->FindOwnerBaseView();
    CDocument* pDoc = pView != nullptr ? pView->GetDocument() : nullptr;
    return pDoc != nullptr && pDoc->IsKindOf(RUNTIME_CLASS(CZqDoc)) ? static_cast<CZqDoc*>(pDoc) : nullptr;
}

}  // namespace

LRESULT CMainFrame::ActivatePageFromTab(HWND hPageFrame, int, int nCode)
{
    CZqChildFrame* pFrame = PageFrameOf(hPageFrame);
    if (pFrame == nullptr)
        return 0;
    if (nCode != kTabCodeRemovePage) {
        MDIActivate(pFrame);
        if (CZqChildFrame* pActive = GetActiveChildFrame())
            pActive->RefreshActiveView();
        return 1;
    }
    if (!CanCloseChildFrame())
        return 0;
    pFrame->SetActiveView(nullptr, FALSE);
    ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, reinterpret_cast<WPARAM>(pFrame->m_hWnd), 0);
    pFrame->ShowWindow(SW_HIDE);
    if (CZqDoc* pDoc = PageDocumentOf(pFrame))
        pDoc->SavePage(&pFrame->GetPageDefinition(), kSaveAndClose);
    return 1;
}

void CMainFrame::ForwardToPageRelogin()
{
    if (CZqChildFrame* pPage = GetActivePageOtherThan(this))
        pPage->Relogin();
}

void CMainFrame::ForwardToPageReconnect()
{
    if (CZqChildFrame* pPage = GetActivePageOtherThan(this))
        pPage->ReconnectAll();
}

void CMainFrame::ForwardToPageQuery(WPARAM a, LPARAM b, LRESULT* pOut, WPARAM c, LPARAM d, WPARAM e, LPARAM f)
{
    if (pOut != nullptr)
        *pOut = 0;
    if (CZqChildFrame* pPage = GetActivePageOtherThan(this))
        pPage->QueryActivePage(a, b, pOut, c, d, e, f);
}

void CMainFrame::ForwardToPageSink(WPARAM a, LPARAM b, WPARAM c, LPARAM d)
{
    if (CZqChildFrame* pPage = GetActivePageOtherThan(this))
        pPage->PassToPageSink(a, b, c, d);
}

void UpdateMainFrameTitle(LPCSTR lpszText, BOOL bKeep)
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr)
        return;
    CString text = lpszText != nullptr ? lpszText : "";
    if (!bKeep && text.IsEmpty()) {
        if (CViewCutPage* pPage = pFrame->GetActiveCutPage())
            text = pPage->GetPageTitle();
    }
    CString caption = text;
    if (!pFrame->m_strPageName.IsEmpty()) {
        caption.Empty();
        if (!text.IsEmpty())
            caption.Format("%s-%s", static_cast<LPCSTR>(pFrame->m_strPageName), static_cast<LPCSTR>(text));
    }
    CMainFrame* pMain = GetMainFrame();
    if (pMain == nullptr)
        return;
    pFrame->SetCaptionText(caption);
    if (pMain->m_hWnd != NULL)
        ::InvalidateRect(pMain->m_hWnd, NULL, FALSE);
}

int SendKeyToActiveView(UINT nChar, UINT nRepCnt)
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    if (pPage == nullptr || pPage->m_hWnd == NULL)
        return 0;
    if (pFrame->GetActiveView() != pPage) {
        pFrame->SetActiveView(pPage, TRUE);
        pPage->SetFocus();
    }
    pPage->KeyDownDefault(nChar, nRepCnt, kKeyFromMainFrame);
    return 1;
}
