#include "chartlib/objects/PositionGauge.h"

#include "chartlib/objects/ZqView.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNAMIC(CPositionGauge, CZqDrawObj)

CPositionGauge::CPositionGauge(const CRect& bounds, int drawType)
    : CZqDrawObj(bounds), CPositionGaugeDrawing(bounds, drawType)
{
    // The gauge always counts as having data: its stock is an empty record of its own.
    stock = new StockEntry();
    LoadSettings();
}

void CPositionGauge::Draw(CDC* pDC, const CRect& /*rcDraw*/)
{
    SetGaugeBounds(bounds);
    DrawGauge(pDC);
}

int CPositionGauge::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CZqDrawObj::SetBounds(rect, pHost);
    SetGaugeBounds(bounds);
    return result;
}

int CPositionGauge::OnUpdate(void* /*pNewData*/, CZqView* pView)
{
    LoadSettings();
    if (pView != nullptr)
        pView->InvalidateObject(this);
    return 0;
}
