// CDrawTMajorIndexTrend: the minute line of an index on a scale of whole percents of its
// previous close, with a second line and red and green strength bars.
#pragma once
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/MinuteSeries.h"

class CDrawTMajorIndexTrend : public CDrawTechKLine {
public:
    CDrawTMajorIndexTrend(const RECT& rect, CZqView* pHost, uint32_t paintFlags);

    void Serialize(CArchive&) override {}
    // The page hands every answer notice to its objects: the figure takes none of them (its
    // pane hands it the minutes through SetMinuteSeries).
    int OnUpdate(void*, CZqView*) override { return 0; }
    // The pane's minutes; pView: the host to repaint through.
    void SetMinuteSeries(const MinuteSeries& series, CZqView* pView);
    void Draw(CDC* pDC, const CRect& clip) override;
    void Layout() override { RecalAxisScalePos(); }
    void RecalAxisScalePos();
    int ShowsFormulaTitle() const override { return 0; }
    void DrawReplay(CDC* pDC, UINT flags) override;

    int32_t halfRange = 0;
    double halfRangeExact = 0.0;
    int32_t reference = 0;
    int32_t pointCount = 0;
    MinutePricePoint* prices = nullptr;  // not owned
    int32_t* secondLine = nullptr;       // not owned
    int32_t* strengthBars = nullptr;     // not owned

private:
    void TakeSeries(const MinuteSeries& series, CZqView* pView);
    void Paint(CDC* pDC, int first, int count);
};

// The half-range rounded up to a whole percent of the reference (64-bit; a reference of 0 or
// below keeps it as it is).
double RoundHalfRangeToPercent(int32_t halfRange, int32_t reference);
