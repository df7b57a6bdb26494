#include "shared/skin/ZqDataTipEdit.h"

BEGIN_MESSAGE_MAP(CZqDataTipEdit, CEdit)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CZqDataTipEdit::OnLButtonDown(UINT, CPoint point)
{
    CWnd* tip = GetParent();
    if (tip == nullptr)
        return;
    ClientToScreen(&point);
    tip->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CZqDataTipEdit::OnMouseMove(UINT, CPoint) {}

BOOL CZqDataTipEdit::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
    return TRUE;
}
