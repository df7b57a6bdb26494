/*
 * Fills its client area with solid red when drawn, and on request hides itself after telling its
 * split frame, if it has one.
 */
#include "tickdesk/pages/ViewNewSplit.h"
#include "platform/classlib/DC.h"
#include "tickdesk/frame/ChildFrameSplit.h"

IMPLEMENT_DYNCREATE(CViewNewSplit, CZqSplitViewBase)

CViewNewSplit::CViewNewSplit() {}

void CViewNewSplit::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(0xFF, 0, 0));
}

int CViewNewSplit::HideInFrame()
{
    // A parent of any other class is simply not told; the view is hidden either way.
    CFrameWnd* pFrame = AfxGetParentFrame(this);
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CChildFrameSplit)))
        static_cast<CChildFrameSplit*>(pFrame)->SetHiddenView(this);
    ShowWindow(SW_HIDE);
    return 0;
}
