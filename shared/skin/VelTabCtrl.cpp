/*
 * Gives a tab control its own background and otherwise passes messages and calls on to the default
 * handling. The plain handlers ignore their parameters because Default works on the message being
 * handled.
 */
#include "shared/skin/VelTabCtrl.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNCREATE(CVelTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CVelTabCtrl, CTabCtrl)
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

void CVelTabCtrl::OnLButtonDown(UINT, CPoint) { Default(); }
void CVelTabCtrl::OnRButtonUp(UINT, CPoint) { Default(); }
int CVelTabCtrl::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }
void CVelTabCtrl::OnPaint() { Default(); }
void CVelTabCtrl::OnSize(UINT, int, int) { Default(); }

BOOL CVelTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    pDC->FillRect(&rc, &face);
    // Reporting the background as erased keeps the default erasing from painting over it.
    return TRUE;
}

void CVelTabCtrl::OnHScroll(UINT, UINT, CWnd* pScrollBar)
{
    // The control scrolls first, so the repaint shows the tabs at their new places.
    Default();
    if (pScrollBar != nullptr)
        Invalidate(TRUE);
}

void CVelTabCtrl::GetArrowOffset(SIZE* pOffset)
{
    pOffset->cx = 0;
    pOffset->cy = 0;
}

BOOL CVelTabCtrl::GetItemRect(int nItem, RECT* pRect) { return CTabCtrl::GetItemRect(nItem, pRect); }
int CVelTabCtrl::HitTest(TCHITTESTINFO* pInfo) { return CTabCtrl::HitTest(pInfo); }
BOOL CVelTabCtrl::HighlightItem(int nItem, BOOL bHighlight) { return CTabCtrl::HighlightItem(nItem, bHighlight); }
