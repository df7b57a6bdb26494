// CDrawTStarField: the one figure of the star field. It finds the range of both axes over the
// pane's stars, lays the plot out on a fixed grid, has its painter draw the axes and the stars,
// converts between pixels and axis values and lists the stars near a point.
#pragma once
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/StarItem.h"

class CChartPainter;
class CCutStarField;

// A star named by its item: the item's index and its value on the axis.
struct StarMark {
    int index = -1;
    double value = 0;
};

struct StarTipTexts {
    CString title;
    CString text;
    CString horizontal;
    CString vertical;
};

class CDrawTStarField : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTStarField)
public:
    CDrawTStarField();
    CDrawTStarField(const RECT& rect, CZqView* pHost);

    // --- overrides
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void Layout() override;
    void Draw(CDC* pDC, const CRect& clip) override;

    // --- own operations
    // Ranges over items [first, last); all items in use when the range is negative or reversed.
    void ComputeRange(int first, int last);
    // Selects the star nearest the pixel in axis units; 1 when one was selected.
    int OnClick(int x, int y);
    // Empties and fills the tip texts of the pixel; 1 when texts are given.
    int GetTip(StarTipTexts* tip, POINT point);
    void SetTitle(LPCSTR text) { title = text != nullptr ? text : ""; }
    // Axis values of a pixel in the plot less 8 pixels on each side (clamped into it).
    void PointToValue(int x, int y, double* xValue, double* yValue) const;
    POINT ValueToPoint(double xValue, double yValue) const;
    // Indexes of the items near the values (an item may appear twice); their count.
    int FindStarsNear(std::vector<int>& list, double vx, double vy) const;
    int StarsAtPoint(std::vector<int>& list, int x, int y) const;

    // The item picture of a colour class and selection (91 to 96).
    static int StarImage(const StarItem& item);
    // Decimals of an axis column: 0 for the volume and share columns.
    int AxisDecimals(int column) const;
    // What drawing would place: the star pictures' centres, one per drawn item.
    std::vector<POINT> StarPixels() const;

    CCutStarField* Pane() const;
    CChartPainter* ChartPainter() const;
    RECT ShrunkPlot() const;

    StarMark xMax, xMin;
    double yMin = 0, yMax = 0;
    uint16_t starStyle = 2;

private:
    const StarItem* Items(int* count) const;
    double XMin() const { return xMin.value; }
    double XMax() const { return xMax.value; }
};
