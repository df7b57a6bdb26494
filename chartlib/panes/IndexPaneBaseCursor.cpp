// The cross-hair of the index minute panes: moved by the cursor keys and the pointer, with the
// data tip of the minute under it.
#include <algorithm>
#include "platform/classlib/KeyState.h"
#include <cstdio>
#include <cstdlib>
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/IndexPaneBase.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "platform/classlib/DC.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
constexpr int kCursorResource = 28550;


// How far the figure's plot lies inside its rectangle at the top and the bottom.
std::pair<int, int> PlotMargins(CZqMinuteFigure* figure)
{
    // A missing figure or an empty plot counts as no margin. A figure from 100 to 300 with its
    // plot from 118 to 295 gives 18 and 5.
    if (figure == nullptr)
        return {0, 0};
    RECT plot{};
    figure->GetPlotRect(&plot);
    if (::IsRectEmpty(&plot))
        return {0, 0};
    return {plot.top - figure->bounds.top, figure->bounds.bottom - plot.bottom};
}

CString Formatted(int32_t value, int32_t reference, int32_t scale, int16_t digits)
{
    char text[64] = {};
    CZqDrawObj::FormatNumber(value, reference, scale, digits, text, sizeof text, 0);
    return CString(text);
}
}  // namespace

CrossHairLines CIndexPaneBase::CurrentCrossHair() const
{
    CrossHairLines lines;
    // The line needs the cross-hair switched on, a minute and the volume figure; otherwise the
    // default lines are returned.
    if (crossHair == 0 || cursorIndex < 0 || volumeFigure == nullptr)
        return lines;
    // The volume figure supplies x for the whole height, so its bars have to stand under the price
    // points. The line starts one row inside the price plot: a pane top of 100 and a margin of 18
    // give 119.
    lines.x = static_cast<int>(volumeFigure->GetBarX(cursorIndex));
    lines.top = bounds.top + PlotMargins(priceFigure).first + 1;
    lines.bottom = bounds.bottom - PlotMargins(BottomFigure()).second;
    return lines;
}

void CIndexPaneBase::Draw(CDC* pDC, const CRect&)
{
    if (pDC != nullptr)
        CurrentCrossHair().PaintWithCursorPen(pDC->GetSafeHdc());
}

void CIndexPaneBase::SetCursorIndex(int index, CZqView* pHost)
{
    // Setting the same minute again does nothing, which is why OnUpdate and TakePushedQuote call
    // ShowCursorTip directly when the data under the cursor changes.
    if (index == cursorIndex)
        return;
    CZqView* h = pHost != nullptr ? pHost : host;
    // The lines are painted with the picture: the window repaints where they were and are.
    const CrossHairLines was = CurrentCrossHair();
    if (index < 0) {
        // crossHair and cursorIndex must both be up to date before CurrentCrossHair is asked for
        // the new position, and the old position had to be taken before either changed.
        crossHair = 0;
        if (h != nullptr)
            h->ShowFloatingBox(0);
    } else if (crossHair == 0) {
        crossHair = 1;
        if (h != nullptr)
            h->ShowFloatingBox(1);
    }
    cursorIndex = index;
    CrossHairLines::Move(h, was, CurrentCrossHair(), CrossHairLines::CursorPenWidth());
    if (index < 0)
        return;
    WindowClientDC client(h != nullptr ? h->GetWindowHandle() : NULL);
    CDC* dc = client.Get();
    if (dc != nullptr && h != nullptr)
        h->PrepareDC(dc, nullptr);
    // Runs after the lines were moved, and a figure may shift its visible range here; OnKey
    // compares firstVisible afterwards for that reason.
    for (CDrawTechKLine* figure : CursorFigures())
        if (figure != nullptr)
            figure->SetCursor(index, h, dc);
    ShowCursorTip(h);
}

std::vector<CString> CIndexPaneBase::CursorTipRows(int index) const
{
    const IndexMinuteSeries& minutes = Series();
    // Yields no rows without a stock or for a minute not filled yet, so the callers need no check
    // of their own.
    if (stock == nullptr || index < 0 || index >= minutes.Filled() || index >= minutes.Capacity())
        return {};
    CString when;
    GetTimeTip(&when, index, nullptr, 0);
    const int t = std::atoi(when);
    const MarketInfo* market = GetMarketInfo(stock->key.type);
    CString clock;
    // Above the last four digits t can carry month and day. With t = 3150931 and a trading date
    // ending in 0315, both sides are 315 and the row reads +09:31; otherwise the number formatter
    // writes the time.
    if (market != nullptr && t / 10000 == static_cast<int>(market->block.tradingDate % 10000))
        clock.Format("+%02d:%02d", t / 100 % 100, t % 100);
    else
        clock = Formatted(t, 0, 1, -8);
    const int32_t previous = stock->previousClose;
    const int32_t unit = GetPriceUnit(&stock->key);
    const auto digits = static_cast<int16_t>(GetPriceDecimals(&stock->key));
    const int32_t p = minutes.Price(index);
    char volume[64] = {};
    CZqDrawObj::FormatUnsignedNumber(minutes.Volumes()[static_cast<size_t>(index)], 0, 1, 0, volume, sizeof volume, 0);
    // The change is measured from the previous close, 3010 against 3000 giving 10. A minute
    // without a price shows a change of 0 and not the negative close.
    return {clock, Formatted(p, previous, unit, digits), Formatted(p > 0 ? p - previous : 0, 0, unit, digits),
            CString(volume)};
}

void CIndexPaneBase::ShowCursorTip(CZqView* pHost)
{
    cursorTip = CursorTipRows(cursorIndex);
    // Without rows the stored ones are emptied, but the box on the screen is not touched.
    if (cursorTip.empty())
        return;
    // Receives the address of the member, which outlives this call, unlike a local list. The float
    // box may be of another kind, hence the cast below.
    SetFloatBoxKind(&cursorTip, 0, 1, pHost, 0);
    if (auto* tip = dynamic_cast<CDrawRCrossTip*>(floatBox))
        tip->ShowValues(cursorTip, pHost, nullptr);
}

int CIndexPaneBase::OnKey(UINT key, CZqView* pHost)
{
    // Enter goes to the pane before the figure test, so it works without a price figure.
    if (key == VK_RETURN)
        return EnterKey(pHost);
    if (priceFigure == nullptr)
        return 0;
    const int filled = Series().Filled();
    // Read before the cursor moves, as the move can change the visible range. The end is
    // exclusive: end - 1 is the last visible minute.
    const int first = priceFigure->firstVisible;
    const int end = priceFigure->VisibleEnd();
    const int visible = priceFigure->visibleCount;
    const bool on = crossHair != 0;
    const bool ctrl = KeyHeld(VK_CONTROL);
    int c = cursorIndex;
    bool handled = true;
    switch (key) {
    case VK_ESCAPE:
        handled = on;
        if (on)
            c = -1;
        break;
    case VK_END:
    case VK_LEFT:
        if (on && key == VK_LEFT) {
            // With Ctrl the step is a quarter of the visible minutes, 30 for 120. From minute 20
            // that gives -10, which becomes 0 if the chart is scrolled; if it already shows minute
            // 0, the key is not taken and the cursor stays.
            c = ctrl ? c - visible / 4 : c - 1;
            if (c < 0) {
                if (first == 0)
                    return 0;
                c = 0;
            }
        } else if (on) {
            c = ctrl ? filled - 1 : std::min(end - 1, filled - 1);
        } else if (filled > 0) {
            // With the cross-hair off a minute may still be stored; clearing it makes the call at
            // the end see a change even for the same minute.
            SetCursorIndex(-1, pHost);
            c = std::min(end - 1, filled - 1);
        }
        break;
    case VK_HOME:
        if (on)
            c = ctrl ? 0 : first;
        else if (filled > 0)
            c = first;
        break;
    case VK_RIGHT:
        if (on) {
            c = ctrl ? c + visible / 4 : c + 1;
            // Stops at the last filled minute. If none is filled this gives -1, which switches the
            // cross-hair off.
            if (c >= filled)
                c = filled - 1;
        } else if (filled > 0) {
            c = first;
        }
        break;
    default:
        handled = false;
        break;
    }
    // For a key not handled here c is still cursorIndex, so the call has no effect.
    SetCursorIndex(c, pHost);
    // The view scrolled with the cursor, so repainting the old and new line alone would not be
    // enough.
    if (priceFigure->firstVisible != first)
        Repaint(pHost);
    return handled ? 1 : 0;
}

// The first taker ends the chain: the active figure, then the cursor keys, then the pane's own
// keys. Up and Down reach OnPaneKey because OnKey returns 0 for them.
int CIndexPaneBase::OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost)
{
    if (pHost != nullptr && host == nullptr)
        host = pHost;
    if (auto* active = dynamic_cast<CZqDrawObj*>(activeFigure))
        if (const int answer = active->OnKeyDown(key, repeat, flags, pHost))
            return answer;
    if (const int answer = OnKey(key, pHost))
        return answer;
    return OnPaneKey(key, pHost);
}

int CIndexPaneBase::MoveCursorToHit(CZqDrawObj* figure, int x, int y, CZqView* pHost, bool select)
{
    // Hit codes count minutes from 1 while cursorIndex counts from 0, so code 31 moves the cursor
    // to minute 30. Codes outside 1 to Filled() move nothing but are still returned.
    const int k = figure->HitTestHandles(x, y, pHost, select ? 1 : 0, 0);
    if (k >= 1 && k <= Series().Filled() && k != cursorIndex + 1)
        SetCursorIndex(k - 1, pHost);
    return k;
}

int CIndexPaneBase::HitTestHandles(int x, int y, CZqView* pHost, int select, int)
{
    CZqView* h = pHost != nullptr ? pHost : host;
    const POINT point{x, y};
    // Renewed for each call, with select 0 as well, so a point outside the figures leaves none
    // active for the keys and for MoveHandleTo.
    activeFigure = nullptr;
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = static_cast<CZqBase*>(figures.GetAt(i));
        // The first visible figure in list order wins where rectangles overlap; PtInRect leaves
        // out the right and bottom edges.
        if (figure->IsVisible() != 0 && ::PtInRect(&figure->bounds, point)) {
            activeFigure = figure;
            break;
        }
    }
    auto* figure = dynamic_cast<CZqDrawObj*>(activeFigure);
    if (figure == nullptr)
        return 0;
    // A mere test returns the figure's code and leaves the cross-hair where it is.
    if (select == 0) {
        return figure->HitTestHandles(x, y, h, 0, 0);
    }
    return MoveCursorToHit(figure, x, y, h, true);
}

void CIndexPaneBase::MoveHandleTo(int code, int x, int y, CZqView* pHost)
{
    auto* figure = dynamic_cast<CZqDrawObj*>(activeFigure);
    if (figure == nullptr)
        return;
    // Negative codes are the figure's own handles and are dragged by it. Other codes make the
    // cross-hair follow the pointer within the active figure, even if the pointer has left it.
    if (code < 0) {
        figure->MoveHandleTo(code, x, y, pHost);
        return;
    }
    MoveCursorToHit(figure, x, y, pHost != nullptr ? pHost : host, false);
}

HCURSOR CIndexPaneBase::GetHandleCursor(int code) const
{
    if (code < 0)
        if (auto* figure = dynamic_cast<CZqDrawObj*>(activeFigure))
            return figure->GetHandleCursor(code);
    // Loaded once, and a failure is remembered too: later calls then use the system cursor from
    // the line below.
    static HCURSOR cross = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCursorResource));
    return cross != NULL ? cross : ::LoadCursorA(NULL, MAKEINTRESOURCEA(32515));
}
