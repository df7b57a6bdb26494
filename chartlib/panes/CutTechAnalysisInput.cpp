// The K-line pane's keys of the page view (zoom, paging, F-keys and the figures' zoom records),
// its zoom undo stack, the cross-hair switch and the magnifier box.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KeyboardText.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {
// A saved zoom state: byte kind, float unit width, float bar index, 32-bit next (always 0).
constexpr int kZoomItemSize = 13;

// Copies the fields with memcpy because the floats sit at odd offsets, 1 and 5, right after the
// kind byte. The last four bytes of the 13 are not read.
FigureSelection SelectionOf(const uint8_t* item)
{
    FigureSelection request;
    request.kind = item[0];
    std::memcpy(&request.value, item + 1, 4);
    std::memcpy(&request.index, item + 5, 4);
    return request;
}
}  // namespace

bool CCutTechAnalysis::IsCrossHairOption() { return (GetPublicData()->m_displayFlags[0] & kCrossHairOption) != 0; }
void CCutTechAnalysis::SetCrossHairOption(bool on)
{
    if (on)
        GetPublicData()->m_displayFlags[0] |= kCrossHairOption;
    else
        GetPublicData()->m_displayFlags[0] &= ~kCrossHairOption;
}

// The stack owns its items as plain byte arrays, so the memory is released before RemoveAt drops
// the pointer to it. An empty stack is left alone.
void CCutTechAnalysis::PopZoomItem()
{
    if (zoomStack.GetSize() == 0)
        return;
    delete[] static_cast<uint8_t*>(zoomStack.GetAt(zoomStack.GetSize() - 1));
    zoomStack.RemoveAt(zoomStack.GetSize() - 1);
}

void CCutTechAnalysis::ClearZoomStack()
{
    while (zoomStack.GetSize() > 0)
        PopZoomItem();
}

// Children that are not K-line figures fail the dynamic_cast and are skipped. The walk goes by
// index, so an action must not add or remove children; KeyDelete collects ids first for that
// reason.
void CCutTechAnalysis::ForEachFigure(const std::function<void(CDrawTechKLine*)>& action) const
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i))))
            action(figure);
}

// Answers 1 when the record was used. Key 1024 passes kinds 3 and 4 to the figures without saving
// anything and empties the undo stack on kind 5; key 1025 zooms with kinds 1 and 2 and can push a
// state to return to.
int CCutTechAnalysis::TakeZoomRecord(UINT key, const FigureSelection* record)
{
    if (record == nullptr)
        return 0;
    if (key == 1024) {
        if (record->kind == 3 || record->kind == 4) {
            ForEachFigure([&](CDrawTechKLine* f) { f->OnZoomRequest(record); });
            if (host != nullptr)
                host->RedrawObject(this);
            return 1;
        }
        if (record->kind == 5) {
            ClearZoomStack();
            return 1;
        }
        return 0;
    }
    if (key != 1025 || (record->kind != 1 && record->kind != 2))
        return 0;
    ForEachFigure([&](CDrawTechKLine* f) { f->OnZoomRequest(record); });
    // The item must hold at least 13 bytes. The pane keeps its own copy, so the sender's buffer
    // need not outlive the call. Without an item the zoom still happens, but it adds nothing to
    // undo.
    if (record->item != nullptr) {
        auto* copy = new uint8_t[kZoomItemSize];
        std::memcpy(copy, record->item, kZoomItemSize);
        zoomStack.Add(copy);
    }
    repaintRect = bounds;
    if (host != nullptr)
        host->RedrawObject(this);
    return 1;
}

int CCutTechAnalysis::OnZoomRecordMessage(HWND window, UINT message, WPARAM key, LPARAM record)
{
    // Both key numbers lie above the virtual-key range, which ends below 256, so no key on the
    // keyboard can be mistaken for a zoom record.
    if (message != WM_KEYDOWN || (key != 1024 && key != 1025))
        return 0;
    // The record is an address: only a sender of this process may hand one.
    if (!AfxCameFromThisProcess(window, message, key, record))
        return 0;
    return TakeZoomRecord(static_cast<UINT>(key), reinterpret_cast<const FigureSelection*>(record));
}

void CCutTechAnalysis::PlaceMagnifierAfterZoom()
{
    if (cursorBar >= 1 && modeByte != 1 && modeByte != 2)
        PlaceFloating(1, RECT{});
}

void CCutTechAnalysis::AskOlderBars(int count)
{
    if (count <= 0 || stock == nullptr)
        return;
    periodBlock.count = static_cast<int16_t>(count);
    requestPending = 0;
    SendRequests(&stock->key, periodType, AdvanceRequestSequence(0), 1);
}

// Answers 0 when there is no neighbour to page to, which lets OnKeyDown go on with the key. The
// value SetStock returns becomes the bar count of the period block before any data is requested.
int CCutTechAnalysis::PageSecurity(int forward)
{
    CZqView* view = host;
    if (view == nullptr)
        return 0;
    StockEntry* next = view->NextPagingStock(stock, forward);
    if (next == nullptr)
        return 0;
    view->SetPaneStock(0, next);
    if (dataSets.GetSize() > 0)
        mainDataSet = dataSets.GetAt(0);
    periodBlock.count = static_cast<int16_t>(SetStock(next));
    if (modeByte == 1)
        ShowSeriesAsMain();
    if (view->IsSpecialPage() == 0)
        RequestData();
    return 1;
}

// A nonzero answer ends the key's handling in OnKeyDown. Left, Up and Down do their work here and
// still return 0, so the cursor step or the cursor's new placement can follow there.
int CCutTechAnalysis::OnKeyMessage(UINT key, UINT wParam, UINT lParam)
{
    if (dataSets.GetSize() == 0)
        return 0;
    switch (key) {
    case VK_RETURN:
        // The keyboard wizard's "08" is the period key.
        if (ReadKeyboardText() == "08") {
            // The text is cleared before the period changes; if it stayed, the next Enter would
            // change the period again.
            ClearKeyboardText();
            return OnKeyMessage(VK_F8, wParam, lParam);
        }
        return 0;
    case VK_PRIOR:
    case VK_NEXT:
        return PageSecurity(key == VK_NEXT ? 1 : 0);
    case VK_LEFT:
        AskOlderBars(GetMoreHistoryCount());
        return 0;
    case VK_UP:
        if (zoomLevel < 0)
            zoomLevel = 0;
        ApplyZoom(1, host, 0);
        PlaceMagnifierAfterZoom();
        return 0;
    case VK_DOWN: {
        // The count is read before zooming out, so it describes the view as it was when the key
        // came. Older bars are asked for only if the zoom did not answer with a negative value.
        const int more = GetMoreHistoryCount();
        const int result = ApplyZoom(-1, host, 0);
        PlaceMagnifierAfterZoom();
        if (result >= 0 && more > 0)
            AskOlderBars(more);
        else if (more > 0)
            moreHistoryPending = 0;
        return 0;
    }
    case VK_F1:
    case VK_F2:
        OpenDataWindow();
        return 1;
    case VK_F8:
        CyclePeriod(0, 0);
        return 1;
    case 1026:
        return wParam == lParam && wParam != 0 ? 1 : 0;
    default:
        return 0;
    }
}

void CCutTechAnalysis::OpenDataWindow()
{
    if (host == nullptr || mainDataSet == nullptr)
        return;
    // The record is a local whose bars belong to the main data set, so the receiver can use its
    // address only until ChartCommand returns.
    DataWindowRecord record;
    record.kind = 101;
    record.bars = mainDataSet->GetBars();
    record.count = mainDataSet->GetBarCount();
    record.security = stock;
    host->ChartCommand(kDataWindowCommand, reinterpret_cast<LPARAM>(&record));
}

// Undoes one saved zoom per call, newest first. Only when none is left does it run the base
// restore and take down the cross-hair and the floating boxes.
int CCutTechAnalysis::RestoreState()
{
    if (zoomStack.GetSize() > 0) {
        const FigureSelection request =
            SelectionOf(static_cast<const uint8_t*>(zoomStack.GetAt(zoomStack.GetSize() - 1)));
        ForEachFigure([&](CDrawTechKLine* f) { f->OnZoomRequest(&request); });
        PopZoomItem();
        return 1;
    }
    const int result = CCutBase::RestoreState();
    crossHair = 0;
    PlaceFloating(0, RECT{});
    if (IsVisible() != 0)
        OnNotify(host, 0, 0);
    return result;
}

void CCutTechAnalysis::SetMode(int n)
{
    if (n != 0) {
        // Stores n + 1, so mode 1 gives 2, distinct from the 1 that ToggleCrossHair and SetCursor
        // use.
        crossHair = n + 1;
        if (cursorBar < 0 && host != nullptr)
            host->ShowFloatingBox(0);
        return;
    }
    crossHair = 0;
    cursorBar = -1;
    PlaceFloating(0, RECT{});
}

void CCutTechAnalysis::ToggleCrossHair(int code, CZqView* pHost)
{
    // Codes below 1 are not a toggle: they go to the focused figure, and the option stays as it
    // is.
    if (code < 1) {
        if (focusFigure != nullptr)
            focusFigure->MoveHandleTo(code, 0, 0, pHost);
        return;
    }
    if (IsCrossHairOption()) {
        // Runs while the option is still on, because SetCursor keeps the horizontal line's height
        // only then.
        SetCursor(-1, -1, pHost);
        crossHair = -1;
        PlaceFloating(0, RECT{});
        SetCrossHairOption(false);
        if (floatBox != nullptr)
            floatBox->GetBounds(&repaintRect);
        if (pHost != nullptr)
            pHost->RedrawObject(this);
        return;
    }
    crossHair = 1;
    cursorBar = -1;
    if (modeByte != 1 && modeByte != 2)
        PlaceFloating(1, RECT{});
    SetCrossHairOption(true);
    POINT cursor;
    // Shifting the pointer by one pixel makes Windows send a mouse move, so the pane learns the
    // pointer's place without waiting for the user. The bar was just reset to -1.
    if (::GetCursorPos(&cursor))
        ::SetCursorPos(cursor.x, cursor.y + 1);
}

void CCutTechAnalysis::MoveHandleTo(int code, int x, int y, CZqView* pHost)
{
    if (focusFigure == nullptr)
        return;
    if (code < 0) {
        focusFigure->MoveHandleTo(code, x, y, pHost);
        return;
    }
    // The figure answers with the bar plus one, so 8 means bar 7, and 0 or less means there is no
    // bar to move to.
    const int answer = focusFigure->HitTestHandles(x, y, pHost, 1, 0);
    if (answer <= 0 || !IsCrossHairOption())
        return;
    int bar = answer - 1;
    if (answer == cursorBar + 1) {
        if (pHost != nullptr && pHost->TestActiveStyle(0x10000) != 0)
            return;
        bar = cursorBar;
    }
    SetCursor(bar, y, pHost);
}

void CCutTechAnalysis::PlaceFloating(int show, RECT rect)
{
    CCutBase::PlaceFloating(show, rect);
    if (magnifierBox == nullptr)
        return;
    RECT box;
    magnifierBox->GetBounds(&box);
    // A box that has no size yet gets the default one, measured from its own left and top.
    if (box.right - box.left == 0 || box.bottom - box.top == 0) {
        box.right = box.left + kMagnifierWidth;
        box.bottom = box.top + kMagnifierHeight;
    }
    magnifierBox->SetBounds(&box, host);
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    // The magnifier shows only over narrow bars: a unit width of 3.0 still shows it, 3.5 hides it,
    // and so does a missing main figure.
    const bool narrow = main != nullptr && main->unitWidth <= 3.0f;
    magnifierBox->SetVisible(show != 0 && narrow, host);
}

// The order decides: mode 1 wins over the time axis, and the axis over the figures. The last two
// menus need both a figure under the point and a special page.
int CCutTechAnalysis::GetMenuId(UINT, int x, int y)
{
    if (modeByte == 1)
        return 26034;
    if (InTimeAxisStrip(bottomFigure, x, y))
        return 26033;
    const POINT point{x, y};
    if (FigureAt(point) == nullptr || host == nullptr || host->IsSpecialPage() == 0)
        return 24400;
    return host->TestPageFlags(0x1000000) != 0 ? 24410 : 31900;
}

bool CCutTechAnalysis::InTimeAxisStrip(const CDrawTechKLine* figure, int x, int y)
{
    if (figure == nullptr || figure->GetPainter() == nullptr)
        return false;
    const CRect& r = figure->bounds;
    // The strip is the bottom margin, with its last row included and the right edge excluded. With
    // a bottom of 400 and a margin of 20, rows 381 to 400 belong to it.
    return x >= r.left && x < r.right && y >= r.bottom - figure->GetPainter()->GetBottomMargin() + 1 &&
           y <= r.bottom;
}
