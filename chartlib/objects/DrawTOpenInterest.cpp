/*
 * Copies the minutes handed to it into one slot per bar and draws them as a line on a whole-number
 * scale that follows the values. SetData fills the copy and then widens the scale from it;
 * DrawContent and TitleItems read the copy, not the source array. The slots have to be sized, by
 * the constructor or SetBarCount, before data arrives, as values past them are dropped.
 */
#include "chartlib/objects/DrawTOpenInterest.h"
#include <algorithm>
#include <cmath>
#include "platform/classlib/DC.h"

namespace {

constexpr int16_t kAxisItem = 25;
constexpr int16_t kTitleItem = 27;
constexpr int16_t kLineItem = 35;

}  // namespace

CDrawTOpenInterest::CDrawTOpenInterest(const RECT& rect, CZqView* pHost)
    : MinuteSubFigure(rect, pHost, 20, kAxisItem, "[总持指标]")
{
    interestValues.assign(static_cast<size_t>(std::max(0, barCount)), 0);
}

void CDrawTOpenInterest::SetBarCount(int count)
{
    // A new size zeroes the copy, so the minutes must be handed in again; an unchanged count keeps
    // them.
    if (count > 0 && static_cast<size_t>(count) != interestValues.size())
        interestValues.assign(static_cast<size_t>(count), 0);
    else if (count <= 0)
        interestValues.clear();
    MinuteSubFigure::SetBarCount(count);
}

void CDrawTOpenInterest::SetData(const MinuteDataDescriptor& data, CZqView* pHost)
{
    dataCount = data.Count();
    if (dataCount == 0) {
        scaleMax = scaleMin = valueStep = 0;
        std::fill(interestValues.begin(), interestValues.end(), 0);
        return;
    }
    const int32_t* values = data.Array(0);
    // The copy holds one value per bar slot; minutes past the slots are not kept.
    const int kept = std::min<int>(dataCount, static_cast<int>(interestValues.size()));
    if (values != nullptr)
        std::copy(values, values + kept, interestValues.begin());
    const int first = std::min(data.First(), kept);
    const double oldMax = scaleMax;
    // A series sent again from minute 0 starts the scale anew at its first valid value; a later
    // first minute builds on the extremes already held.
    if (first == 0 && kept > 0 && interestValues[0] != kMinuteInvalid)
        scaleMax = scaleMin = interestValues[0];
    Widen(interestValues.data(), first, kept);
    const bool changed = scaleMax != oldMax;
    if (changed) {
        scaleMax = std::trunc(scaleMax);
        StepRule(scaleMax, &valueStep);
    }
    Repaint(changed, pHost);
}

void CDrawTOpenInterest::ScaleFormat(int* divisor, int* decimals) const
{
    *divisor = 1;
    *decimals = 0;
}

void CDrawTOpenInterest::Draw(CDC* pDC, const CRect& clip)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == NULL)
        return;
    MinuteSubFigure::Draw(pDC, clip);
}

bool CDrawTOpenInterest::DrawContent(CDC* pDC, int n)
{
    // Slots left from the first visible bar, summed in 64 bits against overflow: 240 slots with
    // bar 200 first leave 40, so n 30 plus pageOffset 20 draws 40, not 50.
    const int64_t room = std::min<int64_t>(barCount, static_cast<int64_t>(interestValues.size())) - firstVisible;
    const int count = static_cast<int>(std::clamp<int64_t>(int64_t{n} + pageOffset, 0, std::max<int64_t>(0, room)));
    ScalePlot(pDC).ValueLine(interestValues.data(), firstVisible, count, ItemColour(kLineItem));
    return true;
}

std::vector<MinuteTitleItem> CDrawTOpenInterest::TitleItems(int cursor) const
{
    CString value;
    value.Format("总持:%d", interestValues[static_cast<size_t>(cursor)]);
    return {{"总持指标", ItemColour(kTitleItem)}, {value, ItemColour(kLineItem)}};
}
