#include "tickdesk/frame/ChildFrameSuperStock.h"
#include "chartlib/settings/DrawingHelpers.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNCREATE(CChildFrameSuperStock, CChildFrameSplit)

BEGIN_MESSAGE_MAP(CChildFrameSuperStock, CChildFrameSplit)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChildFrameSuperStock::CChildFrameSuperStock() {}

BOOL CChildFrameSuperStock::IsSplitFrame() const { return FALSE; }

BOOL CChildFrameSuperStock::IsNeverSavedOnClose() const { return TRUE; }

BOOL CChildFrameSuperStock::LayoutSplitter()
{
    CRect current;
    GetClientRect(&current);
    if (!m_clientRect.IsRectEmpty() || current.IsRectEmpty())
        return FALSE;
    m_clientRect = current;
    Invalidate(TRUE);
    return TRUE;
}

BOOL CChildFrameSuperStock::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == nullptr || m_strBackgroundName.IsEmpty())
        return TRUE;
    CBitmap picture;
    if (!LoadBitmapFromFile(&picture, m_strBackgroundName + ".bmp", nullptr))
        return TRUE;
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* pOld = memory.SelectObject(&picture);
    pDC->BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(pOld);
    return TRUE;
}
