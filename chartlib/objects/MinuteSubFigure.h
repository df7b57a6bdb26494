// What the lower figures of a minute chart share: minutes delivered by the pane, a scale that
// only widens while a day's data arrives, the paint pass and the title values at the cursor.
#pragma once
#include <algorithm>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/MinutePlot.h"

// What a pane hands with per-minute arrays: the first array and, for the buy and sell force,
// the second.
struct MinuteDataDescriptor {
    int32_t count = 0;
    int32_t first = 0;
    int32_t previousClose = 0;
    int32_t spare[2] = {0, 0};
    int32_t mode = 1;
    int32_t** arrays = nullptr;

    int32_t Count() const { return count > 0 ? count : 0; }
    int32_t First() const { return first < 0 ? 0 : std::min(first, Count()); }
    int32_t* Array(int i) const { return arrays != nullptr ? arrays[i] : nullptr; }
};

class MinuteSubFigure : public CDrawTechKLine {
public:
    // titleRoom: pixels the plot top moves down for the title; axisItem: the axis-text colour.
    MinuteSubFigure(const RECT& rect, CZqView* pHost, int titleRoom, int16_t axisItem, const char* displayName);

    void Serialize(CArchive&) override {}
    void Layout() override;
    void Draw(CDC* pDC, const CRect& clip) override;
    void SetCursorAndTitle(int index, CZqView* pHost, CDC* pDC);
    // The values at the cursor in the title strip.
    void DrawTitleValues(CDC* pDC);

    int32_t dataCount = 0;

protected:
    // Widens maximum and minimum over [from, to) of values, skipping invalid ones.
    void Widen(const int32_t* values, int from, int to);
    // max = min + trunc(max - min), step = that range / rows (step 0 without rows).
    void RenewScale();
    void Repaint(bool whole, CZqView* pHost);
    void ResetScale();

    // --- what each figure adds
    virtual bool HasArrays() const = 0;
    virtual void ScaleFormat(int* divisor, int* decimals) const = 0;
    // Draws the content over n minutes; false when nothing was drawn (title and base left out).
    virtual bool DrawContent(CDC* pDC, int n) = 0;
    virtual std::vector<MinuteTitleItem> TitleItems(int cursor) const = 0;
    virtual bool TitleFromDraw() const { return true; }
    virtual int SeriesCount() const { return dataCount; }
    // The cursor minute, or -1 when none can be shown.
    int CursorMinute() const;
    MinutePlot ScalePlot(CDC* pDC) const { return MinutePlot(pDC, plotRect, scaleMin, scaleMax, barSlots); }
};
