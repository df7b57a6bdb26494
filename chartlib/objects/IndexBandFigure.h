// One line of an index ADL pane under the index trend, with its value at the cursor in the
// title strip; the long/short and the ADL bands differ in colours, texts and whether a flat
// band still draws its line.
#pragma once
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/MinuteSeries.h"

struct IndexBandLook {
    const char* displayName;
    int16_t axisItem;
    int16_t lineItem;
    const char* titleText;
    const char* valueLabel;
    bool drawsFlatLine;
};

class IndexBandFigure : public CDrawTechKLine {
public:
    IndexBandFigure(const RECT& rect, CZqView* pHost, const IndexBandLook& look);

    void Serialize(CArchive&) override {}
    void SetIndicatorSeries(const MinuteSeries& series, CZqView* pHost);
    void Layout() override;
    void Draw(CDC* pDC, const CRect& clip) override;
    void SetCursor(int index, CZqView* pHost, CDC* pDC);
    void DrawTitleValues(CDC* pDC);

    int32_t pointCount = 0;
    int32_t* values = nullptr;  // not owned

private:
    // r = trunc(max - min), step = r / rows (0 without rows), max = min + r.
    void RenewScale();
    IndexBandLook m_look;
};
