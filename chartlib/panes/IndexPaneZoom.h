// The zoom step shared by the index minute panes: from level -1 the first step gives 0, levels
// run 0 to 7; true when the level changed and the figures took it.
#pragma once
#include <algorithm>
#include <initializer_list>
#include "chartlib/objects/DrawTechKLine.h"

inline bool ZoomIndexFigures(int* zoomLevel, int step, std::initializer_list<CDrawTechKLine*> figures)
{
    constexpr int kLargestZoom = 7;
    int level = *zoomLevel == -1 ? 0 : *zoomLevel + step;
    if (level > kLargestZoom)
        return false;
    level = std::max(level, 0);
    if (level == *zoomLevel)
        return false;
    *zoomLevel = level;
    for (CDrawTechKLine* figure : figures)
        if (figure != nullptr)
            figure->SetZoom(level, nullptr, nullptr, figure->visibleCount);
    return true;
}
