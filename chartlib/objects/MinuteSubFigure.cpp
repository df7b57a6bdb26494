/*
 * Runs the shared paint pass of the lower minute figures: grid, content, title values, then the
 * base figure's drawing. Derived figures supply the arrays, the number format, the content and the
 * title items through virtual methods. A figure that has a series set takes the base class's
 * drawing path instead, for both content and title.
 */
#include "chartlib/objects/MinuteSubFigure.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/ZqView.h"

namespace {

constexpr int16_t kBackgroundItem = 4;

}  // namespace

MinuteSubFigure::MinuteSubFigure(const RECT& rect, CZqView* pHost, int titleRoom, int16_t axisItem,
                                 const char* displayName)
    : CDrawTechKLine(rect, pHost, -1, 2)
{
    scaleMax = scaleMin = 0;
    if (painter != nullptr) {
        painter->m_margins.top += titleRoom;
        painter->SetFlags(painter->GetFlags() | 0x4000);
        painter->SetAxisTextItem(axisItem);
    }
    // During construction this runs the Layout of this class, not an override in a derived figure.
    Layout();
    SetName(displayName);
}

void MinuteSubFigure::ResetScale()
{
    scaleMax = scaleMin = 0;
    valueStep = 0;
    cursorIndex = -1;
}

void MinuteSubFigure::Widen(const int32_t* values, int from, int to)
{
    for (int i = from; values != nullptr && i < to; ++i) {
        if (values[i] == kMinuteInvalid)
            continue;
        // After a reset both limits are 0, so zero stays within the scale: values from 5 to 9 give
        // 0 to 9.
        scaleMax = std::max<double>(scaleMax, values[i]);
        scaleMin = std::min<double>(scaleMin, values[i]);
    }
}

void MinuteSubFigure::RenewScale()
{
    RenewWholeScale(*this);
}

void MinuteSubFigure::Repaint(bool whole, CZqView* pHost)
{
    repaintRect = whole ? bounds : CRect(painter != nullptr ? painter->GetPlotRect() : plotRect);
    if (pHost != nullptr)
        pHost->InvalidateObject(this);
}

void MinuteSubFigure::Layout()
{
    CDrawTechKLine::Layout();
    if (rowCount > 0 && dataCount > 0)
        RenewScale();
}

void MinuteSubFigure::Draw(CDC* pDC, const CRect& clip)
{
    if (rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    painter->BeginPaint(pDC);
    // This path ends the paint itself and returns, so BeginPaint is matched by exactly one
    // EndPaint on either path.
    if (series != nullptr) {
        painter->EndPaint(pDC);
        DrawSeriesScaled(pDC, rowCount, this, 0, SeriesCount(), -1.0, -1.0, 0);
        return;
    }
    int divisor = 1, decimals = 0;
    ScaleFormat(&divisor, &decimals);
    painter->SetScale(scaleMin, scaleMax, valueStep, 0, divisor, decimals, 0);
    painter->DrawGridFrame(pDC);
    const int n = MinuteDrawCount(visibleCount, barCount, dataCount, firstVisible);
    // The order of the tests matters: DrawContent is called only with arrays present and at least
    // one minute to draw. Otherwise the grid alone remains.
    const bool drew = HasArrays() && n >= 1 && DrawContent(pDC, n);
    painter->EndPaint(pDC);
    if (!drew)
        return;
    if (TitleFromDraw())
        DrawTitleValues(pDC);
    CZqMinuteFigure::Draw(pDC, clip);
}

void MinuteSubFigure::SetCursorAndTitle(int index, CZqView* pHost, CDC* pDC)
{
    CDrawTechKLine::SetCursor(index, pHost, nullptr);
    // A negative index means the last minute. Without data that gives -1, which CursorMinute
    // reports as nothing to show.
    cursorIndex = index < 0 ? dataCount - 1 : index;
    if (PlotHeight() > 0 && pDC != nullptr)
        DrawTitleValues(pDC);
}

int MinuteSubFigure::CursorMinute() const
{
    if (cursorIndex < 0 || !HasArrays())
        return -1;
    // A minute needs both a value and a slot: with 240 values and 200 slots, cursor 220 gives -1.
    return cursorIndex < std::min(dataCount, barCount) ? cursorIndex : -1;
}

void MinuteSubFigure::DrawTitleValues(CDC* pDC)
{
    if (series != nullptr) {
        CDrawTechKLine::DrawTitleValues(pDC, titleOffset);
        return;
    }
    const int cursor = CursorMinute();
    if (cursor < 0 || pDC == nullptr)
        return;
    const RECT strip = MinuteTitleStrip(*this);
    // Title text is drawn with a transparent background, so the values of another minute must be
    // painted over first.
    if (cursor != lastCursorDrawn)
        FillMinuteRect(pDC, strip, ItemColour(kBackgroundItem, 0));
    DrawMinuteTitleItems(pDC, strip, strip.left, TitleItems(cursor));
    lastCursorDrawn = cursor;
}
