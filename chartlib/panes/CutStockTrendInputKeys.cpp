// The minute pane's own keys: the cross-hair cursor slot by slot or by quarter screens (its
// horizontal line on the cursor's price), Esc, Delete, and Enter on the typed security; the
// page keys of the pane come after them.
#include <algorithm>
#include "platform/classlib/KeyState.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/KeyboardText.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr UINT kInfoMinePageCommand = 30085;

}  // namespace

// Non-zero means the key is used up; 0 lets OnKeyDown go on to OnKeyMessage. Shift is tested
// first, so Shift and Ctrl together act as Shift alone. Without a modifier the security comes from
// FindStockOrDefault and, only if that finds none, from the typed text, first as a code and then
// as pinyin.
int CCutStockTrend::EnterKey(CZqView* pHost)
{
    if (KeyHeld(VK_SHIFT)) {
        if (const HWND window = GetCommandWindow(pHost))
            ::SendMessageA(window, WM_COMMAND, kInfoMinePageCommand, 0);
        return 1;
    }
    if (KeyHeld(VK_CONTROL)) {
        OpenCursorInfoMine();
        return 2;
    }
    if (GetMainDataObject(pHost) == nullptr)
        return 0;
    StockEntry* found = FindStockOrDefault(nullptr, true);
    const CString typed = ReadKeyboardText();
    if (found == nullptr && !typed.IsEmpty()) {
        found = FindStockByCode(typed, 0, kSearchCode, false);
        if (found == nullptr)
            found = FindStockByCode(typed, 0, kSearchPinyin, false);
    }
    if (found == nullptr) {
        // ChartCommand runs only when OnEnterFallback answers 0. Enter counts as used either way,
        // also without a host.
        if (pHost != nullptr && pHost->OnEnterFallback(0) == 0)
            pHost->ChartCommand(256, 0x74);
        return 1;
    }
    // An index and a non-index security cannot replace each other here. The refusal comes before
    // ClearKeyboardText, so the typed text is kept; a pane without a security takes either sort.
    if (stock != nullptr && IsIndexMarketType(stock->key.type) != IsIndexMarketType(found->key.type))
        return 0;
    if (pHost != nullptr)
        pHost->ReleaseAuxiliary();
    SetStock(found);
    RequestData();
    ClearKeyboardText();
    return 1;
}

int CCutStockTrend::OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost)
{
    if (pHost != nullptr && host == nullptr)
        host = pHost;
    // The hover figure has the first call, then OnChartKey, then the page keys; the first non-zero
    // answer ends the search.
    if (auto* hover = dynamic_cast<CZqDrawObj*>(hoverFigure))
        if (const int answer = hover->OnKeyDown(key, repeat, flags, pHost))
            return answer;
    const int chart = OnChartKey(key, pHost);
    if (chart != 0)
        return chart;
    // The page keys of the pane (the page view hands every key to the pane once).
    return OnKeyMessage(key, repeat, flags);
}

// The switch works out the target slot h, and the shared end of the method moves the cursor there.
// A return of 0 hands the key on to the page keys.
int CCutStockTrend::OnChartKey(UINT key, CZqView* pHost)
{
    if (key == VK_RETURN)
        return EnterKey(pHost);
    int h = cursorIndex;
    // Read before SetCursor, because the end of the method compares it with firstVisible to see
    // whether the visible range has moved.
    const int first = trendFigure != nullptr ? trendFigure->firstVisible : 0;
    const int visibleEnd = trendFigure != nullptr ? trendFigure->VisibleEnd() : 0;
    const int visible = trendFigure != nullptr ? trendFigure->visibleCount : 0;
    const bool shown = crossHair != 0 && cursorIndex >= 0;
    const bool ctrl = KeyHeld(VK_CONTROL);
    bool consumed = true;
    switch (key) {
    case VK_ESCAPE:
        if (!shown)
            return 0;
        h = -1;
        break;
    case VK_END:
        if (!shown)
            return 0;
        // visibleEnd is one past the last visible slot: with visibleEnd 120 and 90 points the
        // cursor goes to 89.
        h = ctrl ? pointCount - 1 : std::min(visibleEnd - 1, pointCount - 1);
        break;
    case VK_HOME:
        if (!shown)
            return 0;
        h = ctrl ? 0 : first;
        break;
    case VK_LEFT:
        if (shown) {
            // With 240 visible slots Ctrl steps 60 back, from 100 to 40. A step below 0 stops at
            // slot 0 if the view starts later; in a view that starts at 0 the key is left to the
            // page keys.
            h = ctrl ? h + visible / -4 : h - 1;
            if (h < 0) {
                if (first == 0)
                    return 0;
                h = 0;
            }
        } else {
            cursorIndex = -1;
            h = std::min(visibleEnd - 1, pointCount - 1);
        }
        break;
    case VK_RIGHT:
        if (shown)
            h = std::min(ctrl ? h + visible / 4 : h + 1, pointCount - 1);
        else if (pointCount > 0)
            h = first;
        break;
    case VK_DELETE:
        RemoveOverlays(-1, nullptr, 1);
        if (pHost != nullptr)
            pHost->RedrawObject(this);
        return 1;
    default:
        consumed = false;
        break;
    }
    if (!consumed)
        return 0;
    // A target outside the points, such as -1 from End with no points loaded, leaves the cursor
    // where it is though the key is used up. Esc reaches the other branch through its h of -1.
    if (h >= 0 && h < pointCount && trendFigure != nullptr) {
        const POINT at = trendFigure->AnchorToPoint(h, PriceAt(h));
        SetCursor(h, at.y, pHost);
    } else if (key == VK_ESCAPE) {
        SetCursor(-1, -1, pHost);
    }
    for (CZqDrawObj* label : {timeLabel, valueLabel})
        if (label != nullptr && label->IsVisible() != 0)
            label->SetVisible(false, pHost);
    if (trendFigure != nullptr && trendFigure->firstVisible != first && pHost != nullptr) {
        repaintRect = bounds;
        pHost->RedrawObject(this);
    }
    return 1;
}
