// The figure's painter: world coordinates on top of the chart painter.
#pragma once
#include "chartlib/indicators/ChartPainter.h"

class CFigurePainter : public CChartPainter {
public:
    BOOL SetWorldRect(double xMin, double yMin, double xMax, double yMax) override;
    // The rectangle in world units; a corner of -1 stays -1.
    int HitTestRect(uint32_t flags, POINT pt, RECT rect, int index) override;
    POINT ValueToPointF(float x, float y) { return ValueToPoint(x, y); }
    void PointToValue(int px, int py, double& x, double& y) const;
};
