// The K-line figure's answers to the pointer: clicks on the value axis, the title strip and
// the title items, the button handlers, the context menus and the figure's own commands.
#include <algorithm>
#include "chartlib/objects/ClickFileOpen.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureLineHit.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

namespace {

// The first two masks go through Option() to the shared option flags, while kStyleOverlay is
// tested with TestStyle on the figure itself, so the two kinds must not be swapped.
constexpr uint32_t kOptionAxisRight = 0x100000;
constexpr uint32_t kOptionFreeDrag = 0x1000;
constexpr uint32_t kStyleOverlay = 0x40000;
// What the internal click test answers besides 0 and 1: the figure is gone.
constexpr int kClickDeletedFigure = 2;

bool Option(uint32_t bit)
{
    return GetPublicData()->TestStyleFlags(static_cast<int32_t>(bit)) != 0;
}

void CheckItem(HMENU menu, UINT id)
{
    ::CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

// Removes an item and a separator it leaves doubled.
void RemoveItem(HMENU menu, UINT id)
{
    // The count is read once and goes stale after a deletion, which is harmless because the loop
    // returns right after the first match.
    const int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (::GetMenuItemID(menu, i) != id)
            continue;
        ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        MENUITEMINFOA a{sizeof(a), MIIM_FTYPE};
        MENUITEMINFOA b{sizeof(b), MIIM_FTYPE};
        // After the deletion the item that followed sits at i, so i - 1 and i are the new
        // neighbours. With n = 5 and i = 2 four items remain and positions 1 and 2 are compared.
        // An item removed from either end has just one neighbour, so nothing more is deleted.
        if (i > 0 && i < n - 1 && ::GetMenuItemInfoA(menu, static_cast<UINT>(i - 1), TRUE, &a) &&
            ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &b) && (a.fType & MFT_SEPARATOR) &&
            (b.fType & MFT_SEPARATOR))
            ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        return;
    }
}

}  // namespace

// The caller owns the returned menu and must destroy it, which ShowFigureMenu does. Check marks
// and removals are applied to its first submenu, the part that is displayed.
HMENU CDrawTechKLine::LoadFigureMenu(int menuId)
{
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
    HMENU popup = menu != NULL ? ::GetSubMenu(menu, 0) : NULL;
    // A resource without a submenu is freed here, since the caller gets NULL and could not free
    // it.
    if (popup == NULL) {
        if (menu != NULL)
            ::DestroyMenu(menu);
        return NULL;
    }
    // The data set's key wins; the stock's key steps in when there is no data set or its type is
    // 0.
    StockKey key = dataSet != nullptr ? dataSet->GetStockKey() : StockKey{};
    if (key.type == 0 && stock != nullptr)
        key = stock->key;
    const bool forex = MarketGroupOf(key.type) == kGroupForex;
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    switch (menuId) {
    case 26033:
        if (!forex)
            RemoveItem(popup, 30063);
        break;
    case 26010: {
        const int type = painter != nullptr ? painter->GetScaleType() : 0;
        const uint32_t flags = painter != nullptr ? painter->GetFlags() : 0;
        // Exactly one scale item is checked. The scale type decides first and the flag bit counts
        // just for the remaining types: type 5 gives 28746 whatever the flags are, type 0 gives
        // 28732 with the bit set and 28733 without it.
        UINT item = type == 8 ? 28745 : type == 7 ? 28747 : type == 5 ? 28746 : type == 4 ? 28744
                    : (flags & 0x2000000) != 0 ? 28732 : 28733;
        CheckItem(popup, item);
        if ((figureStyle & kFigureInverted) != 0)
            CheckItem(popup, 28736);
        if (pane != nullptr && pane->GetInvertedRate() != 0)
            CheckItem(popup, 28734);
        if (!forex)
            RemoveItem(popup, 28734);
        break;
    }
    case 26009:
    case 26080:
        // The series' line kind command doubles as the id of the menu item to check; 0 means no
        // item is marked.
        if (series != nullptr && series->IsBarSeries() && series->GetLineKindCommand() != 0)
            CheckItem(popup, static_cast<UINT>(series->GetLineKindCommand()));
        break;
    case 26015:
        ::SetMenuDefaultItem(popup, 30313, FALSE);
        break;
    default:
        break;
    }
    return menu;
}

namespace {

// Shows the pop-up of a loaded menu at the point through the host and destroys the menu.
int ShowFigureMenu(CZqView* pHost, HMENU menu, POINT pt, HWND window)
{
    // A menu that failed to load yields 0, which OnRButtonUp passes on as an unhandled click.
    if (menu == NULL)
        return 0;
    pHost->ShowPopupMenu(::GetSubMenu(menu, 0), pt.x, pt.y, window, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 0, 0);
    ::DestroyMenu(menu);
    return 1;
}

// The click test with the deletion told apart.
int AreaClick(CDrawTechKLine* f, int kind, POINT pt, uint8_t* hitCode);

}  // namespace

// The result can be 2 as well as 1. After a 2 the caller must not touch this figure again.
int CDrawTechKLine::HandleAreaClick(int kind, POINT pt, uint8_t* hitCode)
{
    return AreaClick(this, kind, pt, hitCode);
}

namespace {

// Tests the regions in a fixed order: value axis, title at the left of the strip, rest of the
// strip, then the painter's title items. 0 leaves the click to the caller, and hitCode is then
// unchanged.
int AreaClick(CDrawTechKLine* f, int kind, POINT pt, uint8_t* hitCode)
{
    CZqView* pHost = f->host;
    if (pHost == nullptr)
        return 0;
    uint8_t scratch = 0;
    if (hitCode == nullptr)
        hitCode = &scratch;
    const RECT& plot = f->plotRect;
    const CRect& box = f->bounds;
    const bool inHeight = pt.y >= box.top && pt.y < box.bottom;
    const bool axisRight = Option(kOptionAxisRight);
    // The axis is the strip between bounds and plot on the side the option picks. With the option
    // off, bounds.left 0 and plot.left 60, x from 0 to 59 belongs to it and 60 is already plot.
    const bool inAxis = inHeight && (axisRight ? pt.x >= plot.right && pt.x < box.right
                                               : pt.x >= box.left && pt.x < plot.left);
    const HWND window = f->HostWindow(pHost);
    FigureHostPane* pane = f->dataSet != nullptr ? f->dataSet->GetHostPane() : nullptr;
    if (inAxis) {
        *hitCode = 14;
        if (pHost->PaneKindOf(nullptr) == 3 || f->IsInAnalysisMode())
            return 1;
        // Without a pane the rectangle is empty, and PtInRect is false for an empty rectangle, so
        // the click falls through to the scale menu test.
        RECT label = pane != nullptr ? pane->GetPeriodLabelRect() : RECT{};
        if (::PtInRect(&label, pt)) {
            ShowFigureMenu(pHost, f->LoadFigureMenu(26033), pt, window);
        } else if (kind == 2) {
            // The point is stored before the menu opens, so a command chosen from it finds this
            // click and not an earlier one.
            f->scalePoint = pt;
            ShowFigureMenu(pHost, f->LoadFigureMenu(26010), pt, window);
        }
        return 1;
    }
    const bool inTitleRow = pt.y >= box.top && pt.y < plot.top && pt.x >= plot.left && pt.x < plot.right;
    // titleWidth splits the strip: with plot.left 60 and a width of 80, x from 60 to 139 opens the
    // figure menu and 140 onwards goes to the painter.
    if (inTitleRow && pt.x < plot.left + f->titleWidth) {
        *hitCode = 15;
        const bool bars = f->series != nullptr && f->series->IsBarSeries();
        ShowFigureMenu(pHost, f->LoadFigureMenu(bars ? 26009 : 26006), pt, window);
        return 1;
    }
    if (inTitleRow) {
        *hitCode = 14;
        if (f->painter != nullptr)
            f->painter->OnTitleValueClick(pt);
        return 1;
    }
    if (f->series == nullptr || f->painter == nullptr)
        return 0;
    int code = 0;
    if (f->painter->HitTestTitleItem(pt, &code) < 0)
        return 0;
    // Kept because item code 512 counts as handled yet must leave the caller's hit code as it came
    // in.
    const uint8_t before = *hitCode;
    *hitCode = 19;
    // Deletion has its own return value so that OnRButtonUp can leave before reading a member.
    // Without a pane the click is swallowed and the figure stays.
    if (code == 64) {
        if (pane != nullptr) {
            pane->DeleteFigure(f);  // the figure is gone from here on
            return kClickDeletedFigure;
        }
        return 1;
    }
    if (code == 512)
        *hitCode = before;
    else
        pHost->ChartCommand(28741, code);
    return 1;
}

}  // namespace

namespace {
// The one figure whose painter marks a selection.
CDrawTechKLine* g_selectedFigure = nullptr;
}  // namespace

// g_selectedFigure is a bare pointer that SelectSeriesAt dereferences, so it has to be cleared
// here before the figure it names goes away. The argument is merely compared, never followed.
void ForgetSelectedFigure(const CDrawTechKLine* figure)
{
    if (g_selectedFigure == figure)
        g_selectedFigure = nullptr;
}

int CDrawTechKLine::SelectSeriesAt(POINT pt)
{
    // A point outside the plot or a hidden series returns early and keeps the present selection; a
    // miss inside the plot clears it.
    if (series == nullptr || painter == nullptr || series->IsHidden() || pt.x < plotRect.left ||
        pt.x >= plotRect.right || pt.y < plotRect.top || pt.y >= plotRect.bottom)
        return -1;
    const int before = painter->GetSelectedSeries();
    // The view may reach past the last bar: with 100 visible, 250 bars and firstVisible 200, 50
    // remain. Zero or less counts as a miss.
    const int shown = std::min(visibleCount, barCount - firstVisible);
    const int hit = shown > 0 ? series->SelectAt(pt, firstVisible, shown) : -1;
    if (hit < 0) {
        painter->SetSelectedSeries(-1);
        ForgetSelectedFigure(this);
    } else {
        CDrawTechKLine* previous = g_selectedFigure;
        g_selectedFigure = this;
        // The selection is unique across figures, so the former holder loses its mark and is
        // redrawn through its own host, which may differ from this one.
        if (previous != nullptr && previous != this && previous->painter != nullptr) {
            previous->painter->SetSelectedSeries(-1);
            if (previous->host != nullptr)
                previous->host->RedrawObject(previous);
        }
    }
    if (painter->GetSelectedSeries() != before && host != nullptr)
        host->RedrawObject(this);
    return hit;
}

int CDrawTechKLine::OnLButtonDown(int kind, POINT pt, uint8_t* hitCode)
{
    // FigureTexts fills clickAction and clickFile while the pointer moves over a bar. Resetting
    // the action to -1 opens the file once until the data window asks again; the press is then
    // processed as usual.
    if (clickAction == 1 && !clickFile.IsEmpty()) {
        OpenClickFile(clickFile, HostWindow(host));
        clickAction = -1;
    }
    // Both nonzero results leave at once, because after a deletion no member may be read.
    if (AreaClick(this, kind, pt, hitCode) != 0)
        return 1;
    if (series == nullptr)
        return 0;
    const uint8_t code = hitCode != nullptr ? *hitCode : 0;
    // Code 1 starts a drag just when the pane is in interval mode, code 17 in any mode.
    const bool drag = (code == 1 && PaneHas(host, kPaneIntervalMode)) || code == 17;
    if (!drag && Option(kOptionFreeDrag) && host != nullptr && host->IsSpecialPage() == 0) {
        int x = pt.x;
        // FindSlotAtX gets the address of a copy, so OnClick still sees the original point.
        const int slot = barSlots.empty() ? -1 : FindSlotAtX(barSlots.data(), unitWidth, &x);
        const int shown = std::min(visibleCount, barCount - firstVisible);
        if (series->OnClick(pt, firstVisible, shown, slot) != -1)
            return 1;
    }
    if (!drag)
        return 0;
    FigureSelection record;
    record.kind = code;
    return TrackDrag(kind, pt.x, pt.y, &record) != 0 ? 1 : 0;
}

int CDrawTechKLine::OnMouseMove(int, POINT pt, uint8_t*)
{
    if (clickAction == 1)
        ::SetCursor(::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_HAND)));
    return pt.y >= bounds.top && pt.y < plotRect.top && pt.x >= plotRect.left && pt.x < plotRect.right ? 1 : 0;
}

int CDrawTechKLine::OnRButtonDown(int kind, POINT pt, CZqView* pHost, uint8_t* hitCode)
{
    if (AreaClick(this, kind, pt, hitCode) != 0)
        return 1;
    if (pHost == nullptr)
        return 0;
    // A redraw is requested while the old line is still selected and again once a new one is hit.
    // A miss leaves selectedLine null.
    if (selectedLine != nullptr)
        pHost->RedrawObject(this);
    selectedLine = HitTestFigureLines(this, pt);
    if (selectedLine != nullptr) {
        pHost->RedrawObject(this);
        return 1;
    }
    const uint8_t code = hitCode != nullptr ? *hitCode : 0;
    if (series != nullptr && Option(kOptionFreeDrag) && pHost->IsSpecialPage() == 0 && code != 1 && code != 18) {
        int x = pt.x;
        const int slot = barSlots.empty() ? -1 : FindSlotAtX(barSlots.data(), unitWidth, &x);
        if (series->OnClick(pt, firstVisible, std::min(visibleCount, barCount - firstVisible), slot) != -1) {
            if (hitCode != nullptr)
                *hitCode = 0;
            return 1;
        }
    }
    if (code != 1 && code != 18)
        return 0;
    FigureSelection record;
    record.kind = code;
    // The code can be 1 or 18 here, which requires a non-null hitCode, so the writes below need no
    // test.
    if (kind == 2 && TrackDrag(2, pt.x, pt.y, &record) != 0) {
        *hitCode = 16;
        return 1;
    }
    if (code == 1) {
        *hitCode = 2;
        return 1;
    }
    return 0;
}

int CDrawTechKLine::OnRButtonUp(int kind, POINT pt, CZqView* pHost, uint8_t* hitCode)
{
    if (pHost == nullptr)
        return 0;
    const int handled = AreaClick(this, kind, pt, hitCode);
    // This must come before the style and series are read, as the figure no longer exists.
    if (handled == kClickDeletedFigure)
        return 1;
    const bool overlay = TestStyle(kStyleOverlay) != 0;
    const bool bars = series != nullptr && series->IsBarSeries();
    if (handled != 0) {
        int menuId = 0;
        if (IsInAnalysisMode() && series != nullptr) {
            if (series->HasFormulaFlag(0x10000000))
                menuId = 26006;
            else if (bars)
                return 1;
        } else {
            menuId = overlay ? 26080 : bars ? 26009 : 26006;
        }
        // The point travels packed, x in the low word and y in the high word: (300, 120) becomes
        // 120 * 65536 + 300 = 7864620.
        return pHost->ChartCommand(menuId, MAKELPARAM(pt.x, pt.y));
    }
    const HWND window = HostWindow(pHost);
    if (selectedLine != nullptr) {
        pHost->RedrawObject(this);
        ShowFigureMenu(pHost, LoadFigureMenu(26015), pt, window);
        return 1;
    }
    if (kind == 0)
        return 0;
    // Kind 38 outranks the overlay style, and that outranks the bar series test.
    const int menuId = kind == 38 ? 26005 : overlay ? 26080 : bars ? 26009 : 26006;
    return ShowFigureMenu(pHost, LoadFigureMenu(menuId), pt, window);
}

int CDrawTechKLine::OnCommand(UINT id, LPARAM arg)
{
    if (id == 28714) {
        const HWND window = HostWindow(host);
        if (window != NULL)
            AfxSendInProcess(window, WM_KEYDOWN, 1025, reinterpret_cast<LPARAM>(&selection));
        return 1;
    }
    if (id == 28739) {
        if (series == nullptr || selection.kind != 1)
            return 0;
        // The selection names its last bar and a length. Index 120 with value 10 gives bars 111 to
        // 120, passed as 111 and 121 because the end is exclusive; index 3 with value 10 is cut to
        // start at 0.
        const int last = std::min(static_cast<int>(selection.index), barCount - 1);
        const int first = std::max(0, last - static_cast<int>(selection.value) + 1);
        series->CopyIntervalData(first, last + 1);
        return 1;
    }
    if (series == nullptr || painter == nullptr)
        return 0;
    // The series sees a command if one of three holds: a percent base is set, the painter flag is
    // on, or one of the formula type's top three bits is set.
    if (painter->GetPercentBase() != -1 || (painter->GetFlags() & 0x100000) != 0 ||
        (static_cast<uint32_t>(series->GetFormulaType()) & 0xE0000000) != 0)
        return series->OnSeriesCommand(id, arg);
    return 0;
}
