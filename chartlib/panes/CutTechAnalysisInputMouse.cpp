// The K-line pane's mouse: which figure takes a click, the indicator title buttons (switch and
// close, performed on the mouse move after the button comes up), the cursor labels, the double
// click that shows one indicator alone, right clicks, the drop-target highlight of a drag and
// the information-mine hint.
#include <algorithm>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureLineHit.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "platform/classlib/DC.h"

namespace {
// A formula type with any of these bits set is not a plain indicator: 0x01 passes the test in
// IsPlainIndicator, 0x02 or 0x08 does not.
constexpr uint32_t kIndicatorKindBits = 0x0E;

// Accepts null and gives null at each missing step, so OnMouseMove can pass its target without
// checking whether a figure was found.
CExpression* FormulaOf(const CDrawTechKLine* figure)
{
    const FigureSeriesPort* series = figure != nullptr ? figure->GetSeriesPort() : nullptr;
    return series != nullptr ? series->GetFormula() : nullptr;
}

bool IsPlainIndicator(const CDrawTechKLine* figure)
{
    const FigureSeriesPort* series = figure->GetSeriesPort();
    return series != nullptr && (series->GetFormulaType() & kIndicatorKindBits) == 0 && !series->IsBarSeries();
}

bool HasSelectedLine(const CDrawTechKLine* figure) { return figure->selectedLine != nullptr; }
}  // namespace

POINT CCutTechAnalysis::TitleButtons() { return PainterTitleButtons(); }

// Compares addresses and does not read through the pointer, so it can be asked about a remembered
// figure that has since been deleted. Callers test focusFigure and hoverFigure here before they
// use them.
bool CCutTechAnalysis::IsLiveChild(const CZqBase* child) const
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children.GetAt(i) == child)
            return true;
    return false;
}

// Returns a snapshot in child order. A handler that adds or removes children does not disturb a
// loop over it, but the pointer of a deleted figure stays in the list, so after such a call look
// the figure up again by id or with IsLiveChild.
std::vector<CDrawTechKLine*> CCutTechAnalysis::VisibleFigures() const
{
    std::vector<CDrawTechKLine*> out;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure != nullptr && figure->IsVisible() != 0)
            out.push_back(figure);
    }
    return out;
}

void CCutTechAnalysis::CollectIndicatorNames(CStringArray& into) const
{
    // Starts at 1 because group 0 is the main group. Names are appended to what the array already
    // holds, and repeats are kept.
    for (INT_PTR g = 1; g < figureGroups.GetSize(); ++g)
        for (CDrawTechKLine* member : GroupFigures(figureGroups.GetAt(g)))
            if (const FigureSeriesPort* series = member->GetSeriesPort())
                into.Add(series->GetName());
}

bool CCutTechAnalysis::SelectFigureSeriesAt(POINT pt)
{
    std::vector<CDrawTechKLine*> figures = VisibleFigures();
    // Figures with a bar series are asked first and the rest keep their child order: indicator A,
    // bars K, indicator B are tried as K, A, B. The first figure that reports a series index of 0
    // or more ends the search.
    std::stable_partition(figures.begin(), figures.end(), [](const CDrawTechKLine* f) {
        return f->series != nullptr && f->series->IsBarSeries();
    });
    for (CDrawTechKLine* figure : figures)
        if (figure->SelectSeriesAt(pt) >= 0)
            return true;
    return false;
}

// Handles the click in stages: the base pane, the selection of a series, then the first line or
// figure that takes it, and last the value axis of that figure. Each path returns 1, so the result
// does not tell whether a figure reacted.
int CCutTechAnalysis::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    if (CCutBase::OnLButtonDown(flags, x, y, extra) != 0)
        return 1;
    ResetFigureCursors();
    const POINT pt{x, y};
    SelectFigureSeriesAt(pt);
    // The code is both input and output: a figure receives 17 in the time axis strip or 1
    // elsewhere, and may overwrite it with the action that the branches below read.
    const uint8_t axisCode = InTimeAxisStrip(bottomFigure, x, y) ? 17 : 1;
    CDrawTechKLine* taken = nullptr;
    bool lineTaken = false;
    for (CDrawTechKLine* figure : VisibleFigures()) {
        if (lineTaken)
            continue;
        // Lines are tested before the bounds, so a hit on a line wins over the figure's own
        // handler. The first line found ends the search, because lineTaken makes the loop skip the
        // other figures.
        if (CZqDrawObj* line = HitTestFigureLines(figure, pt)) {
            figure->selectedLine = line;
            lineTaken = true;
            taken = figure;
            continue;
        }
        if (!figure->bounds.PtInRect(pt))
            continue;
        // The id is copied before the call because the figure may no longer exist afterwards;
        // GetFigure then tells whether it is still there.
        const int32_t figureId = figure->id;
        uint8_t code = axisCode;
        const int answer = figure->OnLButtonDown(static_cast<int>(flags), pt, &code);
        if (answer == 0)
            continue;
        // A title button may have deleted the figure.
        CDrawTechKLine* alive = GetFigure(figureId);
        // Codes 14 and 15 redraw the whole pane, and 19 ends the click with focusFigure unchanged.
        // With other codes the surviving figure is redrawn and, if it is a plain indicator,
        // offered to DragFigure, which ends the click when it returns non-zero.
        if (code == 14 || code == 15) {
            if (host != nullptr)
                host->RedrawObject(this);
        } else if (code == 19) {
            return 1;
        } else if (alive != nullptr) {
            if (host != nullptr)
                host->RedrawObject(alive);
            if (IsPlainIndicator(alive) && DragFigure(figureId, x, y) != 0)
                return 1;
        }
        // Looked up again because a drag may have run since the last lookup. If the figure is
        // gone, focusFigure keeps its old value and the block below takes over.
        taken = GetFigure(figureId);
        if (taken != nullptr)
            focusFigure = taken;
        break;
    }
    // Reached when no line was hit and no figure that answered still exists. The first visible
    // figure under the point gets the click with a fresh axis code, and its answer is ignored.
    if (taken == nullptr) {
        for (CDrawTechKLine* figure : VisibleFigures())
            if (figure->bounds.PtInRect(pt)) {
                uint8_t code = axisCode;
                figure->OnLButtonDown(static_cast<int>(flags), pt, &code);
                break;
            }
        return 1;
    }
    FigurePainterPort* painter = taken->GetPainter();
    const bool right = (GetPublicData()->m_displayFlags[0] & kValueAxisRightOption) != 0;
    const RECT plot = painter != nullptr ? painter->GetPlotRect() : RECT{};
    // The value axis is the strip between the plot and the figure's edge. With the axis on the
    // right, plot.right 740 and bounds.right 800, x from 740 to 799 counts; on the left, with
    // bounds.left 0 and plot.left 60, x from 0 to 59. Without a painter there is no strip.
    const bool inValueAxis = painter != nullptr && y >= taken->bounds.top && y < taken->bounds.bottom &&
                             (right ? x >= plot.right && x < taken->bounds.right
                                    : x >= taken->bounds.left && x < plot.left);
    if (inValueAxis) {
        const CFigureGroup* group = FindGroupOf(taken);
        // A click on the value axis of the main group activates bottomFigure when there is one; in
        // another group it activates the clicked figure itself.
        const bool mainGroup = group != nullptr && figureGroups.GetSize() > 0 && group == figureGroups.GetAt(0);
        SetActiveFigure(mainGroup && bottomFigure != nullptr ? bottomFigure : taken);
    } else if (host != nullptr) {
        host->RedrawObject(this);
    }
    return 1;
}

// Places the labels, finds the figure under the cursor, refreshes the hint texts and then performs
// a pending title click. The click comes last because it needs the target and may delete figures.
int CCutTechAnalysis::OnMouseMove(UINT flags, int x, int y, int extra)
{
    const POINT buttons = TitleButtons();
    const HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    if (window != NULL) {
        // Marks the title button block for repainting on each move. With the buttons at 100, 4 it
        // covers x 95 to 143 and y 0 to 21.
        const RECT block{buttons.x - 5, 0, buttons.x + 43, buttons.y + 17};
        ::InvalidateRect(window, &block, FALSE);
    }
    PlaceTimeLabel(x);
    if (valueLabel != nullptr) {
        if (m_selfMove && !IsCrossHairOption())
            return 0;
        // While the cursor is in the time axis strip of the focus figure, or of bottomFigure when
        // none has the focus, the value label stays where it was.
        const CDrawTechKLine* axisOf = focusFigure != nullptr ? focusFigure : bottomFigure;
        if (!InTimeAxisStrip(axisOf, x, y))
            PlaceValueLabel(y);
    }
    // A self move ends here, before the hit test and before clickPending is cleared, so a waiting
    // click is kept for the next ordinary move.
    if (m_selfMove)
        return 0;
    // A crossHairY of -1 means that no position is stored. Setting it here limits the full redraw
    // to the first move after the cross hair is switched off.
    if (crossHair == 0 && crossHairY != -1) {
        crossHairX = crossHairY = -1;
        if (host != nullptr)
            host->RedrawHost();
    }
    const POINT pt{x, y};
    CDrawTechKLine* target = nullptr;
    for (CDrawTechKLine* figure : VisibleFigures()) {
        uint8_t code = 0;
        if (figure->bounds.PtInRect(pt) && figure->OnMouseMove(static_cast<int>(flags), pt, &code) != 0) {
            target = figure;
            break;
        }
    }
    // With buttons.x at 100 the block runs from x 99 to 145. Inside it the hint texts keep their
    // earlier values; elsewhere the formula under the cursor fills them for OnMouseMoveAfter.
    const bool inBlock = x >= buttons.x - 1 && x <= buttons.x + 45;
    CExpression* formula = FormulaOf(target);
    if (formula != nullptr && !inBlock) {
        hintTexts.formula.Format("%s", static_cast<LPCSTR>(formula->GetDescription()));
        hintTexts.title.Format("%s 智能提示", static_cast<LPCSTR>(formula->GetName()));
    }
    if (clickPending != 0 && target != nullptr) {
        // Only a figure that is still one of the pane's children is deleted.
        CDrawTechKLine* focus = IsLiveChild(focusFigure) ? focusFigure : nullptr;
        if (formula != nullptr) {
            // With buttons.x at 100, x from 131 to 144 closes the focus figure and x from 111 to
            // 124 switches the indicators. The gaps between the ranges do nothing.
            if (x > buttons.x + 30 && x < buttons.x + 45 && focus != nullptr) {
                DeleteFigure(focus->id, 0);
            } else if (x > buttons.x + 10 && x < buttons.x + 25) {
                // The switch button adds an indicator. Names saved by a double click come first,
                // then those now shown; below eight MACD is appended, and at most eight go on.
                // Three names thus become four, while ten are cut to eight.
                CollectIndicatorNames(indicatorNames);
                if (indicatorNames.GetSize() < 8)
                    indicatorNames.Add("MACD");
                CStringArray list;
                for (INT_PTR i = 0; i < indicatorNames.GetSize() && i < 8; ++i)
                    list.Add(indicatorNames.GetAt(i));
                // Emptied before the new set is applied, so the next double click finds no saved
                // names and shows one indicator alone instead of restoring a list.
                indicatorNames.RemoveAll();
                ApplyIndicatorSet(1, list);
            }
        } else if (focus != nullptr && focus->id != kFigureMainKLine) {
            DeleteFigure(focus->id, 0);
        }
    }
    // Cleared even when no figure took the click, so that one button release cannot act on a later
    // move.
    clickPending = 0;
    return target != nullptr ? 1 : 0;
}

void CCutTechAnalysis::PlaceTimeLabel(int x)
{
    if (timeLabel == nullptr)
        return;
    if (hintTexts.date.IsEmpty() || hintTexts.value.IsEmpty() || bottomFigure == nullptr ||
        bottomFigure->GetPainter() == nullptr) {
        timeLabel->SetVisible(false, host);
        return;
    }
    timeLabel->SetText(hintTexts.date);
    const CRect& r = bottomFigure->bounds;
    // The label moves to the left of the cursor when fewer than 135 pixels remain: with r.right
    // 800 and x 700, 835 is past the edge and left becomes 565.
    const int left = x + 135 > r.right ? x - 135 : x;
    // The label fills the bottom margin of the lowest figure: with a bottom of 600 and a margin of
    // 20 it runs from 581 to 600.
    const RECT box{left, r.bottom - bottomFigure->GetPainter()->GetBottomMargin() + 1, x + 500, r.bottom};
    timeLabel->MoveTo(box);
    timeLabel->SetVisible(true, host);
    if (host != nullptr)
        host->RedrawObject(timeLabel);
}

// The caller must have checked that valueLabel exists. With no value text or no bottom painter the
// label is hidden and the cursor information is not updated.
void CCutTechAnalysis::PlaceValueLabel(int y)
{
    if (hintTexts.value.IsEmpty() || bottomFigure == nullptr || bottomFigure->GetPainter() == nullptr) {
        valueLabel->SetVisible(false, host);
        return;
    }
    const FigurePainterPort* painter = bottomFigure->GetPainter();
    const RECT plot = painter->GetPlotRect();
    const bool right = (GetPublicData()->m_displayFlags[0] & kValueAxisRightOption) != 0;
    RECT box{};
    if (right) {
        box.left = bounds.right - painter->m_margins.right + 1;
        box.right = bounds.right + 10;
    } else {
        box.left = bounds.left;
        box.right = plot.left;
    }
    // The box is 16 pixels high and centred on the cursor: y 200 gives 192 to 208.
    box.top = y - 8;
    box.bottom = y + 8;
    valueLabel->SetText(hintTexts.value);
    valueLabel->MoveTo(box);
    valueLabel->SetVisible(true, host);
    if (host != nullptr)
        host->RedrawObject(valueLabel);
    UpdateCursorInfo();
}

int CCutTechAnalysis::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    const POINT pt{x, y};
    for (CDrawTechKLine* figure : VisibleFigures()) {
        uint8_t code = 0;
        if (figure->bounds.PtInRect(pt) && figure->OnLButtonDblClk(static_cast<int>(flags), pt, &code) != 0)
            return 1;
    }
    CDrawTechKLine* focus = IsLiveChild(focusFigure) ? focusFigure : nullptr;
    const FigureSeriesPort* series = focus != nullptr ? focus->GetSeriesPort() : nullptr;
    // The main K-line's kind of series cannot be shown alone, so the event is declined before the
    // saved names are touched.
    if (series == nullptr || series->IsBarSeries())
        return 0;
    CStringArray list;
    // Works as a toggle. With A, B and C shown and B in focus, the first double click saves all
    // three names and applies B alone; the next one finds the saved names, applies A, B and C and
    // empties the store.
    if (indicatorNames.GetSize() > 0) {
        for (INT_PTR i = 0; i < indicatorNames.GetSize(); ++i)
            list.Add(indicatorNames.GetAt(i));
        indicatorNames.RemoveAll();
    } else {
        CollectIndicatorNames(indicatorNames);
        list.Add(series->GetName());
    }
    ApplyIndicatorSet(1, list);
    return 1;
}

// Remembers the figure under the cursor in hoverFigure, which OnRButtonUp uses to choose the
// receiver, so both handlers must keep the same meaning for it.
int CCutTechAnalysis::OnRButtonDown(UINT flags, int x, int y, int a, int b)
{
    ResetFigureCursors();
    hoverFigure = nullptr;
    const POINT pt{x, y};
    const uint8_t axisCode = InTimeAxisStrip(bottomFigure, x, y) ? 18 : 1;
    bool taken = false;
    for (CDrawTechKLine* figure : VisibleFigures()) {
        // After a line hit hoverFigure stays null, so the following button-up is offered to the
        // visible figures in turn.
        if (HitTestFigureLines(figure, pt) != nullptr) {
            uint8_t code = 0;
            figure->OnRButtonDown(static_cast<int>(flags), pt, host, &code);
            taken = true;
            break;
        }
        if (!figure->bounds.PtInRect(pt))
            continue;
        hoverFigure = figure;
        uint8_t code = 0;
        if (figure->OnRButtonDown(static_cast<int>(flags), pt, host, &code) != 0) {
            taken = true;
            if (host != nullptr) {
                if (code == 14 || code == 15)
                    host->RedrawObject(this);
                else if (IsLiveChild(figure))
                    host->RedrawObject(figure);
            }
        }
        break;
    }
    // The figure's handler may have removed it from the pane, so the pointer is checked before the
    // second offer below reads it.
    if (!IsLiveChild(hoverFigure))
        hoverFigure = nullptr;
    // A figure that declined the first call is asked again with 2 in place of the flags and with
    // the axis code, 18 in the time axis strip or 1 elsewhere. This time the returned code
    // decides, not the answer.
    if (!taken && hoverFigure != nullptr) {
        uint8_t code = axisCode;
        hoverFigure->OnRButtonDown(2, pt, host, &code);
        if (code == 2) {
            // SendMessageA waits until the window has handled the button-up, so that handling is
            // complete before the final redraw below.
            if (const HWND window = host != nullptr ? host->GetHostWindow() : NULL)
                ::SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        } else if (code == 0 && host != nullptr) {
            host->RedrawObject(hoverFigure);
        } else if (code == 16) {
            hoverFigure->AddStyle(0x100000);
        }
    }
    if (host != nullptr)
        host->RedrawObject(this);
    return 1;
}

int CCutTechAnalysis::OnRButtonUp(UINT flags, int x, int y, int a, int b)
{
    const POINT pt{x, y};
    if (!IsLiveChild(hoverFigure))
        hoverFigure = nullptr;
    if (hoverFigure == nullptr) {
        for (CDrawTechKLine* figure : VisibleFigures()) {
            uint8_t code = 0;
            // A figure with a selected line gets 1 in place of the mouse flags.
            const int kind = HasSelectedLine(figure) ? 1 : static_cast<int>(flags);
            if (figure->OnRButtonUp(kind, pt, host, &code) != 0 || code == 14 || code == 15)
                return 1;
        }
        return 0;
    }
    if (hoverFigure->IsVisible() == 0)
        return 0;
    const FigureSeriesPort* series = hoverFigure->GetSeriesPort();
    const int type = series != nullptr ? series->GetFormulaType() : 0;
    // The remembered figure gets 1 when it has a selected line or its type is marked: 0x20000000
    // matches by its bit, 0x40000000 by its size, and 0x10000000 by neither.
    const bool one = HasSelectedLine(hoverFigure) || (type & 0x20000000) != 0 || type > 0x3FFFFFFF;
    uint8_t code = 0;
    return hoverFigure->OnRButtonUp(one ? 1 : static_cast<int>(flags), pt, host, &code);
}

// Turns the screen cursor into client coordinates. Without a window the point stays at 0, 0, which
// falls in the top strip of the test below.
int CCutTechAnalysis::HighlightDropTarget(WPARAM dcParam, LPARAM lastTarget)
{
    const HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    POINT at{};
    if (window != NULL) {
        ::GetCursorPos(&at);
        ::ScreenToClient(window, &at);
    }
    return DropTargetHighlightAt(at, reinterpret_cast<CDC*>(dcParam), static_cast<int>(lastTarget));
}

bool CCutTechAnalysis::IsDivider(const CZqBase* child) const
{
    for (INT_PTR i = 0; i < dividers.GetSize(); ++i)
        if (dividers.GetAt(i) == child)
            return true;
    return false;
}

// Returns the id of the figure under the point, -100 for the top 20 rows, -200 for the bottom
// strip or -1 for none. The caller passes the result back as lastTarget, so that a change can be
// noticed.
int CCutTechAnalysis::DropTargetHighlightAt(POINT at, CDC* dc, int lastTarget)
{
    if (children.GetSize() == 0) {
        if (host != nullptr)
            host->RedrawObject(this);
        return lastTarget;
    }
    int target = -1;
    RECT found{};
    bool interactive = false;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* child = static_cast<CZqBase*>(children.GetAt(i));
        // A divider bar answers every state question; it is the interactive kind.
        const bool divider = IsDivider(child) || (child->stateBits & kZqStateInteractive) != 0;
        if (!divider && child->TestState(kZqStateGroup) != 0)
            continue;
        if (at.y <= 19) {
            target = -100;
            break;
        }
        // With bounds.bottom at 600, y 575 still looks for a child and y 576 gives -200. A figure
        // does not end the loop, so the last matching one wins; a divider ends it and supplies the
        // rectangle while target keeps its value.
        if (at.y < bounds.bottom - 24 && child->bounds.PtInRect(at)) {
            if (divider) {
                interactive = true;
                found = child->bounds;
                break;
            }
            target = child->id;
            found = child->bounds;
        } else if (at.y >= bounds.bottom - 24) {
            target = -200;
        }
    }
    // The two strips leave the rectangle empty and get no frame. The dc parameter is just a
    // condition here, since the drawing goes to the window's own device context.
    if (target != -1 && found.right > found.left && dc != nullptr && host != nullptr) {
        // A figure at 0, 100, 400, 300 gets the frame 70, 100, 398, 280. A divider keeps its full
        // height, as cutting 20 pixels from a thin bar would turn the frame inside out.
        RECT frame{found.left + 70, found.top, found.right - 2, interactive ? found.bottom : found.bottom - 20};
        if (const HWND window = host->GetHostWindow()) {
            HDC client = ::GetDC(window);
            const COLORREF colour = ::GetSysColor(COLOR_HIGHLIGHT);
            CDC draw;
            draw.Attach(client);
            draw.Draw3dRect(&frame, colour, colour);
            // The handle is borrowed from the window, so the wrapper must let go of it before
            // ReleaseDC returns it.
            draw.Detach();
            ::ReleaseDC(window, client);
        }
    } else if (host != nullptr) {
        host->RedrawObject(this);
    }
    if (target != lastTarget && host != nullptr)
        host->RedrawObject(this);
    return target;
}

int CCutTechAnalysis::OnMouseMoveAfter(UINT, int, int, int, int)
{
    if (host == nullptr)
        return 0;
    // The default title stands in until OnMouseMove has stored the name of a formula.
    const CString title = hintTexts.title.IsEmpty() ? CString("盘后信息地雷") : hintTexts.title;
    InfoMineHint hint;
    hint.title = title;
    hint.text = hintTexts.formula;
    // The hint lives on this stack frame, so the receiver may use its address only during the
    // call.
    return host->ChartCommand(kInfoMineHintCommand, reinterpret_cast<LPARAM>(&hint));
}
