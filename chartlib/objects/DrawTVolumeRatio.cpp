/*
 * Feeds and draws a minute line whose integers are hundredths. SetData borrows the array, widens
 * the scale from it and repaints, and the overrides then supply the axis format, the line and the
 * title from that same array.
 */
#include "chartlib/objects/DrawTVolumeRatio.h"

namespace {

constexpr int16_t kAxisItem = 26;
constexpr int16_t kTitleItem = 27;
constexpr int16_t kLineItem = 35;

}  // namespace

CDrawTVolumeRatio::CDrawTVolumeRatio(const RECT& rect, CZqView* pHost)
    : MinuteSubFigure(rect, pHost, 17, kAxisItem, "[量比指标]")
{
}

void CDrawTVolumeRatio::SetData(const MinuteDataDescriptor& data, CZqView* pHost)
{
    dataCount = data.Count();
    if (dataCount == 0) {
        // Dropping the pointer makes HasArrays answer false, so the earlier array is no longer
        // offered for drawing.
        ratioValues = nullptr;
        ResetScale();
        return;
    }
    cursorIndex = dataCount - 1;
    ratioValues = data.Array(0);
    const double oldMax = scaleMax, oldMin = scaleMin;
    Widen(ratioValues, data.First(), dataCount);
    const bool changed = scaleMax != oldMax || scaleMin != oldMin;
    if (changed)
        RenewScale();
    Repaint(changed, pHost);
}

void CDrawTVolumeRatio::ScaleFormat(int* divisor, int* decimals) const
{
    *divisor = 100;
    *decimals = priceDecimals;
}

bool CDrawTVolumeRatio::DrawContent(CDC* pDC, int n)
{
    ScalePlot(pDC).ValueLine(ratioValues, firstVisible, n, ItemColour(kLineItem));
    return true;
}

std::vector<MinuteTitleItem> CDrawTVolumeRatio::TitleItems(int cursor) const
{
    // cursor must be a valid index into the array; a stored 135 is shown as 1.35.
    return {{"量比指标   ", ItemColour(kTitleItem)},
            {CString(" 量比：") + MinuteValueText(ratioValues[cursor] * 0.01, 2), ItemColour(kLineItem)}};
}
