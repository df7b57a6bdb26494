// The star field's dialogue with the quote server: the masked quote request of its two axis
// columns, the answer that builds the stars and the pushed quotes that move them.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/MaskedFields.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RealTimeQuote.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// Request and answer share this type but not their layout: the masks lie at bytes 20 and 24 of the
// request, and at 16 and 20 of the answer.
constexpr uint16_t kMaskedQuotes = 0x0202;
constexpr int kListLength = 44;
constexpr int kBlockLength = 468;
constexpr size_t kPushRecordBase = 192;

// Stocks of the Shanghai and Shenzhen group: group 0x1000, and a plain kind or a category
// nibble that is neither 0 nor 0xE.
bool IsShanghaiShenzhenStock(MarketType word)
{
    // Examples: 0x1000 passes as a plain kind and 0x1101 by its category nibble, while 0x1100 and
    // 0x110E fail on the nibble and 0x2101 on the group.
    const unsigned low = word & 0xF;
    return (word & 0xF000) == 0x1000 && ((word & 0xF00) == 0 || (low != 0 && low != 0xE));
}

void ToQuote(const int32_t (&fields)[kMaskedFieldCount], RealTimeQuote& quote)
{
    // The copy is byte for byte, so field n must lie at byte 4 * n of RealTimeQuote. Reordering
    // that struct would silently shift the values; the assertion only guards the size.
    static_assert(sizeof(RealTimeQuote) <= sizeof(fields));
    std::memcpy(&quote, fields, sizeof quote);
}

// Bits 1 to 3 of the extra mask: current, outer and inner volume.
void ToExtra(const int32_t (&extras)[kMaskedExtraCount], RealTimeExtra& extra)
{
    extra.currentVolume = static_cast<uint32_t>(extras[1]);
    extra.outerVolume = static_cast<uint32_t>(extras[2]);
    extra.innerVolume = static_cast<uint32_t>(extras[3]);
}
}  // namespace

uint8_t* CCutStarField::BuildRequests(uint8_t sequence, int16_t* length)
{
    // Set before the first exit, so each null return also reports length 0.
    if (length != nullptr)
        *length = 0;
    uint32_t quoteMask = 0, extraMask = 0;
    if (GetPublicData()->GetStarFieldFieldMask(&quoteMask, &extraMask, static_cast<int>(xField),
                                               static_cast<int>(yField), 0) == 0) {
        // No quote field is needed, so the stars are complete when this returns. Null thus does
        // not mean failure here, and RequestData simply stops.
        RebuildItems(nullptr, 0, 0, 0);
        return nullptr;
    }
    const uint32_t kind = openRequest.subType & kScopeMask;
    size_t size = kListLength;
    if (kind == 0x300) {
        if (stockList.empty())
            return nullptr;
        size = kListLength + 8 * stockList.size();
    } else if (kind == 0x200) {
        size = kBlockLength;
    }
    // The length is handed back as int16_t. A list of 4090 stocks takes 44 + 8 * 4090 = 32764
    // bytes and fits; 4091 would take 32772 and gets no request.
    if (size > 32767)
        return nullptr;
    // The parentheses zero the buffer, so bytes that no branch below writes are sent as 0. The
    // caller receives the array.
    auto* p = new uint8_t[size]();
    PutValue<uint16_t>(p, 0, kMaskedQuotes);
    p[2] = sequence;
    // The requester is the pane's id, never its address.
    PutValue<int32_t>(p, 4, id);
    // Without a current stock the key is sent as zeros.
    StockKey own{};
    if (stock != nullptr)
        own = stock->key;
    PutValue(p, 8, own);
    PutValue<uint32_t>(p, 20, quoteMask);
    PutValue<uint32_t>(p, 24, extraMask);
    if (kind == 0x300) {
        PutValue<int16_t>(p, 16, 1);
        PutValue<uint16_t>(p, 28, 0x800);
        PutValue<int16_t>(p, 30, static_cast<int16_t>(stockList.size()));
        for (size_t i = 0; i < stockList.size(); ++i)
            PutValue(p, 32 + 8 * i, stockList[i]->key);
    } else if (kind == 0x200) {
        PutValue<int16_t>(p, 16, 56);
        PutValue<uint16_t>(p, 28, 0x400);
        PutValue<int16_t>(p, 30, 44);
        PutValue<int32_t>(p, 32, 0);
        std::memcpy(p + 36, openRequest.name, sizeof openRequest.name);
    } else {
        PutValue<int16_t>(p, 16, 3);
        // A combined type keeps its low byte without bit 0x40 and gets 0x1300 as its high part:
        // 0x1141 becomes 0x1301. The stock key written at byte 32 keeps the original type.
        MarketType word = openRequest.stock.type;
        if ((word & 0x40) != 0)
            word = static_cast<MarketType>((word & 0xBF) | 0x1300);
        PutValue<uint16_t>(p, 28, word);
        PutValue<int16_t>(p, 30, 0);
        PutValue(p, 32, openRequest.stock);
    }
    if (length != nullptr)
        *length = static_cast<int16_t>(size);
    return p;
}

uint8_t* CCutStarField::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    return BuildRequests(static_cast<uint8_t>(sequence), length);
}

void CCutStarField::RequestData()
{
    if (host == nullptr)
        return;
    // The same number goes into the packet and its batch, so it is drawn once, before either is
    // built.
    const uint8_t sequence = AdvanceRequestSequence(1);
    int16_t length = 0;
    uint8_t* packet = BuildRequests(sequence, &length);
    if (packet == nullptr)
        return;
    DispatchArgs batch(sequence, kDispatchSorted);
    if (batch.AddPacket(packet, length))
        DispatchDataRequests(batch);
}

void CCutStarField::FillItem(StarItem& item, const RealTimeQuote* quote, const RealTimeExtra* extra,
                             StockEntry* security) const
{
    item.colourClass = kStarRise;
    // Without a quote, as when the stars come from the list alone, the star keeps the rise colour.
    // With a previous close of 1000, a new price of 1001 is a rise, 1000 level and 999 a fall.
    if (quote != nullptr && security != nullptr)
        item.colourClass = quote->newPrice > security->previousClose    ? kStarRise
                           : quote->newPrice == security->previousClose ? kStarLevel
                                                                        : kStarFall;
    // A null stock marks an empty item, which the lookups and the export skip. The selection flag
    // is not touched here, so a pushed quote leaves the chosen star chosen.
    item.stock = security;
    if (security == nullptr)
        return;
    const int unit = GetPriceUnit(&security->key), decimals = GetPriceDecimals(&security->key);
    CPublicData* data = GetPublicData();
    item.x = data->GetStarFieldItemValue(quote, extra, security, unit, decimals, xField);
    item.y = data->GetStarFieldItemValue(quote, extra, security, unit, decimals, yField);
}

void CCutStarField::RebuildItems(const uint8_t* data, size_t length, uint32_t quoteMask, uint32_t extraMask)
{
    if (stockList.empty())
        return;
    // One item per listed stock is the upper limit; the vector does not grow while records are
    // read, so references into it hold.
    items.assign(stockList.size(), StarItem{});
    if (data != nullptr) {
        std::vector<StockEntry*> accepted;
        const uint8_t* p = data;
        const uint8_t* end = data + length;
        size_t read = 0;
        while (p < end && read < items.size()) {
            int32_t fields[kMaskedFieldCount] = {};
            int32_t extras[kMaskedExtraCount] = {};
            StockKey key{};
            const uint8_t* next = UnpackMaskedFields(p, static_cast<size_t>(end - p), quoteMask, extraMask, fields,
                                                     extras, &key);
            if (next == nullptr)
                break;
            // Counted before the filters, so rejected records also use up the limit given by the
            // list size.
            ++read;
            p = next;
            if (!IsShanghaiShenzhenStock(key.type))
                continue;
            StockEntry* entry = FindStockOrDefault(&key, false);
            if (entry == nullptr)
                continue;
            // Accepted records fill consecutive items: no empty star among those in use.
            RealTimeQuote quote{};
            RealTimeExtra extra{};
            ToQuote(fields, quote);
            ToExtra(extras, extra);
            // The number accepted so far is the next free index, so a rejected record leaves no
            // gap.
            FillItem(items[accepted.size()], &quote, &extra, entry);
            accepted.push_back(entry);
        }
        // From here on the list holds just the stocks that got a star, in answer order, and InUse
        // shrinks with it. If no record was accepted it is empty, and no star is selected below.
        stockList = std::move(accepted);
    } else {
        for (size_t i = 0; i < stockList.size(); ++i)
            FillItem(items[i], nullptr, nullptr, stockList[i]);
    }
    // The pane's stock stays selected if it still has a star; otherwise the first of the list
    // takes over.
    const StockEntry* chosen = nullptr;
    if (stock != nullptr)
        for (StockEntry* entry : stockList)
            if (entry->key == stock->key)
                chosen = entry;
    if (chosen == nullptr && !stockList.empty())
        chosen = stockList.front();
    if (chosen != nullptr) {
        StarItem* item = nullptr;
        for (int i = 0; i < InUse(); ++i)
            if (items[static_cast<size_t>(i)].stock == chosen)
                item = &items[static_cast<size_t>(i)];
        // The mark must be set before SortItems: the flag moves along with its item, whereas the
        // pointer would afterwards address whichever star landed in that place.
        for (StarItem& each : items)
            each.flags &= static_cast<uint16_t>(~kStarSelected);
        if (item != nullptr)
            item->flags |= kStarSelected;
        if (stock == nullptr || stock->key != chosen->key)
            SetStockRecord(chosen);
        if (figure != nullptr)
            figure->priceDecimals = GetPriceDecimals(&chosen->key);
    }
    // Sorting relies on InUse and so needs the final list; the figure's layout follows because it
    // should see the sorted stars.
    SortItems();
    currentFigure = figure;
    if (figure != nullptr)
        figure->Layout();
    Redraw();
}

int CCutStarField::TakePush(const uint8_t* packet, int length)
{
    // A negative length becomes 0, since the cast to size_t would otherwise turn it into a huge
    // size.
    const size_t size = static_cast<size_t>(std::max(length, 0));
    const int count = ValueInside<int32_t>(packet, size, 16);
    size_t at = 20;
    bool changed = false;
    for (int i = 0; i < count && at + sizeof(StockKey) <= size; ++i) {
        const uint8_t* record = packet + at;
        // The size depends on the record's market and includes the 192 bytes in front of the
        // quote. It must exceed 192, which also makes the position advance each time.
        const int recordSize = GetMarketSpecificPart(record, static_cast<int>(kPushRecordBase));
        // A record that does not lie whole inside the packet ends the list.
        if (recordSize <= static_cast<int>(kPushRecordBase) || at + static_cast<size_t>(recordSize) > size)
            break;
        at += static_cast<size_t>(recordSize);
        const StockKey key = ValueAt<StockKey>(record, 0);
        // The loop does not stop at the first match, so a stock listed twice has both its stars
        // moved.
        for (int k = 0; k < InUse(); ++k) {
            StarItem& item = items[static_cast<size_t>(k)];
            if (item.stock == nullptr || item.stock->key != key)
                continue;
            RealTimeQuote quote{};
            // A record may carry a shorter quote than the struct; only its own bytes are copied
            // and the remaining fields stay 0.
            std::memcpy(&quote, record + kPushRecordBase,
                        std::min(sizeof quote, static_cast<size_t>(recordSize) - kPushRecordBase));
            // The pushed record carries no current, outer or inner volume of its own.
            RealTimeExtra extra{};
            FillItem(item, &quote, &extra, item.stock);
            changed = true;
        }
    }
    // A push without any of the pane's stocks ends here, without sorting, layout or redraw.
    if (!changed)
        return 0;
    // A moved star keeps the x order the near-star search walks in.
    SortItems();
    if (figure != nullptr)
        figure->Layout();
    Redraw();
    return 1;
}

int CCutStarField::OnUpdate(void* notice, CZqView*)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(notice, &packet, &length) || packet == nullptr)
        return 0;
    if (IsAnswerOfType(packet, 0) != 0)
        return items.empty() ? 0 : TakePush(packet, length);
    // The id at byte 4 is the one BuildRequests wrote, so answers for other panes are left alone.
    // The size test stands before that read and also keeps length - 28 from going negative.
    if (ValueAt<uint16_t>(packet, 0) != kMaskedQuotes || IsAnswerForCurrentRequest(packet) == 0 ||
        !FitsIn(length, 0, 28) || ValueAt<int32_t>(packet, 4) != id)
        return 0;
    const uint32_t quoteMask = ValueAt<uint32_t>(packet, 16);
    const uint32_t extraMask = ValueAt<uint32_t>(packet, 20);
    // The data length counts only as far as the bytes received.
    const int32_t stated = ValueAt<int32_t>(packet, 24);
    // A stated 5000 in a packet of 1028 bytes gives 1000; zero or a negative value gives 0.
    const size_t data = std::min<size_t>(stated > 0 ? static_cast<size_t>(stated) : 0, static_cast<size_t>(length - 28));
    // An earlier answer may have cut the list down to its accepted stocks, and the list size
    // limits how many records are read. It is therefore refilled from the open request first.
    FillStockList();
    RebuildItems(packet + 28, data, quoteMask, extraMask);
    return 1;
}
