// The pane's zoom level: one unit width for every figure, so that the bars of all groups and
// the lines drawn over them stay under one another.
#include <algorithm>
#include <cstdlib>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutTechAnalysis.h"

namespace {
constexpr int kDefaultZoomLevel = 9;
}  // namespace

// Moves the level by step and returns the largest absolute SetZoom result among the child figures,
// or 0 when nothing is applied.
int CCutTechAnalysis::ApplyZoom(int step, CZqView* pHost, int force)
{
    CZqView* view = pHost != nullptr ? pHost : host;
    CDrawTechKLine* main = GetMainFigure();
    const bool wide = main != nullptr && main->IsInAnalysisMode();
    const float* units = wide ? kZoomUnitsWide : kZoomUnitsNormal;
    int level = 0;
    for (;;) {
        if (zoomStack.GetSize() > 0) {
            PopZoomItem();
            const auto* first = children.GetSize() > 0 ? dynamic_cast<CDrawTechKLine*>(
                                                             static_cast<CZqBase*>(children.GetAt(0)))
                                                       : main;
            const float current = first != nullptr ? first->unitWidth : 0;
            int next = 0;
            // Finds the first level wider than the current unit, capped at the last. A width equal
            // to units[3] gives level 4, so step -1 then lands on 3.
            while (next < kZoomLevels - 1 && units[next] <= current)
                ++next;
            zoomLevel = next;
        }
        if (zoomLevel == -1) {
            level = kDefaultZoomLevel;
            break;
        }
        level = zoomLevel + step;
        if (level >= kZoomLevels)
            return 0;
        if (level >= 0)
            break;
        // Stepping below level 0 applies level 0 again: with the zoom stack empty, the next pass
        // computes -2 + 2 = 0, and force carries it past the equality test.
        if (level == -1 && !wide) {
            zoomLevel = -2;
            step = 2;
            force = 1;
            continue;
        }
        return 0;
    }
    if (force == 0 && level == zoomLevel)
        return 0;
    // Asked before any figure changes, so a refusal leaves all figures at their old width.
    if (main != nullptr && main->CheckZoomFits(level) == 0)
        return 0;
    zoomLevel = level;
    int result = 0;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i))))
            result = std::max(result, std::abs(figure->SetZoom(level, view, nullptr, -1)));
    return result;
}
