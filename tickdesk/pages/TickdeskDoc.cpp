/*
 * Puts a check in front of the inherited save: DoSave asks MaySave and on refusal returns FALSE
 * without reaching the base class, so nothing is written.
 */
#include "tickdesk/pages/TickdeskDoc.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

IMPLEMENT_DYNCREATE(CTickdeskDoc, CZqDoc)

CTickdeskDoc::CTickdeskDoc() {}

BOOL CTickdeskDoc::MaySave()
{
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        // Views of other classes, or outside a page frame, are passed over. The first one that
        // qualifies settles the answer, and later views are not looked at.
        if (!pView->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
            continue;
        CFrameWnd* pFrameWnd = pView->GetParentFrame();
        if (pFrameWnd == nullptr || !pFrameWnd->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
            continue;
        auto* pFrame = static_cast<CZqChildFrame*>(pFrameWnd);
        // Tested before the page id, so this type is refused even when it has one.
        if (pFrame->m_nPageType == 30268)
            return FALSE;
        if (pFrame->GetPageDefinition().pageId != -1)
            return TRUE;
        const auto* pPage = static_cast<const CViewCutPage*>(pView);
        return pPage->HasContentCategory(4) || pPage->HasContentCategory(5);
    }
    return TRUE;
}

BOOL CTickdeskDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (!MaySave())
        return FALSE;
    return CZqDoc::DoSave(lpszPathName, bReplace);
}
