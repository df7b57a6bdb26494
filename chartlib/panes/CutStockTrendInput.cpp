// The minute pane's page keys (tick chart, paging with the delayed request, the lower-figure
// cycle, days, the detail report), its commands, its context menu id and menu items, and the
// drops it takes.
#include <algorithm>
#include <cstring>
#include <map>
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/objects/MinuteSubFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/Expression.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr UINT kIntervalStatsCommand = 28716;
constexpr UINT kRemoveOverlayCommand = 28722;
constexpr UINT kDayChartCommand = 30068;
constexpr UINT kTenPercentScaleCommand = 30091;
constexpr UINT kFirstDaysCommand = 30147;
constexpr UINT kLastDaysCommand = 30157;
constexpr UINT kSwitchDelayMs = 150;
// The timers of the panes: a small id per pane, found again among the live panes.
constexpr UINT_PTR kFirstSwitchTimerId = 0x7E00;

// Maps timer ids to live panes without owning them. A pane must call ReleaseSwitchTimer before it
// goes away, or OnSwitchTimer could reach a dead pointer.
std::map<UINT_PTR, CCutStockTrend*>& SwitchTimers()
{
    static std::map<UINT_PTR, CCutStockTrend*> timers;
    return timers;
}

MarketType GroupOfStock(const StockEntry* stock) { return stock != nullptr ? MarketGroupOf(stock->key.type) : 0; }

// Next lower kind of the cycle: futures have the open-interest figure.
int NextLowerKind(int kind, bool futures, bool forward)
{
    // Both directions wrap round. Going back from the first of 4 kinds gives (0 + 4 - 1) % 4 = 3,
    // so the index never turns negative; a kind missing from the order is returned unchanged.
    static const int futuresForward[] = {kLowerNone, kLowerOpenInterest, kLowerBuySell, kLowerVolumeRatio};
    static const int stockForward[] = {kLowerNone, kLowerBuySell, kLowerVolumeRatio};
    const int* order = futures ? futuresForward : stockForward;
    const int n = futures ? 4 : 3;
    for (int i = 0; i < n; ++i)
        if (order[i] == kind)
            return order[forward ? (i + 1) % n : (i + n - 1) % n];
    return kind;
}
}  // namespace

// Takes the first free id from 0x7E00 upwards on first use and keeps it for the pane, so that two
// panes sharing one window do not replace each other's timer.
UINT_PTR CCutStockTrend::SwitchTimerId()
{
    if (m_switchTimerId == 0) {
        UINT_PTR id = kFirstSwitchTimerId;
        while (SwitchTimers().count(id) != 0)
            ++id;
        m_switchTimerId = id;
        SwitchTimers()[id] = this;
    }
    return m_switchTimerId;
}

// Stops the timer but keeps the id reserved for the next start. The window may have been destroyed
// in the meantime, hence the check before KillTimer.
void CCutStockTrend::KillSwitchTimer()
{
    if (switchTimer != 0 && m_switchWindow != NULL && ::IsWindow(m_switchWindow))
        ::KillTimer(m_switchWindow, m_switchTimerId);
    switchTimer = 0;
    m_switchWindow = NULL;
}

// The timer is stopped first, since stopping it needs the id that is given up here.
void CCutStockTrend::ReleaseSwitchTimer()
{
    KillSwitchTimer();
    if (m_switchTimerId != 0)
        SwitchTimers().erase(m_switchTimerId);
    m_switchTimerId = 0;
}

int CCutStockTrend::OnSwitchTimer(HWND window, UINT_PTR timerId)
{
    const auto found = SwitchTimers().find(timerId);
    // KillTimer does not remove a timer message already in the queue. After a kill the pane's
    // window is NULL, so such a late message no longer matches and is ignored.
    if (found == SwitchTimers().end() || found->second->m_switchWindow != window)
        return 0;
    CCutStockTrend* pane = found->second;
    // A Windows timer repeats until killed, so it is stopped before the request; one pause of the
    // key gives one request.
    pane->KillSwitchTimer();
    pane->RequestData();
    return 1;
}

// Each call starts the 150 ms wait afresh, so a run of quick key presses leads to a single request
// after the last. Without a window, or when the timer cannot be set, the data is requested at
// once.
void CCutStockTrend::StartSwitchTimer()
{
    KillSwitchTimer();
    const HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    if (window == NULL || ::SetTimer(window, SwitchTimerId(), kSwitchDelayMs, nullptr) == 0) {
        RequestData();
        return;
    }
    m_switchWindow = window;
    switchTimer = static_cast<int>(m_switchTimerId);
}

// What a page key does depends on the chart: a past-day chart moves to another day, the others to
// the next or previous security. Returns 0 only when an ordinary chart has no security to go to.
int CCutStockTrend::PageKey(int forward)
{
    if ((style & kTrendPastDay) != 0) {
        // The day is chosen by the command window, so the page key is passed on as an arrow key
        // followed by Enter.
        if (const HWND window = GetCommandWindow(host)) {
            ::SendMessageA(window, WM_KEYDOWN, forward != 0 ? VK_RIGHT : VK_LEFT, 0);
            ::SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        }
        return 1;
    }
    StockEntry* next = host != nullptr ? host->NextPagingStock(stock, forward) : nullptr;
    if ((style & kTrendMultiDay) != 0) {
        if (next != nullptr) {
            host->SetPaneStock(0, next);
            SetStock(next);
        }
        style |= kTrendMultiDay;
        // Builds the command that stands for the present number of days: 3 gives 30149, which
        // OnChartCommand turns back into 3.
        OnChartCommand(static_cast<UINT>(kFirstDaysCommand - 1 + pastDays));
        // Must come after OnChartCommand, which sets this to 0 outside the tick chart; with 1 the
        // history batch also asks for day 0.
        leftTickMode = 1;
        RequestData();
        return 1;
    }
    if (next == nullptr)
        return 0;
    host->SetPaneStock(0, next);
    SetStock(next);
    if (floatBox != nullptr) {
        // The pane in the floating box is laid out again for the new security, but only if the
        // host reports a rectangle with some area.
        RECT layout{};
        host->GetLayoutRect(&layout);
        if (layout.right > layout.left && layout.bottom > layout.top)
            Layout(&layout, host, 0);
    }
    if (host->IsSpecialPage() != 0)
        return 1;
    // Holding the key steps through the securities; only the one it stops at is asked for.
    StartSwitchTimer();
    return 1;
}

// Returns 1 even where the cycle does not apply, as in the tick chart, for forex and outer markets
// or with the ETF figure, so the key counts as used.
int CCutStockTrend::CycleLowerFigure(bool forward)
{
    const MarketType group = GroupOfStock(stock);
    if ((style & kTrendTickChart) != 0 || group == kGroupForex || group == kGroupOuter || host == nullptr)
        return 1;
    if (lowerKind == kLowerEtf)
        return 1;
    lowerKind = NextLowerKind(lowerKind, group == kGroupFutures, forward);
    CRect client;
    host->GetDrawRect(client);
    // The choice of lower figure changes how the pane's area is shared out, so the bounds are set
    // again before the new figure is used.
    SetBounds(&client, host);
    if (!forward && lowerKind == kLowerVolumeRatio && volumeRatioFigure != nullptr)
        volumeRatioFigure->SetCursorAndTitle(cursorIndex, host, nullptr);
    // requestFlags[0] goes with the buy and sell figure and requestFlags[1] with open interest.
    // The remaining kinds clear both and ask for nothing.
    if (lowerKind == kLowerBuySell) {
        requestFlags[0] = 1;
        RequestData();
    } else if (lowerKind == kLowerOpenInterest) {
        requestFlags[1] = 1;
        RequestData();
    } else {
        requestFlags[0] = requestFlags[1] = 0;
    }
    return 1;
}

int CCutStockTrend::OnKeyMessage(UINT key, UINT, UINT)
{
    // Without the host's data object no key is handled.
    if (GetMainDataObject(host) == nullptr)
        return 0;
    switch (key) {
    case VK_TAB:
        ToggleTickChart();
        return 1;
    case VK_PRIOR:
    case VK_NEXT:
        // Another security: the page's selected day no longer applies.
        if (SelectedDayClearer clearer = GetSelectedDayClearer())
            clearer(host);
        return PageKey(key == VK_NEXT ? 1 : 0);
    case VK_END:
    case VK_MULTIPLY:
    case VK_OEM_PERIOD:
        return CycleLowerFigure(true);
    case VK_HOME:
    case VK_DIVIDE:
    case VK_OEM_2:
        return CycleLowerFigure(false);
    case VK_UP:
    case VK_DOWN:
        // The day step is made, yet 0 is returned, so the caller sees the key as not handled.
        StepDays(key == VK_DOWN ? 1 : -1);
        return 0;
    case VK_F1:
    case VK_F2: {
        if (host == nullptr)
            return 1;
        // Windows gives the same number for this name throughout the session, so registering it
        // once is enough.
        static const UINT detailMessage = ::RegisterWindowMessageA("VEL_OPEN_DETAIL_REPORT");
        DetailReportRecord record;
        record.openType = key == VK_F1 ? 97 : 98;
        record.request = host->GetOpenRequest();
        record.security = stock;
        // The record lives on the stack, so its address is valid only while this call runs.
        host->ChartCommand(static_cast<int>(detailMessage), reinterpret_cast<LPARAM>(&record));
        return 1;
    }
    default:
        return 0;
    }
}

int CCutStockTrend::OnCommand(UINT command, LPARAM arg)
{
    // When the argument repeats the command number, the call only asks whether scale mode 2 is on;
    // nothing is switched.
    if (command == kTenPercentScaleCommand && arg == static_cast<LPARAM>(kTenPercentScaleCommand))
        return scaleMode == 2 ? 1 : 0;
    if (command == kIntervalStatsCommand) {
        if (host != nullptr)
            host->ChartCommand(static_cast<int>(kIntervalStatsCommand), reinterpret_cast<LPARAM>(this));
    } else if (command == kRemoveOverlayCommand) {
        RemoveOverlays(1, nullptr, 1);
    } else if (command == kTenPercentScaleCommand) {
        SwitchTrendScaleMode(&scaleFraction, &scaleMode, static_cast<int>(arg));
    } else if (command == kDayChartCommand || (command >= kFirstDaysCommand && command <= kLastDaysCommand)) {
        // The day count and style must be settled first, because the history requests are built
        // from them.
        OnChartCommand(command);
        RequestData();
    }
    // The figure under the mouse gets the command as well, even after the pane has acted on it;
    // its acceptance alone is enough for a result of 1.
    if (hoverFigure != nullptr && hoverFigure->IsVisible() != 0 && hoverFigure->OnCommand(command, arg) != 0)
        return 1;
    return command == kIntervalStatsCommand || command == kRemoveOverlayCommand || command == kDayChartCommand ||
                   command == kTenPercentScaleCommand ||
                   (command >= kFirstDaysCommand && command <= kLastDaysCommand)
               ? 1
               : 0;
}

// Normally just names the menu that fits the page and style, with -1 where the style rules one
// out. For the ETF figure the menu is shown and its choice carried out right here, and -100 is
// returned.
int CCutStockTrend::GetMenuId(UINT, int, int)
{
    if (lowerKind != kLowerEtf) {
        if (host != nullptr && host->IsSpecialPage() != 0)
            return host->TestPageFlags(0x1000000) != 0 ? 24310 : 31901;
        return (style & (kTrendNoContextMenu | kTrendSmallChart)) != 0 ? -1 : 24300;
    }
    // The ETF chart shows its own line menu; the page shows none after it.
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kEtfLineMenu));
    HMENU popup = menu != NULL ? ::GetSubMenu(menu, 0) : NULL;
    if (popup != NULL) {
        MarkEtfLines(popup);
        POINT at{};
        ::GetCursorPos(&at);
        const HWND window = host != nullptr ? host->GetHostWindow() : NULL;
        // With TPM_RETURNCMD the chosen id comes back as the result instead of being sent to the
        // window; 0 means the menu was closed without a choice.
        const int chosen = ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr);
        if (chosen != 0)
            ApplyEtfLineChoice(chosen);
    }
    // A loaded menu that belongs to no window must be destroyed by hand; this also frees its
    // pop-up, so it has to wait until the choice is made.
    if (menu != NULL)
        ::DestroyMenu(menu);
    return -100;
}

// Calls itself for each pop-up and ticks the lines that have an entry in etfLineMaps[0], the same
// map ApplyEtfLineChoice changes.
void CCutStockTrend::MarkEtfLines(HMENU menu) const
{
    // The pop-ups hold the line items; the top level holds 30219.
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            MarkEtfLines(sub);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if (id != kEtfBackCommand && id != static_cast<UINT>(-1))
            ::CheckMenuItem(menu, id,
                            MF_BYCOMMAND | (etfLineMaps[0].Find(static_cast<int>(id)) != nullptr ? MF_CHECKED : MF_UNCHECKED));
    }
}

// Each choice works as a switch: a line present in the map is removed, an absent one is added, and
// data is requested either way. The back command only goes to the command window and leaves the
// lines as they are.
void CCutStockTrend::ApplyEtfLineChoice(int id)
{
    if (id == static_cast<int>(kEtfBackCommand)) {
        if (const HWND window = GetCommandWindow(host))
            ::SendMessageA(window, WM_COMMAND, kEtfBackCommand, 0);
        return;
    }
    // A new line starts with its default settings and a value for every slot.
    if (!etfLineMaps[0].Remove(id))
        etfLineMaps[0].AddKeys({id}, pointCapacity);
    RequestData();
}

// Adjusts the given menu in place before it is shown; the result is nullptr in every case, so
// there is no text to use.
CString* CCutStockTrend::GetBackMenuText(LPARAM menuParam)
{
    const HMENU menu = reinterpret_cast<HMENU>(menuParam);
    if (menu == NULL)
        return nullptr;
    // The open-interest item is kept for futures only, matching the kinds CycleLowerFigure offers.
    if (GroupOfStock(stock) != kGroupFutures)
        ::DeleteMenu(menu, 28406, MF_BYCOMMAND);
    // Kinds and item ids are paired explicitly because the ids do not follow the order of the
    // cycle.
    static const std::pair<int, UINT> radios[] = {
        {kLowerNone, 28403}, {kLowerBuySell, 28405}, {kLowerVolumeRatio, 28404}, {kLowerOpenInterest, 28406}};
    for (const auto& [kind, item] : radios)
        if (kind == lowerKind)
            ::CheckMenuRadioItem(menu, 28403, 28406, item, MF_BYCOMMAND);
    if ((style & kTrendMultiDay) != 0) {
        // The item ids follow the day count: 3 past days give 30149, and 0 selects the single-day
        // item.
        const UINT item = pastDays == 0 ? kDayChartCommand : static_cast<UINT>(pastDays + kFirstDaysCommand - 1);
        ::CheckMenuRadioItem(menu, kDayChartCommand, kLastDaysCommand, item, MF_BYCOMMAND);
    }
    return nullptr;
}

int CCutStockTrend::OnDropMessage(HWND window, UINT message, WPARAM code, LPARAM record)
{
    // The record carries object and data addresses: only a drag of this process is read.
    if (!AfxCameFromThisProcess(window, message, code, record))
        return 0;
    return OnDropData(code, record);
}

// Takes a formula or a security dropped on the pane. A finished drop returns 0 just like a refused
// one, so only the answer to code 4096 carries information.
int CCutStockTrend::OnDropData(WPARAM code, LPARAM data)
{
    if ((style & 0x684000) != 0)
        return 0;
    // This code only asks whether there is something to drop; the record is not read.
    if (code == 4096)
        return data != 0 ? 1 : 0;
    if (code == 4117 || data == 0)
        return 0;
    const auto* record = reinterpret_cast<const MinuteDropRecord*>(data);
    switch (record->kind) {
    case -9999:
    case 14: {
        CDrawTechKLine* target = nullptr;
        // The cast is valid only for kind 14. For kind -9999 the same pointer holds text, so
        // formula must not be used in that branch.
        auto* formula = static_cast<CExpression*>(record->data);
        if (record->kind == -9999) {
            target = static_cast<CDrawTechKLine*>(record->object);
            if (target == nullptr || record->data == nullptr)
                return 0;
            target->RebindFormula(static_cast<const char*>(record->data), nullptr);
        } else {
            if (formula == nullptr)
                return 0;
            // A formula with flag 0x100 goes to the price figure. Any other goes to the clicked
            // lower figure if it is the volume ratio, buy and sell or open interest one, and to
            // the volume figure if not.
            CZqBase* clicked = clickedFigure;
            if (formula->TestFlags(0x100) != 0)
                target = trendFigure;
            else if (clicked != nullptr && (clicked == static_cast<CZqBase*>(volumeRatioFigure) ||
                                            clicked == static_cast<CZqBase*>(buySellFigure) ||
                                            clicked == static_cast<CZqBase*>(openInterestFigure)))
                target = dynamic_cast<CDrawTechKLine*>(clicked);
            else
                target = volumeFigure;
            if (target == nullptr)
                return 0;
            target->RebindFormula(nullptr, formula);
        }
        // The bars are filled again and handed to the figures after the rebinding, so the new
        // formula works on the present data.
        FillDataSourceBars(pointCount, 0);
        HandBarsToFigures(0, 0);
        if (record->kind == 14) {
            pageIndex = -1;
            ScrollTickPage(0, host);
        }
        return 0;
    }
    case 13: {
        const auto* code = static_cast<const uint8_t*>(record->data);
        if (code == nullptr)
            return 0;
        StockKey key;
        // The key starts after a 4-byte integer; copying it out avoids relying on the alignment of
        // the dropped bytes.
        std::memcpy(&key, code + sizeof(int32_t), sizeof(key));
        StockEntry* security = FindStockOrDefault(&key, true);
        if (security == nullptr || AddOverlay(security, host) == nullptr)
            return 0;
        if (host != nullptr) {
            host->UnregisterAll();
            AttachHost(host, 1);
            host->Relayout(0, 0, 0, 0, 0);
        }
        RequestData();
        return 0;
    }
    default:
        return 0;
    }
}

// With no figure under the mouse, the visible figures are tried in turn until one takes the click.
// With one, only that figure is asked, and a hidden figure or one of another type ends the
// handling.
int CCutStockTrend::OnRButtonDown(UINT flags, int x, int y, int, int)
{
    if (host == nullptr)
        return 0;
    const POINT pt{x, y};
    if (hoverFigure == nullptr) {
        for (CDrawTechKLine* figure : OwnFigures()) {
            uint8_t code = 0;
            if (figure->IsVisible() != 0 && figure->OnRButtonDown(static_cast<int>(flags), pt, host, &code) != 0)
                return 1;
        }
        return 0;
    }
    auto* hover = dynamic_cast<CDrawTechKLine*>(hoverFigure);
    if (hover == nullptr || hover->IsVisible() == 0)
        return 0;
    // Goes in as 1 for the figure under the mouse, where the loop above passes 0, and the figure
    // may change it to tell what should follow.
    uint8_t code = 1;
    if (hover->OnRButtonDown(static_cast<int>(flags), pt, host, &code) == 0)
        return 0;
    // The figure wants the context menu of the button's release.
    if (code == 2)
        if (const HWND window = host->GetHostWindow())
            ::SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    return 1;
}
