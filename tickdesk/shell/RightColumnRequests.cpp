/*
 * Passes a page's data request on to the right-hand columns beside it, first the one in its own
 * frame, then the one in the main frame's bar. Both get the same sequence number, and each must be
 * a visible CViewRight to ask.
 */
#include "tickdesk/shell/RightColumnRequests.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/Lvl2Right.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

void RequestIfShown(CViewCutPage* pColumn, CViewCutPage* pPage, uint8_t sequence)
{
    // The asking page may itself be the column; it is passed over so that it doesn't request its
    // panels twice.
    auto* pRight = dynamic_cast<CViewRight*>(pColumn);
    if (pRight == nullptr || pRight == pPage || pRight->GetSafeHwnd() == NULL || !pRight->IsWindowVisible())
        return;
    pRight->RequestPanels(sequence);
}

}  // namespace

void JoinRightColumnAnswers(CWnd* pView)
{
    if (pView == nullptr || pView->GetSafeHwnd() == NULL)
        return;
    RemoveNotifyWindow(pView);  // once only
    AddNotifyWindow(pView);
}

void LeaveRightColumnAnswers(CWnd* pView) { RemoveNotifyWindow(pView); }

void FollowPageRequest(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        return;
    const uint8_t sequence = AdvanceRequestSequence(0);
    // A page outside such a frame skips this step, but the main frame's column still follows it.
    if (auto* pFrame = dynamic_cast<CZqChildFrame*>(pPage->GetChildFrame()))
        RequestIfShown(pFrame->GetSidePage(), pPage, sequence);
    CMainFrame* pMain = GetMainFrame();
    if (pMain == nullptr || pMain->GetSafeHwnd() == NULL)
        return;
    if (auto* pBar = dynamic_cast<CLvl2Right*>(LookupControlBar(&pMain->GetBarMap(), kBarLevel2Right));
        pBar != nullptr && pBar->GetSafeHwnd() != NULL && pBar->IsWindowVisible())
        RequestIfShown(pBar->GetView(), pPage, sequence);
}

void InstallRightColumnRequests() { SetPageRequestFollower(&FollowPageRequest); }
