#include "chartlib/indicators/FigurePainter.h"

BOOL CFigurePainter::SetWorldRect(double xMin, double yMin, double xMax, double yMax)
{
    m_worldXMin = xMin;
    m_worldYMin = yMin;
    m_worldXMax = xMax;
    m_worldYMax = yMax;
    return TRUE;
}

int CFigurePainter::HitTestRect(uint32_t flags, POINT pt, RECT rect, int index)
{
    auto convert = [this](LONG& x, LONG& y) {
        bool keepX = x == -1, keepY = y == -1;
        POINT p = ValueToPoint(x, y);
        x = keepX ? -1 : p.x;
        y = keepY ? -1 : p.y;
    };
    convert(rect.left, rect.top);
    convert(rect.right, rect.bottom);
    return CChartPainter::HitTestRect(flags, pt, rect, index);
}

void CFigurePainter::PointToValue(int px, int py, double& x, double& y) const
{
    x = (px - m_plotLeft) * m_xPerPixel + m_worldXMin;
    y = (m_plotBottom - py) * m_yPerPixel + m_worldYMin;
}
