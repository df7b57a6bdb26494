// What the page offers the K-line pane for the moving cost distribution: the cost window of
// the page's data object and the pane host's own floating window, each with its cost figure.
// The page layer sets it; unset, the pane computes nothing and shows no window.
#pragma once
#include "chartlib/settings/PublicData.h"

class CDrawTechKLine;
class CZqView;

class KLineCostWindows {
public:
    virtual ~KLineCostWindows() = default;
    // The host's window query: non-zero picks the page data object's window.
    virtual int UsesPageWindow(CZqView* host) = 0;
    virtual void Show(CZqView* host, bool pageWindow) = 0;
    // The host's floating-window entry with 0.
    virtual void Hide(CZqView* host) = 0;
    // The chosen window's cost figure (the host's: the figure of command 40008), or null.
    virtual CDrawTechKLine* CostFigure(CZqView* host, bool pageWindow) = 0;
};

void SetKLineCostWindows(KLineCostWindows* windows);
KLineCostWindows* GetKLineCostWindows();

// The display-style option that shows the moving cost distribution with daily bars, following
// the cursor: the same bit of the same word the K-line figure reads when it paints.
inline bool CostDistributionFollowsCursor()
{
    constexpr int32_t kStyleCostDistribution = 0x400000;
    return GetPublicData()->TestStyleFlags(kStyleCostDistribution) != 0;
}
