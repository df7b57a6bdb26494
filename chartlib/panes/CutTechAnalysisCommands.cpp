// The menu commands of the K-line pane and what is dropped on it: formulas, indicator lists
// and securities.
#include <windows.h>
#include <cstring>
#include <vector>
#include "chartlib/objects/DividerBar.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/ChartDragRecord.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"

namespace {
constexpr uint32_t kAbsoluteAxis = 0x2000000;
constexpr uint16_t kInvertedAxis = 0x0008;
constexpr uint32_t kValueAxisRight = 0x100000;
constexpr int kFirstCommonIndicator = 29036;
constexpr int kLastCommonIndicator = 29066;

// Pairs a menu command with the series kind handed to SetMainSeriesKind.
struct SeriesCommand {
    UINT id;
    const char* kind;
};
const SeriesCommand kSeriesCommands[] = {
    {28724, "KLINE"}, {28725, "CLOSE"}, {28726, "BAR"}, {28727, "TWR"}, {28728, "CNDEQV"}, {28731, "XO"},
};

// Does nothing for a null figure or one without a painter, so callers can pass whole groups.
void SetScaleType(CDrawTechKLine* figure, int type)
{
    if (figure != nullptr && figure->GetPainter() != nullptr)
        figure->GetPainter()->m_scaleType = type;
}

void SetAbsolute(CDrawTechKLine* figure, bool on)
{
    FigurePainterPort* painter = figure != nullptr ? figure->GetPainter() : nullptr;
    // Only the one bit changes; the painter's other flags are kept.
    if (painter != nullptr)
        painter->SetFlags(on ? painter->GetFlags() | kAbsoluteAxis : painter->GetFlags() & ~kAbsoluteAxis);
}

// The text of a formula's name up to its first blank.
CString ShortName(const CExpression* formula)
{
    // A null formula gives an empty name. "MACD 12" gives "MACD", and a name without a blank is
    // returned whole.
    CString name = formula != nullptr ? formula->GetName() : CString();
    const int blank = name.Find(' ');
    return blank >= 0 ? name.Left(blank) : name;
}
}  // namespace

// Series kinds are tried first, then the pane's own commands, then the common indicators, and what
// is left goes to the figures. A result of 0 does not mean that nothing happened: the axis and
// scale commands end in scaleDone, which returns 0.
int CCutTechAnalysis::OnCommand(UINT commandId, LPARAM param)
{
    for (const SeriesCommand& command : kSeriesCommands)
        if (command.id == commandId) {
            SetMainSeriesKind(command.kind, host);
            return 1;
        }
    // The children also hold objects that are not figures, so the cast filters them. The pointers
    // are only good until a figure is deleted.
    std::vector<CDrawTechKLine*> all;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (auto* f = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i))))
            all.push_back(f);
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    // The axis commands act on the band under the last recorded mouse position, not on the hovered
    // figure. Outside any group, groupOf turns the null into an empty list and the loops do
    // nothing.
    const POINT mouse = lastMouse[0];
    CFigureGroup* mouseGroup = FindGroupOf(FigureAtPoint(mouse.x, mouse.y));
    auto groupOf = [this](CFigureGroup* group) {
        return group != nullptr ? GroupFigures(group) : std::vector<CDrawTechKLine*>{};
    };
    auto scaleDone = [this] {
        Layout(&bounds, host, 0);
        return 0;
    };
    switch (commandId) {
    case 28716:
        return host != nullptr ? host->ChartCommand(28716, reinterpret_cast<LPARAM>(this)) : 0;
    case 28722:
        // Without a hovered figure, -2 is passed in place of a figure id.
        return DeleteFigure(hoverFigure != nullptr ? hoverFigure->id : -2, 0);
    case 28729:
        return host != nullptr ? host->ChartCommand(28729, reinterpret_cast<LPARAM>(this)) : 0;
    case 28730:
        // The main-series menu's "删除" hides the bars, and shows them again the next time.
        if (main == nullptr || main->GetSeriesPort() == nullptr)
            return 0;
        main->GetSeriesPort()->SetHidden(!main->GetSeriesPort()->IsHidden());
        if (host != nullptr)
            host->RedrawObject(main);
        return 1;
    case 28735:
        // The hovered figure gets the first chance; the pane is laid out again only if it
        // declines.
        if (hoverFigure != nullptr && hoverFigure->OnCommand(commandId, param) != 0)
            return 1;
        Layout(&bounds, host, 0);
        return 0;
    case 28732:
    case 28733:
        // The main band goes back to scale type 0 in both cases. The band under the mouse then
        // gets the absolute flag for 28732 and loses it for 28733.
        for (CDrawTechKLine* f : groupOf(FindGroupOf(main)))
            SetScaleType(f, 0);
        for (CDrawTechKLine* f : groupOf(mouseGroup))
            SetAbsolute(f, commandId == 28732);
        return scaleDone();
    case 28744:
    case 28745:
    case 28746:
    case 28747: {
        // For example, 28746 gives type 5. DropFormula copies these same four types to a new
        // figure.
        const int type = commandId == 28744 ? 4 : commandId == 28745 ? 8 : commandId == 28746 ? 5 : 7;
        for (CDrawTechKLine* f : groupOf(FindGroupOf(main))) {
            SetAbsolute(f, true);
            SetScaleType(f, type);
        }
        return scaleDone();
    }
    case 28734:
        // The flag is turned over before the data sets are converted. Each set is then delivered
        // again, only to the figures tagged with its overlay slot, so an overlaid security does
        // not receive the main one's bars.
        reciprocal = reciprocal != 0 ? 0 : 1;
        for (INT_PTR i = 0; i < dataSets.GetSize(); ++i) {
            KLineDataSet* set = dataSets.GetAt(i);
            SetReciprocalPrices(set, priceUnit);
            BarDelivery delivery;
            delivery.count = set->barCount;
            delivery.bars = set->GetBars();
            for (CDrawTechKLine* f : all)
                if (f->HasTag(static_cast<int16_t>(set->overlaySlot)) != 0)
                    f->SetBarData(delivery, host, 0);
        }
        Redraw(host);
        return scaleDone();
    case 28736:
        // Exclusive or makes the command its own undo. Each figure is flipped separately, so
        // figures that differed before still differ afterwards.
        for (CDrawTechKLine* f : groupOf(mouseGroup))
            f->figureStyle = static_cast<uint16_t>(f->figureStyle ^ kInvertedAxis);
        return scaleDone();
    case 28737:
    case 28738: {
        // This flag lives in the public data, not in the pane, so the choice reaches beyond this
        // object, though only this pane is laid out here.
        uint32_t& flags = GetPublicData()->m_displayFlags[0];
        if (commandId == 28737)
            flags &= ~kValueAxisRight;
        else
            flags |= kValueAxisRight;
        return scaleDone();
    }
    case 28742:
    case 28743: {
        // The step is a quarter of the main figure's visible bars. With 80 bars visible from 200,
        // the step is 20: 28742 asks for 180 and 28743 for 200 + 80 + 20 = 300. No limit is
        // applied here before SetCursor.
        const int quarter = main != nullptr ? main->visibleCount / 4 : 0;
        for (CDrawTechKLine* f : all) {
            const int to = commandId == 28742 ? f->firstVisible - quarter : f->firstVisible + f->visibleCount + quarter;
            f->SetCursor(to, host, nullptr);
        }
        return 1;
    }
    case 28748:
    case 28749:
        // The command id itself is stored as the merge mode, and every data set is processed again
        // under it.
        barMergeMode = static_cast<int>(commandId);
        for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
            ProcessDataSet(dataSets.GetAt(i), host, 1, nullptr, nullptr);
        return 1;
    case 28750: {
        // Ids are gathered before anything is deleted, because the pointers in the figure list may
        // not outlive DeleteFigure. The mask picks formula types with bit 4 or bit 8 set.
        std::vector<int32_t> doomed;
        for (CDrawTechKLine* f : all)
            if (f->GetSeriesPort() != nullptr && (f->GetSeriesPort()->GetFormulaType() & 0x0C) != 0)
                doomed.push_back(f->id);
        for (int32_t figureId : doomed)
            DeleteFigure(figureId, 0);
        DeleteFigure(-2, 0);
        return 1;
    }
    case 28751: {
        std::vector<CDrawTechKLine*> marked;
        // One visible figure is enough to hide them all; they are shown only when all are hidden.
        // With one of two visible, the first use hides both and the next shows both.
        bool anyVisible = false;
        for (CDrawTechKLine* f : groupOf(figureGroups.GetSize() > 0 ? figureGroups.GetAt(0) : nullptr))
            if (f->GetSeriesPort() != nullptr && (f->GetSeriesPort()->GetFormulaType() & 1) != 0) {
                marked.push_back(f);
                anyVisible = anyVisible || f->IsVisible() != 0;
            }
        for (CDrawTechKLine* f : marked)
            f->SetVisible(!anyVisible, host);
        return 1;
    }
    case 30252:
    case 30253:
        // 38 and 40 are the virtual keys for the up and down arrows, so the menu takes the same
        // path as the keyboard.
        return OnKeyMessage(WM_KEYDOWN, commandId == 30252 ? 38 : 40, 0);
    case 29459:
    case 29460:
        return 0;
    default:
        break;
    }
    if (commandId >= kFirstCommonIndicator && commandId <= kLastCommonIndicator) {
        // The id becomes an index by subtracting 29037, so 29040 asks for name 3. An empty name
        // ends the command without adding a figure.
        const CString name = GetCommonTechName(static_cast<int>(commandId) - 29037);
        FigureServices* services = GetFigureServices();
        if (name.IsEmpty() || services == nullptr)
            return 0;
        return AddIndicatorFigure(name);
    }
    // With nothing hovered, visible figures are asked in child order until one accepts. With a
    // hovered figure only that one is asked, and it is passed over if hidden.
    if (hoverFigure == nullptr) {
        for (CDrawTechKLine* f : all)
            if (f->IsVisible() != 0 && f->OnCommand(commandId, param) != 0)
                return 1;
        return 0;
    }
    return hoverFigure->IsVisible() != 0 ? hoverFigure->OnCommand(commandId, param) : 0;
}

// Adds a figure in a new band, fills it and lines it up with the main figure. A null formula is
// allowed: the series is then created from the name alone.
CDrawTechKLine* CCutTechAnalysis::AddIndicatorFigureAt(const CString& name, CExpression* formula)
{
    NewFigure args;
    args.name = name;
    args.dataSet = mainDataSet;
    args.withDivider = true;
    args.newGroup = true;
    args.formula = formula;
    CDrawTechKLine* figure = AddFigure(args);
    if (FigureServices* services = GetFigureServices()) {
        // The formula is bound before the series is handed to the figure, and the bars follow
        // after that, so they reach the final series.
        FigureSeriesPort* series = services->CreateSeries(name, false, figure);
        if (series != nullptr && formula != nullptr)
            series->BindExpression(formula);
        if (series != nullptr)
            figure->ReplaceSeries(series, host);
    }
    if (mainDataSet != nullptr)
        GiveBars(figure, *mainDataSet);
    AttachHost(host, 1);
    Layout(&bounds, host, 0);
    // Starts the new band at the same bar as the main one, so that the bands line up.
    if (CDrawTechKLine* main = GetFigure(kFigureMainKLine))
        figure->ScrollTo(host, main->firstVisible);
    return figure;
}

int CCutTechAnalysis::AddIndicatorFigure(const CString& name)
{
    return AddIndicatorFigureAt(name, nullptr) != nullptr ? 1 : 0;
}

int CCutTechAnalysis::OnDragMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a drag sent by this process is read.
    if (!AfxCameFromThisProcess(window, message, wParam, lParam))
        return 0;
    return OnDropData(wParam, lParam);
}

// The message decides how the payload is read: a string array for 4096, something passed on
// untouched for -1, and a drag record otherwise. Both special values must be handled before the
// cast to a record.
int CCutTechAnalysis::OnDropData(WPARAM message, LPARAM payload)
{
    if (payload == 0)
        return 0;
    if (message == 4096) {
        CStringArray names;
        const auto* list = reinterpret_cast<const CStringArray*>(payload);
        // Element 0 is left out: a list of three strings applies the last two as indicators.
        for (INT_PTR i = 1; i < list->GetSize(); ++i)
            names.Add(list->GetAt(i));
        return ApplyIndicatorSet(static_cast<int>(names.GetSize()), names);
    }
    if (static_cast<int>(message) == -1) {
        CDrawTechKLine* main = GetFigure(kFigureMainKLine);
        return main != nullptr ? main->OnDropData(message, payload) : 0;
    }
    const auto* record = reinterpret_cast<const ChartDragRecord*>(payload);
    // Security, replace and add-onto drags are accepted only when they started in this pane's host
    // window. Without a host this is false and they are refused.
    const bool fromHost = host != nullptr && record->source == host->GetHostWindow();
    switch (record->kind) {
    case kDragSecurity: {
        if (!fromHost)
            return 0;
        OverlayArgs args;
        args.security = static_cast<const StockEntry*>(record->object);
        // For a drag record, the message also serves as the id of the figure dropped on.
        args.targetId = static_cast<int32_t>(message);
        return AddOverlayStock(args);
    }
    case kDragNothing:
        return 0;  // neither a formula nor a name: nothing to add
    case kDragReplace:
    case kDragAddOnto:
        if (!fromHost)
            return 0;
        return DropFormula(static_cast<CExpression*>(record->object), GetFigure(static_cast<int32_t>(message)),
                           record->kind, static_cast<int>(message));
    case kDragFormula:
        return DropNewFormula(static_cast<CExpression*>(record->object), static_cast<int>(message));
    default:
        return 0;
    }
}

// Chooses the target figure and the action for a new formula, then leaves the work to DropFormula.
// Formulas of kind 2, 4 or 8, or with flag 0x100, go to the price band; the others go to an
// indicator band or open a new one.
int CCutTechAnalysis::DropNewFormula(CExpression* formula, int message)
{
    if (formula == nullptr)
        return 0;
    const bool mainChart = formula->m_kind == 2 || formula->m_kind == 4 || formula->m_kind == 8 ||
                           formula->TestFlags(0x100) != 0;
    if (mainChart) {
        CDrawTechKLine* target = GetFigure(kFigureMainKLine);
        int action = kDragNewOver;
        // With only the main figure in the first group there is nothing to match, and the formula
        // is laid over the main bars.
        if (figureGroups.GetSize() > 0 && figureGroups.GetAt(0)->memberIds.size() > 1) {
            for (CDrawTechKLine* member : GroupFigures(figureGroups.GetAt(0))) {
                const FigureSeriesPort* series = member->GetSeriesPort();
                if (member->id == kFigureMainKLine || series == nullptr)
                    continue;
                // Kinds 2, 4 and 8 match any shown series of the same type, so the formula names
                // may differ. Flagged formulas match by name.
                const bool sameKind = formula->m_kind == 2 || formula->m_kind == 4 || formula->m_kind == 8
                                          ? series->GetFormulaType() == formula->m_kind
                                          : series->GetName() == formula->GetName();
                if (!sameKind)
                    continue;
                if (series->GetFormula() == formula) {
                    // The formula shown already: the drop takes it away again.
                    if (modeByte != 1)
                        DeleteFigure(member->id, 0);
                    return 0;
                }
                target = member;
                // The match found becomes the target: messages 4099 and 4100 ask for a
                // replacement, others add onto it.
                action = message == 4099 || message == 4100 ? kDragReplace : kDragAddOnto;
                break;
            }
        }
        return DropFormula(formula, target, action, message);
    }
    CDrawTechKLine* target = nullptr;
    if (message == 1)
        target = FigureAtPoint(lastMouse[0].x, lastMouse[0].y);
    else if (!(figureGroups.GetSize() <= 1 && formula->TestFlags(0x10000) != 0)) {
        // Reached unless the formula has flag 0x10000 and there is at most one group; in that case
        // the target stays null and a new band is opened.
        target = FindIndicatorFigure();
        if (target != nullptr && message != 4100) {
            CFigureGroup* mainGroup = FindGroupOf(nullptr);
            if (target->id == kFigureMainKLine || (mainGroup != nullptr && mainGroup->HasMember(target->id) != 0)) {
                // An indicator found in the price band is exchanged for the first figure of the
                // last band, which keeps this formula off the prices when a lower band exists.
                // Message 4100 keeps the figure that was found.
                const auto last = GroupFigures(figureGroups.GetAt(figureGroups.GetSize() - 1));
                if (!last.empty())
                    target = last.front();
            }
        }
    }
    // Holding Ctrl forces a new band even when a target exists; the high bit of GetKeyState means
    // the key is down.
    if (target == nullptr || (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        AddIndicatorFigureAt(ShortName(formula), formula);
        return 0;
    }
    const int action = message == 4100 ? kDragReplace : target->id != kFigureMainKLine ? kDragAddOnto : kDragNewOver;
    return DropFormula(formula, target, action, message);
}

// Either swaps the target's series in place or builds a new figure and moves it onto the target.
// Every path returns 0, so the result does not tell whether anything was added.
int CCutTechAnalysis::DropFormula(CExpression* formula, CDrawTechKLine* target, int action, int)
{
    if (formula == nullptr || target == nullptr)
        return 0;
    FigureServices* services = GetFigureServices();
    // Adding onto a figure that is not in the interactive state makes no new figure: the target
    // keeps its id and place and takes the new series.
    if (action == kDragAddOnto && target->TestState(kZqStateInteractive) == 0) {
        FigureSeriesPort* series = services != nullptr ? services->CreateSeries(formula->GetName(), false, target) : nullptr;
        if (series == nullptr)
            return 0;
        series->BindExpression(formula);
        ApplySeriesToFigure(series, host, target);
        return 0;
    }
    const FigureSeriesPort* targetSeries = target->GetSeriesPort();
    // A MIKE figure takes no further figure on top; the in-place path above has already returned
    // by now.
    if (targetSeries != nullptr && targetSeries->GetName() == "MIKE")
        return 0;
    // The figure starts in a band of its own and joins the target's only at the MoveFigure call
    // below.
    CDrawTechKLine* figure = AddIndicatorFigureAt(ShortName(formula), formula);
    if ((action == kDragReplace || action == kDragNewOver) && target->GetPainter() != nullptr &&
        figure->GetPainter() != nullptr) {
        const int scale = target->GetPainter()->GetScaleType();
        // Only these special scales are carried over; with any other type the new figure keeps its
        // own.
        if (scale == 4 || scale == 5 || scale == 7 || scale == 8)
            figure->GetPainter()->m_scaleType = scale;
    }
    // The first price figure of the first group decides the axis of the band.
    if (figureGroups.GetSize() > 0)
        for (CDrawTechKLine* member : GroupFigures(figureGroups.GetAt(0)))
            if (member != figure && member->GetPainter() != nullptr) {
                // Only the first other figure with a painter is examined. If it lacks the absolute
                // flag, the flag is cleared for the whole first group, and separately for the new
                // figure, which has not joined that group yet.
                if ((member->GetPainter()->GetFlags() & kAbsoluteAxis) == 0) {
                    for (CDrawTechKLine* f : GroupFigures(figureGroups.GetAt(0)))
                        SetAbsolute(f, false);
                    SetAbsolute(figure, false);
                }
                break;
            }
    // Matches the target's first visible bar, so both figures show the same stretch once they
    // share a band.
    figure->ScrollTo(host, target->firstVisible);
    MoveFigure(figure->id, target->id, 0);
    Redraw(host);
    return 0;
}
