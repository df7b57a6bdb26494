// The figures of the K-line pane: adding, deleting and moving them between groups (also by
// dragging), the drop target of a drag, whole indicator sets and the layout snapshot.
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "chartlib/indicators/FormulaValueText.h"
#include "chartlib/objects/DividerBar.h"
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/PageRecord.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/ChartDragRecord.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/panes/PaneDropCursors.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Wnd.h"

namespace {
// Keeps the pane's figures, groups, dividers and data sets in step while indicators are added,
// dragged, merged and deleted. Groups hold figure ids, not pointers, and the first member of a
// group is its lead, whose bounds also serve as the drop area. DragFigure asks DropTargetAt where
// a figure would land and then calls MoveFigure or DeleteFigure, both of which renew the member
// marks and lay the pane out again. ApplyIndicatorSet and AddMainIndicators are built from the
// same steps, and FillLayoutSnapshot writes the resulting groups into a page record.
constexpr uint32_t kAbsoluteAxis = 0x2000000;
constexpr uint32_t kOverlayPainter = 0x40000;
constexpr uint32_t kNewFigurePainter = 0x20100;
// Height of the strip along a group's edge where a drop inserts the figure instead of joining it
// to the group.
constexpr int kDropZone = 20;
// A new figure takes the main figure's zoom; without one it starts at this level.
constexpr int kNewFigureZoom = 4;
constexpr RECT kNewFigureMargins{70, 0, 1, 0};

// Goes backwards so that a removal does not shift entries still to be looked at; duplicates go
// too. The item itself is not deleted.
template <typename T>
void RemoveFrom(CPtrArray& list, T* item)
{
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
        if (list.GetAt(i) == item)
            list.RemoveAt(i);
}

bool IsDivider(const CZqBase* object)
{
    return dynamic_cast<const CDividerBar*>(object) != nullptr;
}
}  // namespace

// Creates the figure, sets its painter, scale and data set, and then enters it in the pane. It
// does not deliver bars: args.dataSet is only stored, and callers use GiveBars afterwards. The
// figure becomes bottomFigure.
CDrawTechKLine* CCutTechAnalysis::AddFigure(const NewFigure& args)
{
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    const RECT rect = main != nullptr ? static_cast<RECT>(main->bounds) : RECT{};
    // The new figure takes over the main figure's axis bit; when there is no main painter to ask,
    // the bit is set.
    uint32_t absolute = kAbsoluteAxis;
    if (main != nullptr && main->GetPainter() != nullptr)
        absolute = main->GetPainter()->GetFlags() & kAbsoluteAxis;
    auto* figure = new CDrawTechKLine(rect, host, args.name != nullptr ? args.name : "", kNewFigureZoom, main,
                                      args.formula, kNewFigureMargins);
    // Both bits are cleared before the main figure's axis bit is put back. Old flags 0x2040000
    // with the bit off in the main figure give 0x20100.
    if (FigurePainterPort* painter = figure->GetPainter())
        painter->SetFlags(((painter->GetFlags() & ~(kAbsoluteAxis | kOverlayPainter)) | absolute) | kNewFigurePainter);
    if (args.id != 0)
        figure->AssignId(args.id, 2);
    if (args.dataSet != nullptr)
        figure->SetTag(static_cast<uint8_t>(args.dataSet->overlaySlot));
    figure->SetFormulaName(args.name != nullptr ? args.name : "");
    figure->dataSet = args.dataSet;
    figure->SetHost(host);
    figure->SetOwner(this);
    figure->SetTitleText("");
    // VOL is drawn in volume units, other formulas in price units; ApplySeriesToFigure repeats
    // this choice when a series is replaced.
    const bool volume = args.name != nullptr && std::strcmp(args.name, "VOL") == 0;
    figure->priceDivisor = volume ? volumeDivisor : priceUnit;
    figure->priceDecimals = FormulaLineDecimals(args.name, priceDecimals);
    CCutBase::AddFigure(figure);
    if (args.newGroup) {
        auto* group = new CFigureGroup(rect, host, this);
        // The group stores the id, so this must come after AssignId.
        group->memberIds.push_back(figure->id);
        figureGroups.Add(group);
    }
    if (args.withDivider) {
        auto* divider = new CDrawHDivider(RECT{}, this, host);
        divider->SetDragMode(2);
        AddDivider(divider);
    }
    if (args.registerWithHost && host != nullptr)
        host->Register(figure);
    childCount = static_cast<short>(figures.GetSize());
    bottomFigure = figure;
    return figure;
}

// Passes no flags, so the main K-line stays and no question is asked.
void CCutTechAnalysis::DeleteFigure(CDrawTechKLine* figure)
{
    if (figure != nullptr)
        DeleteFigure(figure->id, 0);
}

// Id -1 means none and -2 the first figure with a selected line. Flag 1 asks the user first, flag
// 2 allows the main K-line to go. Returns 2 after a deletion and 0 when nothing was deleted.
int CCutTechAnalysis::DeleteFigure(int32_t figureId, int flags)
{
    hoverFigure = nullptr;
    if (figureId == -1)
        return 0;
    CDrawTechKLine* figure = nullptr;
    if (figureId == -2) {
        for (INT_PTR i = 0; i < children.GetSize() && figure == nullptr; ++i) {
            auto* kline = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
            if (kline != nullptr && kline->selectedLine != nullptr)
                figure = kline;
        }
    } else {
        figure = GetFigure(figureId);
    }
    if (figure == nullptr || (figure->id == kFigureMainKLine && (flags & 2) == 0))
        return 0;
    // Asked before anything is changed, so a refusal leaves groups and lists as they were.
    if ((flags & 1) != 0 &&
        ShowPaneMessage(host != nullptr ? host->GetHostWindow() : NULL, "您真的确定删除？", "提示：",
                        MB_ICONQUESTION | MB_YESNO) != IDYES)
        return 0;
    if (host != nullptr)
        host->Unregister(figure);
    // An emptied group goes at once, because the divider count below is compared with the number
    // of groups left.
    if (CFigureGroup* group = FindGroupOf(figure)) {
        group->RemoveMember(figure->id, false);
        if (group->memberIds.empty()) {
            RemoveFrom(children, group);
            RemoveFrom(figureGroups, group);
            delete group;
        }
    }
    RemoveFrom(children, figure);
    // Stops at 1: entry 0 is never deleted here. The main set outlives its figure and only loses
    // its pointer to it below.
    for (INT_PTR i = dataSets.GetSize() - 1; i >= 1; --i) {
        KLineDataSet* set = dataSets.GetAt(i);
        if (set->figure == figure) {
            dataSets.RemoveAt(i);
            delete set;
        }
    }
    if (mainDataSet != nullptr && mainDataSet->figure == figure)
        mainDataSet->figure = nullptr;
    RemoveFrom(figures, figure);
    // These members may point at the figure; they are cleared before the delete so that none is
    // left dangling.
    for (CDrawTechKLine** kept : {&focusFigure, &hoverFigure, &seriesTarget, &topFigure, &bottomFigure})
        if (*kept == figure)
            *kept = nullptr;
    delete figure;
    focusFigure = nullptr;
    childCount = static_cast<short>(figures.GetSize());
    // One divider lies between two groups: one fewer group needs one fewer divider.
    if (dividers.GetSize() > 0 && dividers.GetSize() >= figureGroups.GetSize()) {
        // From three groups with two dividers down to two groups: 2 >= 2, so one divider goes. If
        // the group survived with other members, 2 >= 3 fails and both stay.
        auto* divider = static_cast<CZqBase*>(dividers.GetAt(0));
        RemoveFrom(children, divider);
        dividers.RemoveAt(0);
        delete divider;
    }
    // The deleted figure may have been its group's lead; the next member then takes that place and
    // must lose its overlaid mark.
    RenewMemberBytes();
    // With no overlaid set and no compared stock left, the figures of the first group get the
    // absolute axis bit back.
    if (dataSets.GetSize() <= 1 && compareStock == nullptr && figureGroups.GetSize() > 0)
        for (CDrawTechKLine* kline : GroupFigures(figureGroups.GetAt(0)))
            if (FigurePainterPort* painter = kline->GetPainter())
                painter->SetFlags(painter->GetFlags() | kAbsoluteAxis);
    Layout(&bounds, host, 0);
    return 2;
}

// The lead of each group gets 0 and the members after it 1. Needed after every change to the
// membership or order of a group.
void CCutTechAnalysis::RenewMemberBytes()
{
    for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g) {
        const std::vector<CDrawTechKLine*> members = GroupFigures(figureGroups.GetAt(g));
        for (size_t i = 0; i < members.size(); ++i)
            members[i]->overlaid = i == 0 ? 0 : 1;
    }
}

// A null figure stands for the main K-line; ApplyIndicatorSet relies on this to find the group it
// must keep.
CFigureGroup* CCutTechAnalysis::FindGroupOf(const CZqBase* figure) const
{
    const int32_t wanted = figure != nullptr ? figure->id : kFigureMainKLine;
    for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g)
        if (figureGroups.GetAt(g)->HasMember(wanted) != 0)
            return figureGroups.GetAt(g);
    return nullptr;
}

// With merge 0 the source joins the target's group. Any other value, despite the name, gives it a
// group of its own or swaps two groups. Targets -100 and -200 mean the first and last group and
// force the second way, as does a divider. A return of 1 does not prove that something moved: it
// also comes back when a group is missing.
int CCutTechAnalysis::MoveFigure(int32_t sourceId, int32_t targetId, int merge)
{
    if (sourceId == targetId || sourceId == -1 || targetId == -1 || figureGroups.GetSize() == 0)
        return 0;
    CDrawTechKLine* source = GetFigure(sourceId);
    if (source == nullptr)
        return 0;
    CZqBase* target = FindChildById(targetId);
    if (targetId == -100 || targetId == -200) {
        CFigureGroup* group = figureGroups.GetAt(targetId == -100 ? 0 : figureGroups.GetSize() - 1);
        target = group->FirstMember();
        merge = 1;
    } else if (target != nullptr && IsDivider(target)) {
        const auto* bar = static_cast<const CDividerBar*>(target);
        CZqBase* above = FindChildById(bar->GetFirstLinkedId(1));
        CZqBase* below = FindChildById(bar->GetFirstLinkedId(0));
        // Takes the figure above the divider unless it shares the source's group, and otherwise
        // the one below, so a figure dropped on the divider under its own group is paired with the
        // next group.
        target = above != nullptr && FindGroupOf(above) != FindGroupOf(source) ? above : below;
        merge = 1;
    }
    if (target == nullptr)
        return 0;
    CFigureGroup* sourceGroup = FindGroupOf(source);
    CFigureGroup* targetGroup = FindGroupOf(target);
    const FigureSeriesPort* series = source->GetSeriesPort();
    const bool kind8 = series != nullptr && series->GetFormulaType() == 8;
    if (merge != 0) {
        if (targetGroup == nullptr || sourceGroup == nullptr)
            return 1;
        // Only a figure that shares its group can be split off. The main K-line, a figure of
        // formula type 8 and a figure alone in its group take the swap below.
        if (sourceGroup->memberIds.size() > 1 && !kind8 && source->id != kFigureMainKLine) {
            sourceGroup->RemoveMember(source->id, false);
            // The target's area is halved, the new group taking the upper part. Bounds from 100 to
            // 301 give 100 to 200 and 200 to 301, so an odd pixel falls to the lower half.
            RECT upper = targetGroup->bounds;
            const int half = (upper.bottom - upper.top) / 2;
            upper.bottom = upper.top + half;
            RECT lower = targetGroup->bounds;
            lower.top = upper.bottom;
            auto* group = new CFigureGroup(upper, host, this);
            group->memberIds.push_back(source->id);
            INT_PTR at = 0;
            // Finds the target's index; inserting there puts the new group directly before it,
            // which matches the upper half it was given.
            while (at < figureGroups.GetSize() && figureGroups.GetAt(at) != targetGroup)
                ++at;
            figureGroups.InsertAt(at, group);
            targetGroup->bounds = lower;
            // The new group needs a divider of its own.
            auto* divider = new CDrawHDivider(RECT{}, this, host);
            divider->SetDragMode(2);
            AddDivider(divider);
        } else if (sourceGroup != targetGroup) {
            // The groups keep their places and bounds and trade their members, so everything that
            // shares the source's group moves along with it.
            std::swap(sourceGroup->memberIds, targetGroup->memberIds);
        }
    } else if (sourceGroup != nullptr && targetGroup != nullptr && sourceGroup != targetGroup) {
        sourceGroup->RemoveMember(source->id, false);
        if (sourceGroup->memberIds.empty()) {
            RemoveFrom(children, sourceGroup);
            RemoveFrom(figureGroups, sourceGroup);
            delete sourceGroup;
            // The group is already deleted, so the freed area is taken from the figure's own
            // bounds.
            targetGroup->bounds.UnionRect(targetGroup->bounds, source->bounds);
        }
        // Added at the end, so the target's lead stays the lead and RenewMemberBytes marks the
        // source as overlaid.
        targetGroup->memberIds.push_back(source->id);
    }
    RenewMemberBytes();
    Layout(&bounds, host, 0);
    return 1;
}

void CCutTechAnalysis::RemoveOverlayFigures()
{
    if (mainDataSet == nullptr || dataSets.GetSize() <= 1)
        return;
    // Ids are gathered first because DeleteFigure changes children during the walk. The figures to
    // go are those without the tag of the main set's slot, the tag AddFigure sets from the data
    // set.
    std::vector<int32_t> ids;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure != nullptr && figure->HasTag(static_cast<int16_t>(mainDataSet->overlaySlot)) == 0)
            ids.push_back(figure->id);
    }
    for (int32_t figureId : ids)
        DeleteFigure(figureId, 0);
}

// Returns the lead's id of the group under the point, -100 or -200 for an insertion at the very
// top or bottom, or -1 for no target. Both out pointers may be null. Only the lead's bounds are
// tested, with right and bottom edges excluded, and a group without a lead is passed over.
int CCutTechAnalysis::DropTargetAt(int x, int y, int32_t sourceId, int* merge, int* cursor) const
{
    int ignoredMerge = 0, ignoredCursor = 0;
    merge = merge != nullptr ? merge : &ignoredMerge;
    cursor = cursor != nullptr ? cursor : &ignoredCursor;
    *merge = 0;
    *cursor = kDropCursorNone;
    const INT_PTR n = figureGroups.GetSize();
    const CZqBase* source = FindChildById(sourceId);
    for (INT_PTR g = 0; g < n; ++g) {
        const CZqBase* lead = figureGroups.GetAt(g)->FirstMember();
        if (lead == nullptr)
            continue;
        const RECT r = lead->bounds;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        // A lone group counts as first only, so -200 needs at least two groups.
        const bool first = g == 0, last = g == n - 1 && n > 1;
        // merge stays 0 for both answers, but MoveFigure sets it itself for -100. In a group
        // starting at 50, y 69 inserts and y 70 joins.
        if (first) {
            *cursor = y < r.top + kDropZone ? kDropCursorInsert : kDropCursorJoin;
            return y < r.top + kDropZone ? -100 : lead->id;
        }
        if (last && y >= r.bottom - kDropZone) {
            *cursor = kDropCursorInsert;
            return -200;
        }
        if (!last && lead->id == sourceId) {
            *cursor = kDropCursorSame;
            return lead->id;
        }
        if (y < r.top + kDropZone) {
            *cursor = kDropCursorInsert;
            *merge = 1;
            // g is at least 1 here because the first group has already returned, so g - 1 is a
            // valid index.
            const CZqBase* above = figureGroups.GetAt(g - 1)->FirstMember();
            if (source != nullptr && source->bounds.top >= r.top && above != nullptr)
                return above->id;
            return lead->id;
        }
        *cursor = kDropCursorJoin;
        return lead->id;
    }
    return -1;
}

// Runs its own message loop until the button is released, Escape is pressed or the capture is
// lost. Returns 1 after a drop has been handled, and 0 for a cancelled drag, a press without
// movement or a pane that is gone.
int CCutTechAnalysis::DragFigure(int32_t figureId, int x, int y)
{
    HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    if (IsVisible() == 0 || window == NULL || GetFigure(figureId) == nullptr)
        return 0;
    // Copied up front: once a message has been dispatched the pane may no longer exist, and its id
    // could not be read from it.
    const int32_t paneId = id;
    ::SetCursor(LoadDropCursor(kDropCursorDrag));
    ::SetCapture(window);
    POINT at{x, y};
    bool moved = false, cancelled = false;
    int target = -1, merge = 0;
    MSG msg;
    while (::GetCapture() == window && ::IsWindow(window)) {
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // GetMessage has taken WM_QUIT off the queue; it is posted again so that the outer
            // loop also ends.
            cancelled = true;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            cancelled = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN) {
            // Under capture the pointer can leave the window to the left or top. The cast to short
            // keeps such positions negative: 0xFFF6 becomes -10, not 65526.
            const POINT point{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            moved = moved || point.x != at.x || point.y != at.y;
            at = point;
            if (msg.message != WM_MOUSEMOVE)
                break;
            CRect area;
            host->GetDrawRect(area);
            int cursor = kDropCursorNone;
            // During the drag the target only selects the cursor; it is worked out again from the
            // final point after the loop.
            target = area.PtInRect(point) ? DropTargetAt(point.x, point.y, figureId, &merge, &cursor) : -1;
            ::SetCursor(LoadDropCursor(target == -1 ? kDropCursorNone : cursor));
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        // A message may have closed the page: the pane is used only while it lives.
        if (!IsLivePane(this, paneId))
            break;
    }
    if (::GetCapture() == window)
        ::ReleaseCapture();
    // The live check stands first, since nothing of the pane may be read if a message has
    // destroyed it.
    if (!IsLivePane(this, paneId) || !::IsWindow(window) || cancelled || !moved)
        return 0;
    CRect area;
    host->GetDrawRect(area);
    if (area.PtInRect(at)) {
        target = DropTargetAt(at.x, at.y, figureId, &merge, nullptr);
        if (target != -1 && target != figureId)
            MoveFigure(figureId, target, merge);
    } else {
        // A drop outside the drawing area removes the figure without a question; with flags 0
        // DeleteFigure refuses the main K-line.
        DeleteFigure(figureId, 0);
    }
    Redraw(host);
    return 1;
}

// Where visible figures overlap, the first in child order wins.
CDrawTechKLine* CCutTechAnalysis::FigureAtPoint(int x, int y) const
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure != nullptr && figure->IsVisible() != 0 && figure->bounds.PtInRect(POINT{x, y}))
            return figure;
    }
    return nullptr;
}

// Prefers an active figure other than the main K-line. Failing that it gives the first visible
// one, which may be the main K-line itself.
CDrawTechKLine* CCutTechAnalysis::FindIndicatorFigure() const
{
    CDrawTechKLine* firstVisible = nullptr;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure == nullptr)
            continue;
        if (figure->IsActive() != 0 && figure->id != kFigureMainKLine)
            return figure;
        if (firstVisible == nullptr && figure->IsVisible() != 0)
            firstVisible = figure;
    }
    return firstVisible;
}

// Clears the bit on the other K-line figures, so at most one stays active. Null leaves none
// active.
void CCutTechAnalysis::SetActiveFigure(CDrawTechKLine* figure)
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* child = static_cast<CZqBase*>(children.GetAt(i));
        if (child == figure)
            child->AddState(kZqStateInteractive);
        else if (dynamic_cast<CDrawTechKLine*>(child) != nullptr)
            child->stateBits = static_cast<uint8_t>(child->stateBits & ~kZqStateInteractive);
    }
}

// Looks only in the first group and only at series of formula type 1, so the same formula in a
// lower group does not count.
int CCutTechAnalysis::IsFormulaShown(LPCSTR formulaName) const
{
    if (figureGroups.GetSize() == 0 || formulaName == nullptr)
        return 0;
    for (CDrawTechKLine* figure : GroupFigures(figureGroups.GetAt(0))) {
        const FigureSeriesPort* series = figure->GetSeriesPort();
        if (series != nullptr && series->GetFormulaType() == 1 && series->GetName() == formulaName)
            return 1;
    }
    return 0;
}

int CCutTechAnalysis::AnySeriesFlag(int mask, int where) const
{
    return SeriesFlagIn(mask, where, false);
}

int CCutTechAnalysis::AnyVisibleSeriesFlag(int mask, int where) const
{
    return SeriesFlagIn(mask, where, true);
}

// where -100 searches the first group and -200 the last; any other value, or a pane without
// groups, searches all K-line children. One common bit is enough: mask 9 matches types 1 and 8.
int CCutTechAnalysis::SeriesFlagIn(int mask, int where, bool visibleOnly) const
{
    std::vector<CDrawTechKLine*> list;
    if ((where == -100 || where == -200) && figureGroups.GetSize() > 0)
        list = GroupFigures(figureGroups.GetAt(where == -100 ? 0 : figureGroups.GetSize() - 1));
    else
        for (INT_PTR i = 0; i < children.GetSize(); ++i)
            if (auto* f = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i))))
                list.push_back(f);
    for (CDrawTechKLine* figure : list)
        if ((!visibleOnly || figure->IsVisible() != 0) && figure->GetSeriesPort() != nullptr &&
            (figure->GetSeriesPort()->GetFormulaType() & mask) != 0)
            return 1;
    return 0;
}

// Hands over the whole set by pointer and count; an empty set is not delivered, so the figure
// keeps what it had.
void CCutTechAnalysis::GiveBars(CDrawTechKLine* figure, const KLineDataSet& set) const
{
    if (figure == nullptr || set.barCount <= 0)
        return;
    BarDelivery delivery;
    delivery.count = set.barCount;
    delivery.bars = set.GetBars();
    figure->SetBarData(delivery, host, 0);
}

// Replaces the groups other than the main K-line's with one group per name. n is used only to
// check that the common formula map has at least that many entries; both checks come before
// anything is removed.
int CCutTechAnalysis::ApplyIndicatorSet(int n, const CStringArray& names)
{
    CExpressionMap* common = GetPublicData()->GetCommonTechMap();
    if (names.GetSize() == 0 || common == nullptr || common->GetOrderCount() < n)
        return 0;
    RemoveOverlayFigures();
    // Copied before deleting, as DeleteFigure removes members and whole groups from the lists
    // walked here.
    std::vector<int32_t> doomed;
    const CFigureGroup* mainGroup = FindGroupOf(nullptr);
    for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g)
        if (figureGroups.GetAt(g) != mainGroup)
            for (int32_t member : figureGroups.GetAt(g)->memberIds)
                doomed.push_back(member);
    for (int32_t member : doomed)
        DeleteFigure(member, 0);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (names.GetAt(i).IsEmpty())
            continue;
        NewFigure args;
        args.name = names.GetAt(i);
        args.dataSet = mainDataSet;
        args.withDivider = true;
        args.newGroup = true;
        CDrawTechKLine* figure = AddFigure(args);
        if (mainDataSet != nullptr)
            GiveBars(figure, *mainDataSet);
    }
    AttachHost(host, 1);
    if (host != nullptr)
        host->Relayout(0, 0, 0, 0, -1);
    Layout(&bounds, host, 0);
    return 1;
}

// Works only while the first group has fewer than two members. Returns how many indicators were
// added.
int CCutTechAnalysis::AddMainIndicators(const CStringArray& names)
{
    if (figureGroups.GetSize() == 0 || figureGroups.GetAt(0)->memberIds.size() >= 2 || topFigure == nullptr)
        return 0;
    int added = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString name = names.GetAt(i);
        bool shown = false;
        // figures is scanned anew for each name, so those added earlier in this loop are compared
        // as well.
        for (INT_PTR f = 0; f < figures.GetSize() && !shown; ++f) {
            auto* kline = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(f)));
            shown = kline != nullptr && kline->GetSeriesPort() != nullptr && kline->GetSeriesPort()->GetName() == name;
        }
        if (name.IsEmpty() || shown)
            continue;
        NewFigure args;
        args.name = name;
        args.dataSet = mainDataSet;
        args.withDivider = true;
        args.newGroup = true;
        CDrawTechKLine* figure = AddFigure(args);
        // AddFigure has put the figure in a group of its own; the move with merge 0 puts it in
        // topFigure's group and deletes the emptied one.
        MoveFigure(figure->id, topFigure->id, 0);
        ++added;
    }
    AttachHost(host, 1);
    return added;
}

// Takes over the series: it goes to the target figure, or is deleted here when no figure can take
// it. The target is the given figure, then seriesTarget, then the one FindIndicatorFigure picks.
// Returns 0 only for a null series.
int CCutTechAnalysis::ApplySeriesToFigure(FigureSeriesPort* series, CZqView* pHost, CDrawTechKLine* figure)
{
    if (series == nullptr)
        return 0;
    series->SetPeriodName(periodName);
    CDrawTechKLine* target = figure != nullptr ? figure : seriesTarget;
    // A bar series keeps the formula the figure showed over its bars.
    if (series->AnswersKLineCommand(-1)) {
        const CDrawTechKLine* from = target != nullptr && target->GetSeriesPort() != nullptr
                                         ? target
                                         : GetFigure(kFigureMainKLine);
        if (from != nullptr && from->GetSeriesPort() != nullptr && from->GetSeriesPort() != series)
            series->CopyFormulaRefFrom(*from->GetSeriesPort());
    }
    // Only now, after the formula was copied: with no figure named, that step must read from the
    // main K-line and not from an indicator.
    if (target == nullptr)
        target = FindIndicatorFigure();
    if (target == nullptr) {
        // No figure to take it: the formula becomes a figure of its own, as if dropped.
        if (CExpression* formula = series->GetFormula()) {
            ChartDragRecord drop;
            drop.kind = kDragFormula;
            drop.source = host != nullptr ? host->GetHostWindow() : NULL;
            drop.object = formula;
            OnDropData(4098, reinterpret_cast<LPARAM>(&drop));
        }
        // Not before OnDropData has returned, because the formula in the drop record was obtained
        // from this series.
        delete series;
        return 1;
    }
    target->ReplaceSeries(series, pHost != nullptr ? pHost : host);
    const bool volume = series->GetName() == "VOL";
    target->priceDivisor = volume ? volumeDivisor : priceUnit;
    target->priceDecimals = FormulaLineDecimals(series->GetName(), priceDecimals);
    // The new title at once: the next paint may be a while away.
    CZqView* view = pHost != nullptr ? pHost : host;
    if (HWND window = view != nullptr ? view->GetHostWindow() : NULL) {
        CClientDC dc(CWnd::FromHandle(window));
        target->DrawTitleValues(&dc, target->titleOffset);
    }
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    // Brings the K-line figures to the main figure's first bar, so that the new series lines up
    // with the others.
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (auto* child = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i))))
            if (main != nullptr)
                child->ScrollTo(pHost != nullptr ? pHost : host, main->firstVisible);
    SetActiveFigure(target);
    if (modeByte == 1)
        ShowSeriesAsMain();
    return 1;
}

// The group block is a packed run: for each group a 4-byte count, then that many FigureEntry
// records. A group of two takes 4 + 2 * sizeof(FigureEntry) bytes.
void CCutTechAnalysis::FillLayoutSnapshot(void* record, int second)
{
    if (record == nullptr || second != 0)
        return;
    auto* layout = static_cast<PageLayoutRecord*>(record);
    layout->paneKind = paneKind;
    layout->periodType = periodType;
    StorePeriodName(layout, periodName);
    layout->zoomLevel = zoomLevel;
    ClearGroupBlock(layout);
    layout->groupCount = static_cast<int32_t>(figureGroups.GetSize());
    uint8_t* block = layout->groupBlock;
    size_t at = 0;
    for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g) {
        const CFigureGroup* group = figureGroups.GetAt(g);
        const int32_t count = static_cast<int32_t>(group->memberIds.size());
        // The whole group is measured before its count is written, so a count is never followed by
        // too few entries.
        if (at + sizeof(count) + static_cast<size_t>(count) * sizeof(FigureEntry) > kGroupBlockSize) {
            layout->groupCount = static_cast<int32_t>(g);  // the block is full: whole groups only
            break;
        }
        // Copied bytewise, since a count or entry may start at an offset that does not suit its
        // alignment.
        std::memcpy(block + at, &count, sizeof(count));
        at += sizeof(count);
        for (int32_t member : group->memberIds) {
            // Starts zeroed. A member without a figure or series is still written as a blank
            // entry, which keeps the count right.
            FigureEntry entry{};
            auto* figure = dynamic_cast<CDrawTechKLine*>(FindChildById(member));
            if (figure != nullptr && figure->GetSeriesPort() != nullptr) {
                const FigureSeriesPort* series = figure->GetSeriesPort();
                entry.formulaType = static_cast<uint8_t>(series->GetFormulaType());
                const CString name = series->GetName();
                // Copies at most kFigureNameSize bytes and no terminator; after a shorter name the
                // zeros of the entry remain.
                std::memcpy(entry.formulaName, name.GetString(),
                            std::min<size_t>(static_cast<size_t>(name.GetLength()), kFigureNameSize));
            }
            std::memcpy(block + at, &entry, sizeof(entry));
            at += sizeof(entry);
        }
    }
}
