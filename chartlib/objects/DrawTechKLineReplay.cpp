// History replay: the K-line figure hides its newest bars and reveals them step by step.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/BarRecord.h"

namespace {

constexpr uint8_t kScrollTo = 17;

// Turns the word saved by WordOf back into the float. The bits are copied, not the number
// converted, so a unit such as 8.5 keeps its fraction.
float UnitOf(uint32_t word)
{
    float unit = 0;
    std::memcpy(&unit, &word, 4);
    return unit;
}

uint32_t WordOf(float unit)
{
    uint32_t word = 0;
    std::memcpy(&word, &unit, 4);
    return word;
}

}  // namespace

// Starts with no bar revealed and the view at bar 0. ReplayStep then raises replayFirst, and
// DrawReplay draws up to that point.
void CDrawTechKLine::BeginReplay()
{
    // Set before the layout, which then leaves the cursor out of its scrolling.
    inReplay = 1;
    replayFirst = replayWord2 = replayWord4 = 0;
    // The end of the view is the replay's limit and must be read before the scroll and the layout
    // change it.
    replayLast = VisibleEnd();
    OnScrollNotify(host, 0, &kScrollTo);
    // Saves the figure's own unit before it is replaced below; EndReplay reads it back.
    reserved = WordOf(unitWidth);
    minuteZoomIndex = 6;
    if (IsMinuteMode()) {
        unitWidth = bodyWidth = 0;
        visibleCount = -1;
    } else {
        const bool wide = IsInAnalysisMode();
        unitWidth = (wide ? kZoomUnitsWide : kZoomUnitsNormal)[6];
        bodyWidth = BodyForUnit(unitWidth, wide, bodyWidth);
    }
    Layout();
    if (series != nullptr) {
        series->Resize(barCount + series->GetExtraRightBars());
        // The new size leaves the lines without values: the revealed bars need theirs.
        series->Recalculate(0, barCount);
    }
    if (host != nullptr)
        host->RedrawObject(this);
}

// Restores the unit, lays the figure out and returns the view to where the replay began. The order
// matters, as each scroll uses the visible count of that moment.
void CDrawTechKLine::EndReplay()
{
    OnScrollNotify(host, replayLast - visibleCount, &kScrollTo);
    if (IsMinuteMode()) {
        unitWidth = bodyWidth = 0;
        visibleCount = -1;
    } else {
        const float unit = UnitOf(reserved);
        // A saved word that is no usable width is ignored and the current unit stays.
        if (std::isfinite(unit) && unit > 0) {
            unitWidth = unit;
            bodyWidth = BodyForUnit(unit, IsInAnalysisMode(), bodyWidth);
        }
    }
    // inReplay is still set here, so the cursor cannot move the bars during this layout.
    Layout();
    if (series != nullptr)
        series->Resize(barCount + series->GetExtraRightBars());
    // Kept aside because the field is cleared before the last scroll needs it.
    const int last = replayLast;
    inReplay = 0;
    replayFirst = replayLast = replayWord2 = 0;
    if (series == nullptr) {
        if (host != nullptr)
            host->RedrawObject(this);
        return;
    }
    // The resize emptied the lines, and the scroll above counted the replay's narrower bars:
    // the lines are computed again and the figure ends where the replay began, at its own width.
    series->Recalculate(0, barCount);
    // With the replay ending at 500 and 100 bars visible again, the view starts at 400. The 60
    // visible during the replay would have given 440.
    OnScrollNotify(host, last - visibleCount, &kScrollTo);
}

// Reveals count more bars, or hides some when count is negative. At the limits nothing changes and
// nothing is redrawn.
void CDrawTechKLine::ReplayStep(int count)
{
    const int64_t wanted = static_cast<int64_t>(replayFirst) + count;
    // From 298 of 300, a step of 5 stops at 300. The sum is made in 64 bits, so a huge step cannot
    // wrap.
    const int next = static_cast<int>(std::clamp<int64_t>(wanted, 0, std::max(0, replayLast - replayWord2)));
    if (next == replayFirst)
        return;
    replayFirst = next;
    const int end = replayWord2 + replayFirst;
    if (end < replayWord4) {
        // Stepping back past the left edge moves that edge to the end of the revealed bars.
        replayWord4 = end;
        OnScrollNotify(host, replayWord4, &kScrollTo);
    } else if (replayWord2 - replayWord4 + replayFirst > visibleCount) {
        // More bars are revealed than fit, so the newest goes to the right edge: an end of 105
        // with 100 visible starts at 5.
        replayWord4 = end - visibleCount;
        OnScrollNotify(host, replayWord4, &kScrollTo);
    } else if (series != nullptr && series->IsBarSeries()) {
        // The view has not moved, so the range is evaluated here, and only over revealed bars.
        series->Evaluate(replayWord4, end);
        series->PrepareDraw(replayWord4, end);
    }
    if (host != nullptr)
        host->RedrawObject(this);
}

bool CDrawTechKLine::GetReplayBarDate(int index, ChartDate* date) const
{
    if (date == nullptr || TestStyle(0x40000) != 0 || bars == nullptr || barCount <= 0 || series == nullptr ||
        !series->IsBarSeries())
        return false;
    // The index counts from replayWord2, as does the result of FindNearestByDate.
    const int64_t at = static_cast<int64_t>(replayWord2) + index;
    if (index < 0 || at >= barCount)
        return false;
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    *date = DecodeChartDate(pane != nullptr ? pane->GetPeriodType() : 6, static_cast<uint32_t>(bars[at].date));
    // The date has been written even when it is empty and the result is false.
    return !date->empty;
}

// Checks each bar of the replay and returns the closest one, or -1. The style must match exactly;
// an additional style bit is refused.
int CDrawTechKLine::FindNearestByDate(int date) const
{
    if ((figureStyle != kFigureKLine && figureStyle != kFigureMinute) || bars == nullptr || barCount <= 0 ||
        TestStyle(0x40000) != 0 || series == nullptr || !series->IsBarSeries() || replayWord2 >= replayLast)
        return -1;
    const int end = std::min(replayLast, barCount);
    int best = -1;
    int64_t bestDistance = INT64_MAX;
    for (int i = std::max(0, replayWord2); i < end; ++i) {
        int64_t value = static_cast<uint32_t>(bars[i].date);
        // Minute bars are compared as month, day, hour and minute in one number, so date must have
        // that form: 15 March, 9:31 is 3150931.
        if (figureStyle == kFigureMinute) {
            const ChartDate d = DecodeChartDate(1, static_cast<uint32_t>(bars[i].date));
            value = static_cast<int64_t>(d.month) * 1000000 + d.day * 10000 + d.hour * 100 + d.minute;
        }
        // This is a distance between numbers, not days: 20240131 and 20240201 are 70 apart. On a
        // tie the earlier bar stays.
        const int64_t distance = std::llabs(value - date);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best < 0 ? -1 : best - replayWord2;
}

void CDrawTechKLine::DrawReplay(CDC* pDC, UINT)
{
    if (painter == nullptr || inReplay == 0) {
        Draw(pDC, CRect(bounds));
        return;
    }
    painter->SetSecondScale(0, 0, 1, 0);
    OpenScalePass(pDC);
    // An overlaid figure leaves out the grid, frame and axis texts.
    if (overlaid == 0) {
        painter->DrawGrid(pDC);
        painter->DrawFrame(pDC);
        painter->DrawAxisTexts(pDC, GetStyle());
    }
    painter->DrawOverlayPass(pDC);
    painter->EndPaint(pDC);
    const int end = std::min(replayWord2 + replayFirst, barCount);
    // Draw takes a start and a number of bars, while Evaluate takes a start and an end. Nothing is
    // drawn when no revealed bar lies in the view.
    if (series != nullptr && series->HasSomethingToDraw() && !series->IsHidden() && end > replayWord4)
        series->Draw(pDC, replayWord4, end - replayWord4);
    // These come after the bars, so what they paint lies on top.
    CZqMinuteFigure::Draw(pDC, CRect(bounds));
    DrawLines(pDC, CRect(bounds));
}
