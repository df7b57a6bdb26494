#include "chartlib/objects/ZqBase.h"

IMPLEMENT_DYNAMIC(CZqBase, CObject)

BOOL CZqBase::HitTest(const CRect& rc) const
{
    CRect mine(m_rect);
    mine.NormalizeRect();
    CRect probe(rc);
    probe.NormalizeRect();
    // A one-unit probe at a point on the right or bottom edge still counts.
    if (probe.IsRectEmpty())
        probe.InflateRect(0, 0, 1, 1);
    CRect both;
    return both.IntersectRect(&mine, &probe);
}

int CZqBase::MouseDownHitTest(CPoint, CZqView*, BOOL, UINT) { return 0; }

void CZqBase::DragTo(int, CPoint, CZqView*, UINT) {}

void CZqBase::SetBounds(const CRect& rect, CZqView*) { m_rect = rect; }
