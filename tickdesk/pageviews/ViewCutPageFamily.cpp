// Operations every page has from the page view family: the frame's document, the companion
// window and the linked view.
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

// Reaches the document and the companion window through the page's child frame, answering null
// when there is none, and pairs two views through linkedView, which both ends must set and drop
// together.
CDocument* CViewCutPage::GetFrameDocument() const
{
    CFrameWnd* pFrame = GetChildFrame();
    return pFrame != nullptr ? pFrame->GetActiveDocument() : nullptr;
}

CWnd* CViewCutPage::GetCompanionWindow() const
{
    CFrameWnd* pFrame = GetChildFrame();
    if (pFrame == nullptr)
        return nullptr;
    if (IsTableMode())
        return tableWnd->GetHtmlView();
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(pFrame);
    return pHost != nullptr ? pHost->GetCompanionWindow() : nullptr;
}

void CViewCutPage::SetLinkedView(CViewCutPage* pOther)
{
    auto release = [](CViewCutPage* pView, CViewCutPage* pPartner) {
        if (pView != nullptr && pView->linkedView == pPartner)
            pView->linkedView = nullptr;
    };
    // Each old partner is released before the new pair is set, and only if it still points back,
    // so one that has since been linked elsewhere keeps its newer link.
    release(linkedView, this);
    linkedView = nullptr;
    if (pOther == nullptr || pOther == this)
        return;
    release(pOther->linkedView, pOther);
    linkedView = pOther;
    pOther->linkedView = this;
}
