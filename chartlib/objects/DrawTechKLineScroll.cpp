// Scrolling and zooming the K-line figure: the scroll notices the pane and the figure group
// send, drags of the plot and of the value scale, and the zoom of a drag.
#include <algorithm>
#include <cmath>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"

namespace {

// Reads the shared style flags anew at each call, so a changed setting takes effect with the next
// notice or drag.
bool Option(uint32_t bit)
{
    return GetPublicData()->TestStyleFlags(static_cast<int32_t>(bit)) != 0;
}

}  // namespace

// The first byte of request picks the action and gives amount its meaning: a pixel distance for 8
// to 11 and 18, unused for 5 to 7, and the new first visible bar otherwise. A null request counts
// as -1 and takes the default branch.
void CDrawTechKLine::OnScrollNotify(CZqView* pHost, int amount, const uint8_t* request)
{
    if (series == nullptr)
        return;
    const int code = request != nullptr ? *request : -1;
    const bool fromBottom = Option(0x40);
    // The visible extremes are copied out before the series is evaluated over all bars, because
    // SetScaleFromRange reads GetMin and GetMax again to relate the full range to the visible one.
    auto rescaleFromVisible = [this](int code2) {
        series->Evaluate(firstVisible, VisibleEnd());
        const double min = series->GetMin();
        const double max = series->GetMax();
        series->Evaluate(0, barCount);
        SetScaleFromRange(min, max, code2);
    };
    switch (code) {
    case 6:
        series->Evaluate(firstVisible, VisibleEnd());
        break;
    case 8:
        // A dragSpan of 0 means that no usable scale is set, so the drag is ignored. Both ends
        // move by the same amount here, which shifts the plot; code 11 moves one end alone and so
        // stretches it.
        if (dragSpan != 0) {
            scaleTop -= static_cast<float>(amount);
            scaleBottom -= static_cast<float>(amount);
            const double at = fromBottom ? GetScaleTop() : GetScaleBottom();
            // The position is cut to a whole pixel before it becomes a value: 12.7 with a
            // valueStep of 0.5 gives 12 * 0.5 = 6.
            dragValue = static_cast<float>(static_cast<int>(at) * valueStep);
        }
        break;
    case 11:
        if (dragSpan != 0) {
            if (fromBottom)
                scaleBottom -= static_cast<float>(amount);
            else
                scaleTop -= static_cast<float>(amount);
        }
        break;
    case 9:
    case 10:
    case 18:
        if (amount != 0) {
            // OnSelection refuses a negative distance at the edge of the data, which is the first
            // bar when 0x20 is set and the last bar otherwise, so the sign has to follow the same
            // flag.
            OnSelection(Option(0x20) ? amount : -amount, 0, 0, 0, code);
            if (code == 18 && painter != nullptr)
                for (CDrawTechKLine* other : painter->GroupFigures())
                    if (other != nullptr && other != this && other->series != nullptr)
                        other->series->Evaluate(firstVisible, VisibleEnd());
        }
        break;
    case 5: {
        // Scales to the extremes the series holds on entry, whereas code 7 evaluates the visible
        // bars first.
        const double min = series->GetMin();
        const double max = series->GetMax();
        series->Evaluate(0, barCount);
        SetScaleFromRange(min, max, 5);
        break;
    }
    case 7:
        rescaleFromVisible(7);
        break;
    default:
        if (painter != nullptr)
            painter->ClearCursorMarks();
        // The inner max keeps the upper bound at 0 when there are no bars, since clamp needs
        // ordered bounds.
        firstVisible = std::clamp(amount, 0, std::max(0, barCount - 1));
        if (code == 17)
            series->Evaluate(firstVisible, VisibleEnd());
        if (overlaid != 0)
            rescaleFromVisible(code);
        break;
    }
    series->PrepareDraw(firstVisible, VisibleEnd());
    // These codes leave the repaint to the caller: OnDrag repaints the pane once after it has
    // notified a whole group.
    if (code < 0 || (code >= 5 && code <= 11))
        return;
    if (pHost != nullptr && outsideDraw == 0) {
        repaintRect = bounds;
        pHost->RedrawObject(this);
    }
}

int CDrawTechKLine::SetScaleFromDrag(int code)
{
    if (series == nullptr)
        return 0;
    return SetScaleFromRange(series->GetMin(), series->GetMax(), code);
}

// Returns 0 with nothing changed, or 1 once the old scale is dropped, even if a flat or non-finite
// range then leaves dragSpan at 0.
int CDrawTechKLine::SetScaleFromRange(double min, double max, int code)
{
    const int height = PlotHeight();
    if (series == nullptr || height == 0 || code == 11)
        return 0;
    dragSpan = 0;
    scaleTop = scaleBottom = dragValue = 0;
    // With min 10, max 20 and a height of 200 the step is 0.05. If the whole series runs from 5 to
    // 30, dragSpan is 25 / 0.05 = 500, scaleTop is 200 and scaleBottom is 400.
    const double step = (max - min) / height;
    if (!std::isfinite(step))
        return 1;
    valueStep = step;
    if (step == 0)
        return 1;
    const double span = (series->GetMax() - series->GetMin()) / step;
    dragSpan = std::isfinite(span) ? static_cast<int>(std::clamp(span, -2.0e9, 2.0e9)) : 0;
    if (dragSpan != 0) {
        scaleTop = static_cast<float>(min / step);
        scaleBottom = static_cast<float>(height + scaleTop);
        dragValue = static_cast<float>((Option(0x40) ? GetScaleTop() : GetScaleBottom()) * step);
    }
    return 1;
}

// The result speaks for the horizontal part: a vertical move may already be applied and painted
// when 0 is returned.
int CDrawTechKLine::OnDrag(int, int x1, int y1, int x2, int y2, FigureSelection* request)
{
    try {
        const int code = request != nullptr ? request->kind : -1;
        std::vector<CDrawTechKLine*> sharing = painter != nullptr ? painter->GroupFigures()
                                                                  : std::vector<CDrawTechKLine*>{};
        if (sharing.empty())
            sharing.push_back(this);
        std::vector<std::vector<CDrawTechKLine*>> groups;
        if (painter != nullptr)
            groups = painter->FigureGroupsOf(this);
        if (groups.empty())
            groups.push_back({this});
        auto repaintPane = [this]() {
            if (host != nullptr)
                host->RedrawObject(nullptr);
        };
        if (code == 5 || code == 6) {
            const uint8_t c = static_cast<uint8_t>(code);
            const int first = firstVisible;
            for (CDrawTechKLine* f : sharing)
                f->OnScrollNotify(host, first, &c);
            repaintPane();
            return 1;
        }
        if (code == 7) {
            const uint8_t c = 7;
            const int first = firstVisible;
            for (CDrawTechKLine* f : groups.front())
                if (f != nullptr)
                    f->OnScrollNotify(host, first, &c);
            repaintPane();
            return 1;
        }
        // Dragging from y 100 to 130 sends -30, which raises the scale positions by 30. There is
        // no return here, so a diagonal drag goes on to its horizontal part.
        if (code != 17 && code != 18 && y1 != y2) {
            const uint8_t c = code == 9 ? 11 : 8;
            for (const auto& group : groups)
                for (CDrawTechKLine* f : group)
                    if (f != nullptr)
                        f->OnScrollNotify(host, y1 - y2, &c);
            repaintPane();
        }
        if (barSlots.empty())
            return 0;
        if (code == 9 || code == 10 || code == 18) {
            const uint8_t c = static_cast<uint8_t>(code);
            OnScrollNotify(host, x1 - x2, &c);
            return 1;
        }
        int xa = x1, xb = x2;
        const int sa = FindSlotAtX(barSlots.data(), unitWidth, &xa);
        const int sb = FindSlotAtX(barSlots.data(), unitWidth, &xb);
        if (sa == sb)
            return 0;
        // Keeps the grabbed bar under the pointer: from slot 10 to slot 4 with firstVisible 50
        // gives 56. A target out of range is refused, not clamped, so the view stays where it was.
        const int first = firstVisible + sa - sb;
        const int last = std::min(barCount, firstVisible + visibleCount) - 3;
        if (first < 1 || first > last)
            return 0;
        const uint8_t c = request != nullptr ? request->kind : 0;
        for (CDrawTechKLine* f : sharing)
            f->OnScrollNotify(host, first, request != nullptr ? &c : nullptr);
        repaintPane();
        return 1;
    } catch (...) {
        return 0;
    }
}

int CDrawTechKLine::DragZoom(const FigureSelection* request)
{
    if (request == nullptr)
        return 0;
    const int shown = VisibleEnd() - firstVisible;
    if (shown <= 0)
        return 0;
    // The drag distance is shared out among the bars shown: 25 pixels over 50 bars widen a unit of
    // 10 to 10.5.
    const float unit = unitWidth + request->value / static_cast<float>(shown);
    const float limit = IsInAnalysisMode() ? 180.0f : 80.0f;
    // Written as a negated comparison so that a NaN is refused too.
    if (!(unit > 0) || unit > limit || unit == unitWidth)
        return 0;
    float body = unit - 1;
    // A unit of 10 gives 9 - 2.25 = 6.75, cut to 6; bodies up to 3 keep their full width.
    if (body > 3)
        body = static_cast<float>(static_cast<int>(body - body / 4));
    body = std::min(body, unit - 1);
    // The last check before any field is written, so a refused zoom leaves the figure as it was.
    if (static_cast<int>((PlotWidth() - 2) / unit) <= 0)
        return 0;
    unitWidth = unit;
    bodyWidth = body;
    cursorIndex = static_cast<int>(request->index);
    Layout();
    // Lays the slots out from the right edge: 500, 490, 480 for a unit of 10. The index
    // OnSelection sends is one past the last visible bar, so 120 with 40 bars visible starts at 80
    // and keeps bar 119 rightmost.
    if (Option(0x20) && visibleCount > 0 && !barSlots.empty()) {
        float x = static_cast<float>(plotRect.right);
        for (int i = visibleCount - 1; i >= 0; --i, x -= unit)
            barSlots[static_cast<size_t>(i)].x = x;
        firstVisible = std::clamp(cursorIndex - visibleCount, 0, std::max(0, barCount - 1));
    }
    if (painter != nullptr) {
        painter->SetScale(scaleMin, scaleMax, valueStep, -1, -1, -1, -1);
        painter->SetGrid(plotRect, columnCount, rowCount, firstVisible);
    }
    return 1;
}
