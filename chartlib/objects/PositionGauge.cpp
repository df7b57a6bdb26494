#include "chartlib/objects/PositionGauge.h"

#include "chartlib/objects/ZqView.h"

IMPLEMENT_DYNAMIC(CPositionGauge, CZqBase)

CPositionGauge::CPositionGauge(const CRect& bounds, int drawType)
    : CZqBase(bounds), CPositionGaugeDrawing(bounds, drawType)
{
    LoadSettings();
}

void CPositionGauge::Draw(CDC* pDC, const CRect& /*rcDraw*/)
{
    SetGaugeBounds(m_rect);
    DrawGauge(pDC);
}

void CPositionGauge::SetBounds(const CRect& rect, CZqView* pHost)
{
    CZqBase::SetBounds(rect, pHost);
    SetGaugeBounds(m_rect);
}

int CPositionGauge::OnUpdate(void* /*pNewData*/, CZqView* pView)
{
    LoadSettings();
    if (pView != nullptr)
        pView->InvalidateObject(this);
    return 0;
}
