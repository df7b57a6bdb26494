/*
 * Divides the pane's rectangle among its figure groups, from top to bottom, and puts a divider bar
 * at each boundary. Layout controls the order: a maximised figure takes everything, otherwise
 * PlaceGroups sets the rectangles and then LinkDividers reads them back from the groups. Heights
 * come from fixed shares or, on request, from the groups' previous heights. PlaceGroups also sets
 * topFigure and bottomFigure, which the mouse handling and the floating boxes depend on.
 */
#include <vector>
#include "chartlib/objects/DividerBar.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/PublicData.h"

namespace {
// Changes the one flag and keeps the painter's others. A null figure or one without a painter is
// left alone, so callers need no check.
void SetTimeAxis(CDrawTechKLine* figure, bool on)
{
    FigurePainterPort* painter = figure != nullptr ? figure->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const uint32_t flags = painter->GetFlags();
    painter->SetFlags(on ? flags | kPainterTimeAxis : flags & ~kPainterTimeAxis);
}

// The fixed shares: 5/8 and 3/8 for two groups; 5H, H + H/4 and the rest of H = h/8 for three;
// 2H, H ... and the rest of H = h/(n + 1) for more.
std::vector<RECT> FixedRects(const RECT& r, int n)
{
    // Needs n of at least 1. Each rectangle starts as a copy of the whole area, so the sides and
    // the bottom of the last group are already right.
    std::vector<RECT> out(static_cast<size_t>(n), r);
    const int h = r.bottom - r.top, t = r.top;
    if (n == 1)
        return out;
    if (n == 2) {
        // A height of 803 from 0 gives 0 to 500 and 500 to 803: the two groups share an edge, and
        // the last one takes the remainder of the division.
        out[0].bottom = t + (h / 8) * 5;
        out[1].top = out[0].bottom;
        return out;
    }
    if (n == 3) {
        // For a height of 800 from 0 the unit is 100, which gives 0 to 500, 501 to 626 and 627 to
        // 800.
        const int unit = h / 8;
        out[0].bottom = t + 5 * unit;
        out[1].top = out[0].bottom + 1;
        out[1].bottom = out[1].top + unit + unit / 4;
        out[2].top = out[1].bottom + 1;
        return out;
    }
    // Four groups in a height of 500 from 0 get 0 to 200, 201 to 301, 302 to 402 and 403 to 500.
    const int unit = h / (n + 1);
    out[0].bottom = t + 2 * unit;
    for (int i = 1; i < n - 1; ++i) {
        out[i].top = out[i - 1].bottom + 1;
        out[i].bottom = out[i].top + unit;
    }
    out[n - 1].top = out[n - 2].bottom + 1;
    return out;
}

// Each group keeps its share of the previous total height.
std::vector<RECT> ProportionalRects(const RECT& r, const std::vector<RECT>& previous, int previousTotal)
{
    const int n = static_cast<int>(previous.size());
    std::vector<RECT> out(previous.size(), r);
    const int h = r.bottom - r.top;
    int top = r.top;
    for (int i = 0; i < n - 1; ++i) {
        const int share = previous[i].bottom - previous[i].top;
        out[i].top = top;
        // Previous heights of 300 and 100 with a total of 400 make the first group 600 high in a
        // new height of 800. The division is done in double because an integer quotient would be
        // 0, and previousTotal must not be 0.
        out[i].bottom = top + static_cast<int>(static_cast<double>(share) / previousTotal * h);
        top = out[i].bottom;
    }
    // The last group keeps the bottom of the area and so absorbs what the truncation above lost.
    out[n - 1].top = n == 2 ? top : top + 1;
    return out;
}
}  // namespace

int CCutTechAnalysis::Layout(const RECT* rect, CZqView* pHost, int keepProportions)
{
    if (rect == nullptr)
        return 0;
    if (pHost != nullptr)
        host = pHost;
    // The maximised figure serves as both top and bottom figure and carries the time axis. The
    // groups keep their old rectangles, which a later proportional layout can still use.
    if (maximised != nullptr) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(maximised);
        topFigure = bottomFigure = figure;
        SetTimeAxis(figure, true);
        CCutBase::Layout(rect, pHost, 0);
        maximised->SetBounds(rect, pHost);
        return 1;
    }
    // All bars are hidden first because LinkDividers shows just those it needs: after going from
    // three groups to two, the second bar stays hidden.
    for (INT_PTR i = 0; i < dividers.GetSize(); ++i)
        static_cast<CZqBase*>(dividers.GetAt(i))->SetVisible(false, host);
    if (figureGroups.GetSize() > 0) {
        // Must come before LinkDividers, which places the bars by the groups' new bottoms, and
        // before the slot below, which uses topFigure. It needs at least one group.
        PlaceGroups(*rect, keepProportions);
        LinkDividers(*rect);
    }
    RECT slot{0, rect->top, rect->right, rect->bottom};
    if ((GetPublicData()->m_displayFlags[0] & kOptionFloatBoxRight) != 0)
        slot.left = rect->left;
    if (topFigure != nullptr && topFigure->GetPainter() != nullptr)
        slot.top += topFigure->GetPainter()->m_margins.top;
    PlaceFloating(0, slot);
    repaintRect = *rect;
    if (host != nullptr)
        Redraw(host);
    return 1;
}

void CCutTechAnalysis::PlaceGroups(const RECT& rect, int keepProportions)
{
    const int n = static_cast<int>(figureGroups.GetSize());
    std::vector<RECT> previous;
    // The old rectangles are copied before MoveTo overwrites them.
    for (int i = 0; i < n; ++i)
        previous.push_back(figureGroups.GetAt(i)->bounds);
    const int previousTotal = previous.back().bottom - previous.front().top;
    bool hasPrevious = previousTotal >= 1;
    // One empty rectangle, such as that of a group not yet placed, rules out proportions, since
    // its share would be zero. The fixed shares are then used for all groups.
    for (const RECT& r : previous)
        hasPrevious = hasPrevious && !::IsRectEmpty(&r);
    const std::vector<RECT> placed = keepProportions != 0 && hasPrevious && n > 1
                                         ? ProportionalRects(rect, previous, previousTotal)
                                         : FixedRects(rect, n);
    for (int i = 0; i < n; ++i) {
        CFigureGroup* group = figureGroups.GetAt(i);
        group->MoveTo(placed[static_cast<size_t>(i)]);
        // The time axis belongs to the lowest group; clearing it elsewhere matters when a group
        // that used to be last has moved up.
        const bool last = i == n - 1;
        const std::vector<CDrawTechKLine*> members = GroupFigures(group);
        for (CDrawTechKLine* figure : members) {
            figure->SetBounds(&placed[static_cast<size_t>(i)], host);
            SetTimeAxis(figure, last);
        }
        if (i == 0)
            topFigure = members.empty() ? nullptr : members.front();
        if (last)
            bottomFigure = members.empty() ? nullptr : members.front();
    }
}

void CCutTechAnalysis::LinkDividers(const RECT& rect)
{
    const int n = static_cast<int>(figureGroups.GetSize());
    // Bar i lies between groups i and i + 1, so n groups need n - 1 bars. With fewer bars, the
    // remaining boundaries get none.
    for (int i = 0; i + 1 < n && i < dividers.GetSize(); ++i) {
        auto* divider = static_cast<CZqBase*>(dividers.GetAt(i));
        const int bottom = figureGroups.GetAt(i)->bounds.bottom;
        // Must precede SetBounds, or the new rectangle would be lost, and drops the links to
        // figures of an earlier arrangement.
        divider->ResetLinks();  // also empties its rectangle
        const RECT place{rect.left, bottom, rect.right, bottom + kDividerHeight};
        divider->SetBounds(&place, host);
        for (CDrawTechKLine* figure : GroupFigures(figureGroups.GetAt(i)))
            divider->AddLinkedA(figure);
        for (CDrawTechKLine* figure : GroupFigures(figureGroups.GetAt(i + 1)))
            divider->AddLinkedB(figure);
        divider->SetVisible(true, host);
    }
}
