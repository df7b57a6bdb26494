#include "tickdesk/frame/ChildFrame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CZqChildFrame)

CChildFrame::CChildFrame() {}

BOOL CChildFrame::IsSplitFrame() const { return FALSE; }

BOOL CChildFrame::IsNeverSavedOnClose() const { return FALSE; }

void CChildFrame::ActivateFrame(int)
{
    CZqChildFrame::ActivateFrame(SW_SHOWMAXIMIZED);
}
