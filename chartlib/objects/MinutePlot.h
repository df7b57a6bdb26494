// The drawing of the minute figures over their plot: value rows, price and value lines through
// the bar slots, volume sticks, signed sticks from a base row and the title items.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "platform/classlib/String.h"

// A colour item's colour, or fallback when the display settings lack it.
COLORREF ItemColour(int16_t id, COLORREF fallback = RGB(255, 255, 255));

// Points of a walk: the number of points from first that a series of pointCount points
// draws on a figure of barCount slots with visibleCount in view; never negative.
int MinuteDrawCount(int visibleCount, int barCount, int pointCount, int first);
// The points a history replay has reached: its first point (into *first) and the count drawn.
int MinuteReplayCount(const CZqMinuteFigure& figure, int pointCount, int* first);

// The largest |price - reference| over the valid prices of [from, to), from start.
int64_t PriceDeviation(const MinutePricePoint* points, int from, int to, int32_t reference, int64_t start);
// range widened by the values of [from, to) away from the reference; from a range of 0 the
// largest value less the reference (which may lie below it) is taken instead.
int64_t WidenByValues(const int32_t* values, int from, int to, int32_t reference, int64_t range);
// max = min + trunc(max - min) and the step of that range over the rows (0 without rows).
void RenewWholeScale(CZqMinuteFigure& figure);

class MinutePlot {
public:
    // The scale [min, max] over the plot; slots: the figure's bar slots (x of every drawn point).
    MinutePlot(CDC* dc, const RECT& plot, double min, double max, const std::vector<BarSlot>& slots);
    bool Usable() const { return m_dc != NULL && m_plot.bottom > m_plot.top && m_max > m_min; }
    int Y(double value) const;
    int X(int k) const;

    // The price line from point first over count points; invalid prices and prices of 0 or
    // less are gaps; marked points get a small square; highlighted lines are two pixels wide.
    void PriceLine(const MinutePricePoint* points, int first, int count, COLORREF colour, bool highlight) const;
    void ValueLine(const int32_t* values, int first, int count, COLORREF colour) const;
    // One stick per point from the bottom, up colour while the price does not fall; nothing
    // for a volume of the scale minimum or an invalid one.
    void VolumeSticks(const int32_t* volumes, const MinutePricePoint* prices, int first, int count, COLORREF up,
                      COLORREF down) const;
    // Sticks from baseY: value × pixelsPerUnit long, positive upwards in up, negative
    // downwards in down; 0 and invalid values draw nothing.
    void SignedSticks(const int32_t* values, int first, int count, int baseY, double pixelsPerUnit, COLORREF up,
                      COLORREF down) const;

private:
    HDC m_dc;
    RECT m_plot;
    double m_min, m_max;
    const std::vector<BarSlot>& m_slots;
};

struct MinuteTitleItem {
    CString text;
    COLORREF colour = 0;
};

// The strip above a figure's plot where its title items go.
RECT MinuteTitleStrip(const CZqMinuteFigure& figure);
// Items left to right from x in the strip, in the title font; the right edge reached.
int DrawMinuteTitleItems(CDC* dc, const RECT& strip, int x, const std::vector<MinuteTitleItem>& items);
void FillMinuteRect(CDC* dc, const RECT& rect, COLORREF colour);
// value with the given decimals (0 to 6).
CString MinuteValueText(double value, int decimals);
