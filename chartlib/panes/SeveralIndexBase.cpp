/*
 * Feeds the figures of several indices from one minute buffer per index. SetUpFigures sets scales
 * and sizes the buffers, RequestData sends the minute requests as one batch, and TakeNotice routes
 * an answer to a single slot or a push to the slots it has records for. Both kinds of data pass
 * through UpdateSlot, which hands the buffers to the figures, and then a repaint. Setup, requests
 * and notices do nothing while ready is 0. Cursor and zoom level are kept once and applied to all
 * figures.
 */
#include "chartlib/panes/SeveralIndexBase.h"
#include <algorithm>
#include <cmath>
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ColoredText.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/panes/IndexPaneZoom.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockUnits.h"

namespace {
constexpr uint16_t kPushedQuote = 0x0A01;
constexpr int kQuoteRecordBase = 192;
constexpr int16_t kBackgroundItem = 4;
constexpr int16_t kRiseColour = 9;
constexpr int16_t kFallColour = 10;
constexpr int16_t kLevelColour = 11;
}  // namespace

// Built anew at each call, price before volume in slot order. Null figures are left out, so
// callers use the pointers unchecked.
std::vector<CDrawTechKLine*> CSeveralIndexBase::AllFigures() const
{
    std::vector<CDrawTechKLine*> out;
    for (const IndexSlot& slot : slots) {
        if (slot.price != nullptr)
            out.push_back(slot.price);
        if (slot.volume != nullptr)
            out.push_back(slot.volume);
    }
    return out;
}

void CSeveralIndexBase::AddSlots(int count)
{
    for (int i = 0; i < count; ++i)
        slots.emplace_back();
}

void CSeveralIndexBase::Repaint(CZqView* pHost)
{
    CZqView* h = pHost != nullptr ? pHost : host;
    if (h != nullptr)
        h->InvalidateObject(this);
}

int CSeveralIndexBase::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    // Figures not placed yet count as a change: the pane starts with its rectangle.
    const bool unplaced = slots.empty() || slots.front().price == nullptr || slots.front().price->bounds.IsRectEmpty();
    const bool changed = unplaced || !::EqualRect(rect, &bounds);
    bounds = *rect;
    if (changed)
        Layout(rect, pHost, 0);
    return 1;
}

int CSeveralIndexBase::SetStock(StockEntry*)
{
    SetUpFigures();
    return 0;
}

void CSeveralIndexBase::UpdateSlot(IndexSlot& slot, int first)
{
    // The entry arrays here are locals, valid only during the Set calls below; the buffers they
    // point to belong to the slot.
    void* priceEntries[1] = {slot.minutes.Minutes().data()};
    MinuteSeries price;
    price.count = slot.minutes.Filled();
    // A push into an empty buffer passes -1 (0 filled minus 1), which becomes 0 here.
    price.first = std::max(0, first);
    price.reference = slot.basePrice;
    price.high = price.low = slot.basePrice;
    price.entryCount = 1;
    price.entries = priceEntries;
    if (slot.price != nullptr)
        slot.price->SetMinuteSeries(price, host);
    if (slot.volume != nullptr) {
        // Volumes come first and minutes second. The const_cast is needed because the entry array
        // holds plain void pointers.
        void* volumeEntries[2] = {const_cast<int32_t*>(slot.minutes.Volumes().data()), slot.minutes.Minutes().data()};
        MinuteSeries volume = price;
        volume.entryCount = 2;
        volume.entries = volumeEntries;
        slot.volume->SetVolumeSeries(volume, host);
    }
}

void CSeveralIndexBase::SetUpFigures()
{
    if (ready == 0)
        return;
    for (IndexSlot& slot : slots) {
        if (!slot.HasStock() || slot.price == nullptr)
            continue;
        const StockKey& key = slot.entry.key;
        slot.price->SetPriceFormat(GetPriceUnit(&key), GetPriceDecimals(&key), 0);
        // Must be set before UpdateSlot, which passes it on as reference, high and low.
        slot.basePrice = slot.entry.previousClose;
        const int n = GetMinutePointCount(key.type);
        if (n <= 0)
            break;
        slot.price->SetBarCount(n);
        if (slot.volume != nullptr)
            slot.volume->SetBarCount(n);
        // A failed allocation leaves the index without minutes: answers then fill nothing.
        slot.minutes.SetCapacity(n);
        UpdateSlot(slot, 0);
    }
}

// No request is built through this call, since RequestData sends them as a batch. The length is
// zeroed to match the null packet.
uint8_t* CSeveralIndexBase::BuildRequest(int, int, int16_t* length, int, int, int, int)
{
    if (length != nullptr)
        *length = 0;
    return nullptr;
}

void CSeveralIndexBase::RequestData()
{
    if (host == nullptr || ready == 0)
        return;
    // One sequence number serves the whole batch; the price figure's id in each packet tells the
    // indices apart.
    const uint8_t sequence = AdvanceRequestSequence(1);
    DispatchArgs batch(sequence, kDispatchUnsorted);
    for (IndexSlot& slot : slots) {
        if (!slot.HasStock() || slot.price == nullptr)
            continue;
        int16_t length = 0;
        // The requester is the index's price figure, by its id.
        uint8_t* packet = NewIndexMinuteRequest(IndexMinuteSeries::kPlainAnswer, sequence, slot.price->id,
                                                slot.entry.key, &length);
        // The stock is added only for an accepted packet, so a refused one leaves no stock without
        // a packet. The batch gets the address of the slot's own entry, not a copy.
        if (batch.AddPacket(packet, length))
            batch.stocks.push_back(&slot.entry);
    }
    if (!batch.packets.empty())
        DispatchDataRequests(batch);
}

int CSeveralIndexBase::FindFigureOfAnswer(const uint8_t* packet, int length) const
{
    if (!FitsIn(length, 0, 16))
        return -1;
    const int32_t requester = ValueAt<int32_t>(packet, 4);
    const StockKey key = ValueAt<StockKey>(packet, 8);
    for (size_t k = 0; k < slots.size(); ++k) {
        const IndexSlot& slot = slots[k];
        // The id alone is not enough: an answer for a stock the slot held earlier would carry the
        // same figure id but another key.
        if (slot.price != nullptr && slot.HasStock() && slot.price->id == requester && key.CompareWithEntry(slot.entry) == 0)
            return static_cast<int>(k);
    }
    return -1;
}

int CSeveralIndexBase::OnUpdate(void* notice, CZqView* pView)
{
    return TakeNotice(notice, pView);
}

int CSeveralIndexBase::TakeNotice(void* notice, CZqView* pView)
{
    if (ChecksSequenceSwitch() && IsAnswerSequenceChecked() == 0)
        return 0;
    const uint8_t* packet = nullptr;
    int length = 0;
    // ReadDataNotice has to come first, as it sets the packet that the next test reads.
    if (!ReadDataNotice(notice, &packet, &length) || IsAnswerForCurrentRequest(packet) == 0 || ready == 0)
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type == kPushedQuote) {
        if (ValueInside<int32_t>(packet, static_cast<size_t>(length), 16) < 1)
            return 0;
        bool changed = false;
        // One push can hold records for several indices, so each slot looks for its own and a miss
        // only skips that slot.
        for (IndexSlot& slot : slots) {
            if (!slot.HasStock())
                continue;
            const void* found = nullptr;
            if (FindOwnRecordRT(packet, length, &found, &slot.entry, nullptr, nullptr) < 0 || found == nullptr)
                continue;
            const auto* record = static_cast<const uint8_t*>(found);
            const size_t left = static_cast<size_t>(packet + length - record);
            // The record's size is cut to the bytes left in the packet: with 150 bytes left and a
            // size of 200, TakePush is told 150.
            const size_t size = std::min<size_t>(left, static_cast<size_t>(GetMarketSpecificPart(record, kQuoteRecordBase)));
            const int before = slot.minutes.Filled();
            if (!slot.minutes.TakePush(record, size, slot.entry.previousClose))
                continue;
            // Starts at the last minute filled before the push, which covers both a change to that
            // minute and minutes added after it. With 57 filled before, first is 56.
            UpdateSlot(slot, before - 1);
            changed = true;
        }
        if (changed)
            Repaint(pView);
        return changed ? 1 : 0;
    }
    if (type != IndexMinuteSeries::kPlainAnswer)
        return 0;
    const int k = FindFigureOfAnswer(packet, length);
    if (k < 0)
        return 0;
    IndexSlot& slot = slots[static_cast<size_t>(k)];
    if (!slot.minutes.TakeAnswer(packet, length, slot.entry.previousClose))
        return 0;
    // Called before UpdateSlot, so that whatever an override changes in the slot reaches the
    // figures with this answer.
    OnAnswerTaken(slot, packet, length);
    UpdateSlot(slot, 0);
    Repaint(pView);
    return 1;
}

void CSeveralIndexBase::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr)
        return;
    for (IndexSlot& slot : slots) {
        auto* owner = slot.price != nullptr ? dynamic_cast<ChartPainterOwner*>(slot.price->painter) : nullptr;
        CChartPainter* painter = owner != nullptr ? owner->GetPainter() : nullptr;
        // Skipping happens before BeginPaint, so each BeginPaint keeps its EndPaint.
        if (painter == nullptr || !slot.HasStock())
            continue;
        painter->BeginPaint(pDC);
        const CString name = slot.entry.GetName();
        // The XOR inverts the background colour for the title: black gives white.
        ColoredText title{name, 0, ItemColour(kBackgroundItem, RGB(0, 0, 0)) ^ 0xFFFFFF};
        const int filled = slot.minutes.Filled();
        if (filled > 0 && !slot.minutes.Minutes().empty()) {
            // Prices are in thousandths: p = 3012500 and b = 3000000 show 3012.50 and a change of
            // 12.50 in the rise colour. The cast to double below keeps the subtraction from
            // overflowing 32 bits.
            const int32_t p = slot.minutes.Price(filled - 1), b = slot.basePrice;
            const COLORREF colour = GetMemberColour(p < b ? kFallColour : p == b ? kLevelColour : kRiseColour);
            CString last;
            last.Format(" %.2f", p * 0.001);
            ColoredText price{last, 0, colour};
            // The change is shown unsigned: the arrow tells the direction. A level index has
            // no arrow, and its 0.00 goes as text (a value of 0 draws nothing).
            const uint8_t arrow = p < b ? kColoredTextArrow | kColoredTextArrowDown : kColoredTextArrow;
            ColoredText change{" ", std::fabs((static_cast<double>(p) - b) * 0.001), colour, 2, arrow};
            ColoredText level{" 0.00", 0, colour};
            painter->DrawTitleItems(&title, &price, p == b ? &level : &change, nullptr);
        } else {
            painter->DrawTitleItems(&title, nullptr);
        }
        painter->EndPaint(pDC);
    }
}

// Does not repaint; callers do that where they need it. An index of -1 means no cursor.
void CSeveralIndexBase::SetCursor(int index, int, CZqView* pHost)
{
    if (index == cursorIndex)
        return;
    cursorIndex = index;
    for (CDrawTechKLine* figure : AllFigures())
        figure->SetCursor(index, pHost != nullptr ? pHost : host, nullptr);
}

int CSeveralIndexBase::OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost)
{
    if (slots.empty() || slots.front().price == nullptr)
        return 0;
    // The active figure (a drawn line it holds, say) takes the key first.
    if (auto* active = dynamic_cast<CZqDrawObj*>(activeFigure))
        if (const int answer = active->OnKeyDown(key, repeat, flags, pHost))
            return answer;
    // Escape drops the cursor yet returns 0, the same answer as for a key the pane does not take.
    if (key == VK_ESCAPE) {
        SetCursor(-1, 0, pHost);
        Repaint(pHost);
        return 0;
    }
    if (key == VK_UP || key == VK_DOWN)
        return Zoom(key == VK_UP ? 1 : -1, pHost) != 0 ? 1 : 0;
    // The first slot stands for all: its filled count and visible range decide where the shared
    // cursor may go. firstVisible is saved now because it is compared again after SetCursor.
    const CDrawTechKLine* first = slots.front().price;
    const int filled = slots.front().minutes.Filled();
    const int firstVisible = first->firstVisible;
    const int visibleEnd = first->VisibleEnd();
    int index = cursorIndex;
    switch (key) {
    case VK_HOME: index = firstVisible; break;
    // The last minute that is both visible and filled: a visible end of 240 with 100 filled gives
    // 99, and nothing filled gives 0.
    case VK_END: index = std::max(0, std::min(visibleEnd, filled) - 1); break;
    case VK_LEFT:
        // Without a cursor, Left starts at the last visible filled minute. From 0 it returns with
        // the cursor unmoved if the view starts at 0; otherwise the -1 is raised back to 0 below.
        if (index < 0)
            index = std::max(0, std::min(visibleEnd, filled) - 1);
        else if (--index < 0 && firstVisible == 0)
            return 0;
        break;
    case VK_RIGHT:
        // Without a cursor, Right starts at the first visible minute; otherwise it stops at the
        // last filled one, so with 100 filled, 99 stays 99.
        index = index < 0 ? firstVisible : std::min(index + 1, std::max(0, filled - 1));
        break;
    default: return 0;
    }
    index = std::max(index, 0);
    SetCursor(index, 0, pHost);
    if (first->firstVisible != firstVisible)
        Repaint(pHost);
    return 1;
}

int CSeveralIndexBase::Zoom(int step, CZqView* pHost)
{
    // A level that cannot step further returns 0 before any figure is touched or repainted.
    if (!StepIndexZoomLevel(&zoomLevel, step))
        return 0;
    for (CDrawTechKLine* figure : AllFigures())
        figure->SetZoom(zoomLevel, nullptr, nullptr, figure->visibleCount);
    Repaint(pHost);
    return 1;
}

int CSeveralIndexBase::OnPaneKey(UINT key, CZqView* pHost)
{
    if (key == VK_UP)
        Zoom(1, pHost);
    else if (key == VK_DOWN)
        Zoom(-1, pHost);
    return 0;
}

// Hands on the pane's host as it stands, so host must be set before this call for the figures to
// get it.
void CSeveralIndexBase::AddSlotFigures(IndexSlot& slot)
{
    if (slot.price != nullptr) {
        AddFigure(slot.price);
        slot.price->SetHost(host);
    }
    if (slot.volume != nullptr) {
        AddFigure(slot.volume);
        slot.volume->SetHost(host);
    }
}
