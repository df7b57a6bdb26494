#include "tickdesk/shell/FrameToolBar.h"
#include "platform/classlib/MsgMap.h"

IMPLEMENT_DYNAMIC(CFrameToolBar, CToolBarEx)

BEGIN_MESSAGE_MAP(CFrameToolBar, CToolBarEx)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CFrameToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CToolBarEx::OnLButtonDown(nFlags, point);
}
