#include "shared/skin/DialogBarBase.h"

IMPLEMENT_DYNAMIC(CDialogBarBase, CDialogBar)

BEGIN_MESSAGE_MAP(CDialogBarBase, CDialogBar)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CDialogBarBase::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

int CDialogBarBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CDialogBar::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

HBRUSH CDialogBarBase::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

void CDialogBarBase::OnDestroy()
{
    CDialogBar::OnDestroy();
}

void CDialogBarBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
}

void CDialogBarBase::OnNcPaint()
{
    // The bar draws no frame of its own, whatever its window style.
}

void CDialogBarBase::OnSize(UINT, int, int)
{
    Default();
}

void CDialogBarBase::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CDialogBarBase::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CDialogBarBase::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDblClk(nFlags, point);
}
