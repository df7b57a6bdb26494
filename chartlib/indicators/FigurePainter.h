// The figure's painter: world coordinates on top of the chart painter, and the drawing of a
// figure's series: lines over the bars in view and the price bars.
#pragma once
#include <map>
#include <tuple>
#include "chartlib/indicators/ChartPainter.h"

struct BarRecord;
struct CalcValue;

// Series line style words read when drawing.
enum SeriesDrawFlag : uint32_t {
    kSeriesStick = 0x1,
    kSeriesColorStick = 0x2,
    kSeriesVolStick = 0x4,
    kSeriesLineSticks = 0x8000,
};

class CFigurePainter : public CChartPainter {
public:
    ~CFigurePainter() override;
    BOOL SetWorldRect(double xMin, double yMin, double xMax, double yMax) override;
    // The rectangle in world units; a corner of -1 stays -1.
    int HitTestRect(uint32_t flags, POINT pt, RECT rect, int index) override;
    POINT ValueToPointF(float x, float y) { return ValueToPoint(x, y); }
    void PointToValue(int px, int py, double& x, double& y) const;

    // The centre x of the k-th of count bars in view, and the spacing of bars.
    int BarX(int k, int count) const;
    double BarSpacing(int count) const;
    // The pixel row of a value on the painter's scale.
    int ValueRow(double value) const { return m_plotBottom - ValueToY(value); }
    // One line over count elements from first (the bar start): a polyline through the valid
    // ones in the style's pen, sticks for the stick styles, and the drawing records of the
    // elements that carry one. line is the whole line (for the records of its last element).
    void DrawSeriesLine(uint32_t flags, const ColorItem& style, const CalcValue* first, int start, int count,
                        const IndicatorLine* line);
    // The price bars [start, start + count) in the bar style, then the marks of the highest
    // and lowest bar (-1: none) unless the figure asks for none. Prices are in units of unit.
    void DrawPriceBars(const BarRecord* bars, int start, int count, int style, int highestBar, int lowestBar,
                       double unit);
    // A pen of the colour, style and width, kept for the paint pass.
    CPen* GetPassPen(COLORREF colour, int style, int width);
    void ReleasePassPens();

private:
    std::map<std::tuple<COLORREF, int, int>, CPen*> m_passPens;
};
