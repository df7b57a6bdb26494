// The zoom step shared by the index minute panes: from level -1 the first step gives 0, levels
// run 0 to 7; true when the level changed (the caller then zooms its figures).
#pragma once
#include <algorithm>

inline bool StepIndexZoomLevel(int* zoomLevel, int step)
{
    constexpr int kLargestZoom = 7;
    int level = *zoomLevel == -1 ? 0 : *zoomLevel + step;
    if (level > kLargestZoom)
        return false;
    level = std::max(level, 0);
    if (level == *zoomLevel)
        return false;
    *zoomLevel = level;
    return true;
}
