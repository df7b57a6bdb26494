// Securities overlaid on the minute chart: adding them (three at most, two beside a compare
// security), their day charts and pushed quotes, selecting and removing them.
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/MinuteMath.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/QuoteSize.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kMostOverlays = 3;
constexpr uint32_t kOverlayFigureStyle = 0x40000;
constexpr uint32_t kOverlayPaintFlags = 0x40;
constexpr int kFirstOverlayColourItem = 7;
constexpr int16_t kDefaultOverlayColourItem = 30;
constexpr UINT kSelectionGesture = 38;
constexpr int kSelectionMenu = 26005;
constexpr UINT kRemoveOverlayCommand = 28722;
// Byte offsets into the answer to an overlay's minute request: the open is read at 200, the high
// at 204 and the low at 208. An answer shorter than kOverlayRecordsAt is not taken.
constexpr size_t kOverlayQuoteAt = 200;
constexpr size_t kOverlayRecordsAt = 312;

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : NULL;
}

// Overlay numbers 0 to 2 use colour items 7 to 9; item 30 stands in for one that is not defined.
const ColorItem* OverlayColour(int number)
{
    const ColorItem* item = GetPublicData()->FindColorItem(static_cast<int16_t>(number + kFirstOverlayColourItem));
    return item != nullptr ? item : GetPublicData()->FindColorItem(kDefaultOverlayColourItem);
}

}  // namespace

// Keeps one figure per key. The order of the list matters: it gives the overlay numbers, and with
// them the colours, and the places of the titles.
void CCutStockTrend::RegisterOverlay(const StockEntry* security, CDrawTOverlayTrend* figure)
{
    if (security == nullptr || figure == nullptr || FindOverlay(security->key) != nullptr)
        return;
    overlays.emplace_back(security->key, figure);
}

CDrawTOverlayTrend* CCutStockTrend::FindOverlay(const StockKey& key) const
{
    for (const auto& [k, figure] : overlays)
        if (k == key)
            return figure;
    return nullptr;
}

// The number is the list's size before RegisterOverlay adds the figure, so the first overlay gets
// 0. Figures without a security or with a key already held are not added.
void CCutStockTrend::AddOverlayFigure(CDrawTOverlayTrend* figure)
{
    if (figure == nullptr || figure->stock == nullptr || FindOverlay(figure->stock->key) != nullptr)
        return;
    figure->SetOwner(this);
    figure->overlayNumber = static_cast<int32_t>(overlays.size());
    figure->lineColour = OverlayColour(figure->overlayNumber);
    // It draws and lays out with the figures but takes no clicks as a child.
    figures.Add(figure);
    if (trendFigure != nullptr)
        figure->MoveTo(trendFigure->bounds);
    RegisterOverlay(figure->stock, figure);
}

// Returns null for a refused security and the existing figure for one already overlaid. The own
// and compare securities are recognised by comparing whole records byte for byte, not by key.
CDrawTOverlayTrend* CCutStockTrend::AddOverlay(StockEntry* security, CZqView* pHost)
{
    if (security == nullptr || (stock != nullptr && std::memcmp(security, stock, sizeof(StockEntry)) == 0))
        return nullptr;
    const bool isCompare = compareStock != nullptr && std::memcmp(security, compareStock, sizeof(StockEntry)) == 0;
    // A waiting compare security reserves one of the three places, so others stop at two. The
    // compare security itself skips the test and can always take the reserved place.
    const size_t most = compareStock != nullptr ? kMostOverlays - 1 : kMostOverlays;
    if (!isCompare && overlays.size() >= most) {
        ShowPaneMessage(MainWindow(), "超出最大叠加支数，不能再叠加！", "叠加提示", MB_ICONWARNING | MB_OK);
        return nullptr;
    }
    SwitchTrendScaleMode(&scaleFraction, &scaleMode, 1);
    if (CDrawTOverlayTrend* held = FindOverlay(security->key))
        return held;
    auto* figure = new CDrawTOverlayTrend(RECT{}, pHost, kOverlayPaintFlags);
    figure->SetHost(pHost != nullptr ? pHost : host);
    figure->AddStyle(kOverlayFigureStyle);
    figure->SetStockRecord(security);
    AddOverlayFigure(figure);
    pageIndex = -1;
    ScrollTickPage(0, pHost != nullptr ? pHost : host);
    return figure;
}

// which is -1 for all overlays and the compare security, 0 for the one with the given security's
// key, and 1 for the selected one. A request of 1 also asks for the pane's data again, except in
// the tick and multi-day charts.
void CCutStockTrend::RemoveOverlays(int which, const StockEntry* security, int request)
{
    if (which == -1)
        compareStock = nullptr;
    // Even with nothing to remove the scale mode is switched back.
    if (overlays.empty()) {
        SwitchTrendScaleMode(&scaleFraction, &scaleMode, 0);
        return;
    }
    // Done before any figure is deleted; AttachHost is called again after the loop, when only the
    // remaining figures are in the pane.
    if (host != nullptr)
        host->UnregisterAll();
    int number = 0;
    for (auto it = overlays.begin(); it != overlays.end();) {
        CDrawTOverlayTrend* figure = it->second;
        bool remove = which == -1;
        if (which == 1 && figure->IsSelected()) {
            CDrawTOverlayTrend::Select(-1);
            remove = true;
        } else if (which == 0 && security != nullptr && it->first == security->key) {
            remove = true;
        }
        if (!remove) {
            // The remaining overlays close ranks. If number 1 of 0, 1 and 2 goes, the old 2
            // becomes 1 and changes from colour item 9 to 8.
            figure->overlayNumber = number;
            figure->lineColour = OverlayColour(number);
            ++number;
            ++it;
            continue;
        }
        // The pane's figure list holds the same pointer as the overlay list, so it must let go of
        // it before the delete.
        for (INT_PTR i = 0; i < figures.GetSize(); ++i)
            if (figures.GetAt(i) == figure) {
                figures.RemoveAt(i);
                break;
            }
        figure->ReleaseData();
        delete figure;
        // erase gives the next element, which is why the iterator is advanced only for overlays
        // that stay.
        it = overlays.erase(it);
    }
    SwitchTrendScaleMode(&scaleFraction, &scaleMode, 0);
    if (host != nullptr) {
        AttachHost(host, 1);
        host->RedrawHost();
    }
    if (request == 1 && (style & (kTrendTickChart | kTrendMultiDay)) == 0)
        RequestData();
}

// Handles two packets: the day chart an overlay figure asked for, which replaces its whole series,
// and pushed quotes, which extend it. It answers 1 once it has taken a day chart, even if the
// buffers cannot be allocated; pushed quotes are answered with 0 even when they were applied.
int CCutStockTrend::OnOverlayData(const uint8_t* packet, int length)
{
    if (length < static_cast<int>(kPacketHeaderSize))
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type == kMinuteRequestOverlay) {
        CDrawTOverlayTrend* figure = FindOverlay(ValueAt<StockKey>(packet, 8));
        // The answer is the overlay's only when the overlay figure asked for it.
        if (figure == nullptr || figure->stock == nullptr || figure->IsTargetOf(packet) == 0 ||
            static_cast<size_t>(length) < kOverlayRecordsAt || pointCapacity <= 0)
            return 0;
        const int count = ValueAt<int16_t>(packet, 16);
        const size_t from = DayChartRecordsAt(length, count);
        // The count in the packet is held to the records that fit in its length, eight bytes each.
        // With records from byte 312 and a length of 712, a count of 241 comes down to 50.
        const int held = count > 0 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(count),
                                                                         (static_cast<size_t>(length) - from) / 8))
                                   : 0;
        if (!figure->AllocateBuffers(pointCapacity))
            return 1;
        figure->overlayCount = std::min(held, figure->bufferSlots);
        figure->SetBarCount(pointCapacity);
        figure->totalVolume = 0;
        figure->totalAmount = 0.0;
        const int32_t open = ValueAt<int32_t>(packet, kOverlayQuoteAt);
        // The price for a first slot without a trade, and the average until there is volume: the
        // open, or the previous close when the open is below 1.
        const int32_t start = open >= 1 ? open : figure->stock->previousClose;
        double volumeSum = 0;
        MinutePricePoint* p = figure->overlayPrices;
        for (int i = 0; i < figure->overlayCount; ++i) {
            const size_t at = from + static_cast<size_t>(i) * 8;
            const int32_t price = ValueAt<int32_t>(packet, at);
            const double c = ValueAt<uint32_t>(packet, at + 4);
            double volume = 0;
            // The records carry running totals. Totals of 100, 250, 240 and 300 give slot volumes
            // of 100, 150, 0 and 50, because the sum stays at 250 through the dip.
            if (c != 0) {
                // A falling cumulative volume counts nothing, as in the pane's own merge.
                volume = std::max(0.0, c - volumeSum);
                volumeSum = std::max(volumeSum, c);
            }
            // A slot with neither volume nor price repeats the point before it, so the line runs
            // level instead of dropping to 0.
            if (volume != 0 || price != 0)
                SetPointPrice(p, i, price, 0);
            else if (i > 0)
                std::memcpy(&p[i], &p[i - 1], sizeof(MinutePricePoint));
            else
                SetPointPrice(p, 0, start, 0);
            figure->overlayVolumes[i] = ClampedMinuteValue(volume);
            // Amount over volume is the average line: 100 at price 10 and 150 at 12 make 2800 /
            // 250, or 11.2 before rounding.
            figure->totalAmount += volume * PointPrice(p, i);
            figure->overlayAverages[i] = volumeSum != 0 ? RoundedMinuteAverage(figure->totalAmount, volumeSum) : start;
        }
        figure->totalVolume = ClampedMinuteValue(volumeSum);
        // This array lives only until the block ends, so SetTrendSeries has to finish with it
        // before it returns.
        void* entries[2] = {figure->overlayPrices, figure->overlayAverages};
        MinuteSeries series;
        series.count = figure->overlayCount;
        series.reference = figure->stock->previousClose;
        series.high = ValueAt<int32_t>(packet, kOverlayQuoteAt + 4);
        series.low = ValueAt<int32_t>(packet, kOverlayQuoteAt + 8);
        series.entryCount = 2;
        series.entries = entries;
        figure->SetTrendSeries(series, &scaleFraction, host);
        Repaint();
        return 1;
    }
    if (type != 0x0A01 || GetMainDataObject(host) == nullptr)
        return 0;
    for (const auto& [key, figure] : overlays) {
        if (figure->overlayPrices == nullptr || figure->stock == nullptr)
            break;
        // The entry from the security table is preferred; the figure's own record serves when the
        // table has none.
        StockEntry* security = FindStock(&key, false);
        const void* found = nullptr;
        if (FindOwnRecordRT(packet, length, &found, security != nullptr ? security : figure->stock, nullptr, nullptr) < 0 ||
            found == nullptr)
            return 0;
        const auto* record = static_cast<const uint8_t*>(found);
        // The market decides how much of the quote block a record carries; the rest reads as 0.
        const auto room = static_cast<size_t>(packet + length - record);
        // A negative size is raised to 0 before the cast, which would otherwise make it huge, and
        // the size cannot run past the packet. At 192 bytes or fewer there is no quote part to
        // read.
        const size_t size = std::min(static_cast<size_t>(std::max(GetMarketSpecificPart(record, 192), 0)), room);
        if (size <= 192)
            return 0;
        // A record of 232 bytes fills 40 of these 112 and the others stay 0. A latest price that
        // was not sent therefore reads as 0 and is ignored below.
        uint8_t q[112] = {};
        std::memcpy(q, record + 192, std::min<size_t>(sizeof(q), size - 192));
        const int f = ValueAt<uint16_t>(record, 8);
        // The buffers hold the slots of the last day chart; the pane's may have changed since.
        if (f >= pointCapacity || f >= figure->bufferSlots)
            continue;
        const int32_t latest = ValueAt<int32_t>(q, 12);
        const double total = ValueAt<uint32_t>(q, 16);
        const int32_t previousClose = figure->stock->previousClose;
        MinutePricePoint* p = figure->overlayPrices;
        const int old = figure->overlayCount;
        double volumeSum = figure->totalVolume;
        // The volume traded since the last update; a total lower than the one held counts as none.
        const double d = std::max(0.0, total - volumeSum);
        int slot = f;
        // A quote for a slot already charted goes into the last slot: with 50 slots held, both 47
        // and 49 update slot 49.
        if (f < old) {
            slot = old - 1;
        } else {
            // Fills the slots skipped since the last quote. With 50 held and a quote for 53, slots
            // 50 to 52 repeat price and average with no volume, and the count becomes 54. The loop
            // starts at 1 at the earliest because it reads the slot before.
            for (int j = std::max(old, 1); j < f; ++j) {
                std::memcpy(&p[j], &p[j - 1], sizeof(MinutePricePoint));
                figure->overlayVolumes[j] = 0;
                figure->overlayAverages[j] = figure->overlayAverages[j - 1];
            }
            // With nothing held there is no earlier price to repeat, so the slots before the quote
            // get the previous close.
            if (old == 0 && f > 0)
                for (int j = 0; j < f; ++j)
                    SetPointPrice(p, j, previousClose, 0);
            figure->overlayVolumes[f] = 0;
            figure->overlayCount = f + 1;
        }
        // Without a latest price neither the price nor the totals move, so the volume is still
        // counted by the next quote that has one.
        if (slot >= 0 && latest > 0) {
            SetPointPrice(p, slot, latest, 0);
            figure->totalAmount += static_cast<double>(latest) * d;
            volumeSum = std::max(volumeSum, total);
            figure->overlayVolumes[slot] = ClampedMinuteValue(static_cast<double>(figure->overlayVolumes[slot]) + d);
        }
        figure->totalVolume = ClampedMinuteValue(volumeSum);
        if (slot >= 0)
            figure->overlayAverages[slot] = volumeSum != 0 ? RoundedMinuteAverage(figure->totalAmount, volumeSum) : previousClose;
        void* entries[2] = {p, figure->overlayAverages};
        MinuteSeries series;
        series.count = figure->overlayCount;
        // Starts at the last slot held before this quote, since that one may have changed too.
        series.first = std::max(old - 1, 0);
        series.reference = previousClose;
        series.high = ValueAt<int32_t>(q, 4);
        series.low = ValueAt<int32_t>(q, 8);
        series.entryCount = 2;
        series.entries = entries;
        figure->SetTrendSeries(series, &scaleFraction, host);
    }
    return 0;
}

// Turns an overlay into the waiting compare security, which AddCompareStock puts back later. Only
// a pointer is kept, so the record must outlive the wait. The removal uses 0 and not -1, which
// would clear compareStock again.
void CCutStockTrend::KeepCompareStock(StockEntry* security)
{
    if (security == nullptr || FindOverlay(security->key) == nullptr)
        return;
    StockEntry* entry = GetMainDataObject(host) != nullptr ? FindStock(&security->key, false) : nullptr;
    compareStock = entry != nullptr ? entry : security;
    RemoveOverlays(0, security, 0);
}

void CCutStockTrend::AddCompareStock(void*)
{
    if (compareStock == nullptr)
        return;
    // The own record is cleared for the moment: the compare security may be the new own one's
    // equal only by a record, never by the refusal of the own security.
    StockEntry* own = stock;
    stock = nullptr;
    // compareStock is still set during this call, which lets the security past the overlay limit;
    // it is cleared only afterwards, whether or not a figure came back.
    CDrawTOverlayTrend* figure = AddOverlay(compareStock, host);
    stock = own;
    compareStock = nullptr;
    if (figure != nullptr && host != nullptr) {
        host->UnregisterAll();
        AttachHost(host, 1);
        host->RedrawHost();
    }
}

// The titles stand side by side and end at titleEnd. With titleEnd 500, a width of 60 and two
// overlays they start at 380 and 440. Null means that no title was hit.
CDrawTOverlayTrend* CCutStockTrend::OverlayTitleAt(int x, int y, uint32_t* extent)
{
    if (overlays.empty() || trendFigure == nullptr || stock == nullptr)
        return nullptr;
    // Each overlay's item is as wide as the own security's name in the title font.
    int w = 0;
    if (HDC dc = ::GetDC(NULL)) {
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        const CString name = stock->GetName();
        SIZE size{};
        ::GetTextExtentPoint32A(dc, name, name.GetLength(), &size);
        w = size.cx;
        ::SelectObject(dc, old);
        ::ReleaseDC(NULL, dc);
    }
    const int g = static_cast<int>(overlays.size());
    for (int n = 0; n < g; ++n) {
        CDrawTOverlayTrend* figure = overlays[static_cast<size_t>(n)].second;
        const int left = titleEnd - w * (g - n);
        // Width in the high 16 bits and left edge in the low 16, the form HitTitle takes: 60 and
        // 380 give 0x003C017C.
        const uint32_t item = (static_cast<uint32_t>(w & 0xFFFF) << 16) | static_cast<uint32_t>(left & 0xFFFF);
        if (figure->HitTitle(item, POINT{x, y}) != 0) {
            if (extent != nullptr)
                *extent = item;
            return figure;
        }
    }
    return nullptr;
}

// Answers 1 once a menu has been shown. Clicks that are neither the selection gesture nor on an
// overlay title go to the base class.
int CCutStockTrend::OnRButtonUp(UINT flags, int x, int y, int a, int b)
{
    // The selection gesture of a figure: its menu with only the interval statistics left.
    if (flags == kSelectionGesture) {
        if (hoverFigure == nullptr || stock == nullptr || host == nullptr || (style & 0x804000) != 0)
            return 0;
        HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kSelectionMenu));
        HMENU popup = menu != NULL ? ::GetSubMenu(menu, 0) : NULL;
        if (popup == NULL) {
            if (menu != NULL)
                ::DestroyMenu(menu);
            return 0;
        }
        ::DeleteMenu(popup, 28714, MF_BYCOMMAND);
        ::DeleteMenu(popup, 28739, MF_BYCOMMAND);
        // The popup belongs to the loaded menu, so destroying that menu afterwards frees both.
        host->ShowPopupMenu(popup, x, y, host->GetHostWindow(), 0, 0, 0);
        ::DestroyMenu(menu);
        return 1;
    }
    if ((style & kTrendMultiDay) == 0 && host != nullptr && OverlayTitleAt(x, y, nullptr) != nullptr) {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kRemoveOverlayCommand, "删除叠加\t(Del键删除所有叠加)");
        // TPM_RETURNCMD makes the menu return the chosen command instead of sending it, so the
        // removal runs here, after the menu is gone. A dismissed menu gives 0 and removes nothing.
        const int chosen = host->ShowPopupMenu(menu, x, y, NULL, TPM_RETURNCMD, 0, 0);
        ::DestroyMenu(menu);
        if (chosen == static_cast<int>(kRemoveOverlayCommand))
            RemoveOverlays(1, nullptr, 1);
        return 1;
    }
    return CCutBase::OnRButtonUp(flags, x, y, a, b);
}

