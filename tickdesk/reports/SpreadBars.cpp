#include "tickdesk/reports/SpreadBars.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr int kInset = 3;
constexpr int kNarrowest = 7;
}  // namespace

bool SpreadBarRect(const RECT& cell, double value, double low, double high, bool inner, RECT* bar)
{
    const int width = cell.right - cell.left;
    if (width < kNarrowest || !(high > low) || value > high || !std::isfinite(value))
        return false;
    const double r = std::clamp((value - low) / (high - low), 0.0, 1.0);
    bar->top = cell.top + kInset;
    bar->bottom = cell.bottom - kInset;
    if (inner) {
        bar->left = cell.left + kInset;
        bar->right = bar->left + std::max(1, static_cast<int>(std::lround(0.7 * width * r)));
    } else {
        bar->right = cell.right - kInset;
        bar->left = bar->right - std::max(1, static_cast<int>(std::lround((0.7 * width - 6) * r)));
    }
    return bar->bottom > bar->top;
}

int SpreadBarColumnWidth(int sectionWidth, int used) { return std::max(0, (sectionWidth - used - 2) / 2); }
