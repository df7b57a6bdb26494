/*
 * Builds the pane's request packets, gathers them in a DispatchArgs batch and hands that batch to
 * DispatchDataRequests. RequestData, ReloadData and RequestOlderBars set up periodBlock and then
 * go through SendRequests, which fills the batch with BuildRequest and, unless only the pane's own
 * data is wanted, with stock-list and data-object packets. periodBlock carries the period, bar
 * count and offset from one call to the next, so it must be set before sending. While
 * requestPending is 1, SendRequests does nothing.
 */
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/Periods.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kFewestBars = 30;
constexpr int kDefaultBars = 80;
constexpr int kLargestCount = 0x7FFF;
// A count above 0x7FFF is replaced by this lower value, which still fits the packet's int16_t
// field.
constexpr int kCappedCount = 32000;

void WriteHead(uint8_t* packet, uint16_t type, uint8_t sequence, int32_t requester, const StockKey& key,
               int16_t count, uint16_t extra)
{
    PacketHeader head{};
    head.type = type;
    head.sequence = sequence;
    // The requester is the pane's id: an answer for a pane that is gone reaches nothing.
    head.tag = static_cast<uint32_t>(requester);
    head.key = key;
    head.count = count;
    head.extra = extra;
    std::memcpy(packet, &head, sizeof(head));
}
}  // namespace

// Returns a zero-filled array allocated with new[], or null with length 0 when the pane has no
// stock. The key is written twice, in the head and again as the body.
uint8_t* CCutTechAnalysis::BuildMoneyFlowRequest(int* length, uint8_t sequence)
{
    if (length != nullptr)
        *length = 0;
    if (stock == nullptr)
        return nullptr;
    auto* packet = new uint8_t[kMoneyFlowRequestLength]();
    WriteHead(packet, kMoneyFlowRequestType, sequence, id, stock->key, 1, 0);
    std::memcpy(packet + kPacketHeaderSize, &stock->key, sizeof(StockKey));
    if (length != nullptr)
        *length = kMoneyFlowRequestLength;
    return packet;
}

// With isMain set, this also rewrites the count and key in periodBlock; an overlay call (isMain 0)
// only copies what the main call left there. So the main request has to be built before the
// overlays. Null with length 0 comes back in mode 1, without a key, or when GetPeriodInfo does not
// know the period.
uint8_t* CCutTechAnalysis::BuildKLineRequest(int* length, const StockKey* key, uint8_t sequence, int isMain)
{
    if (length != nullptr)
        *length = 0;
    if (modeByte == 1 || key == nullptr)
        return nullptr;
    int16_t multiplier = 1, kind = 0;
    CString name;
    int multiKind = 0;
    if (GetPeriodInfo(periodType, &multiplier, &kind, &name, &multiKind) != 1)
        return nullptr;
    periodBlock.multiplier = multiplier;
    periodBlock.kind = kind;
    periodName = name;
    multiPeriodKind = multiKind;
    if (isMain != 0) {
        // An offset of 0 or less asks for the newest bars, so the count is worked out afresh. A
        // positive offset keeps the stored count, which is how the count set by RequestOlderBars
        // reaches the packet.
        if (periodBlock.startOffset <= 0) {
            periodBlock.startOffset = 0;
            moreHistoryPending = 0;
            const CDrawTechKLine* main = GetFigure(kFigureMainKLine);
            int count = main != nullptr ? main->visibleCount : 0;
            if (count < kFewestBars)
                count = kDefaultBars;
            // Counted in base bars and in 64 bits: 100 visible bars with multiplier 5 give 500,
            // while 700 with multiplier 60 give 42000, which becomes 32000. Fewer than 30 visible
            // bars count as 80 before multiplying.
            int64_t wanted = static_cast<int64_t>(count) * multiplier;
            if (wanted > kLargestCount)
                wanted = kCappedCount;
            periodBlock.count = static_cast<int16_t>(wanted);
        }
        periodBlock.key = *key;
    }
    // The key goes into a copy, so an overlay's request leaves the main security's key in
    // periodBlock.
    KLineRequestBody body = periodBlock;
    body.key = *key;
    auto* packet = new uint8_t[kKLineRequestLength]();
    WriteHead(packet, kKLineRequestType, sequence, id, *key, 3, 0x80);
    std::memcpy(packet + kKLineRequestBodyOffset, &body, sizeof(body));
    if (length != nullptr)
        *length = kKLineRequestLength;
    return packet;
}

uint8_t* CCutTechAnalysis::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    int built = 0;
    uint8_t* packet = stock != nullptr ? BuildKLineRequest(&built, &stock->key, static_cast<uint8_t>(sequence), 1)
                                       : nullptr;
    if (length != nullptr)
        *length = static_cast<int16_t>(built);
    return packet;
}

// Returns how many packets were added. The order matters: the main K-line request updates
// periodBlock, and the overlay requests after it take their count and offset from there.
int CCutTechAnalysis::BuildRequest(DispatchArgs& batch, const StockEntry* slotStock, uint8_t sequence)
{
    if (modeByte == 1)
        return 0;
    const size_t before = batch.packets.size();
    if (periodType == 6 && skipRightPane == 0 && host != nullptr && host->IsSpecialPage() == 0 &&
        stock != nullptr) {
        // The right-hand pane group of the page asks for the daily page's data (open type 105).
        if (CCutBase* right = host->GetRightGroup()) {
            int16_t rightLength = 0;
            if (uint8_t* packet = right->BuildRequest(0, sequence, &rightLength, 105, 0, 0, 0))
                batch.AddPacket(packet, rightLength);
        }
    }
    const StockEntry* shown = slotStock != nullptr ? slotStock : stock;
    if (shown == nullptr)
        return 0;
    int length = 0;
    if (uint8_t* flow = BuildMoneyFlowRequest(&length, sequence)) {
        // A packet that does not go into the batch has to be freed here.
        if (length > 0)
            batch.AddPacket(flow, length);
        else
            delete[] flow;
    }
    if (uint8_t* main = BuildKLineRequest(&length, &shown->key, sequence, 1))
        batch.AddPacket(main, length);
    // Set 0 gets no overlay request; the main request above stands in its place.
    for (INT_PTR i = 1; i < dataSets.GetSize(); ++i) {
        KLineDataSet* set = dataSets.GetAt(i);
        uint8_t* packet = BuildKLineRequest(&length, &set->stockKey, sequence, 0);
        if (packet == nullptr)
            continue;
        if (set->requested == 0) {
            // An overlay's first request covers every bar the main security holds.
            auto* body = reinterpret_cast<KLineRequestBody*>(packet + kKLineRequestBodyOffset);
            // With a count of 400 at offset 1200, a first overlay request becomes 1600 bars from
            // offset 0. Later requests, once requested is 1, use the same window as the main one.
            int64_t count = static_cast<int64_t>(body->count) + body->startOffset;
            body->count = static_cast<int16_t>(count > kLargestCount ? kCappedCount : count);
            body->startOffset = 0;
            set->requested = 1;
        }
        batch.AddPacket(packet, length);
    }
    requestPending = 1;
    return static_cast<int>(batch.packets.size() - before);
}

// Sequence -1 draws a new number; other values are cut to their low byte. Callers that must get
// through while a request is open clear requestPending first.
void CCutTechAnalysis::SendRequests(const StockKey* key, int, int sequence, int onlyOwn)
{
    if (modeByte == 1 || requestPending == 1)
        return;
    const uint8_t seq = sequence == -1 ? AdvanceRequestSequence(1) : static_cast<uint8_t>(sequence);
    DispatchArgs batch(seq);
    // When the key is not that of the pane's stock, slot is null and BuildRequest falls back to
    // the pane's stock.
    const StockEntry* slot = key != nullptr && stock != nullptr && stock->key == *key ? stock : nullptr;
    BuildRequest(batch, slot, seq);
    if (onlyOwn != 1) {
        if (stock != nullptr) {
            if (StockListRequestMaker maker = GetStockListRequestMaker()) {
                int length = 0;
                if (uint8_t* packet = maker(stock, seq, &length, static_cast<uint32_t>(id)))
                    batch.AddPacket(packet, length);
            }
            batch.stocks.push_back(stock);
        }
        AddDataObjectRequests(batch, seq);
        batch.flags = kDispatchUnsorted;
    } else {
        batch.flags = kDispatchUnsorted | kDispatchNoPushHandling;
    }
    if (batch.packets.empty())
        return;
    DispatchDataRequests(batch);
    // BuildRequest returns before setting this flag when the pane has no stock, yet data-object
    // packets may still have filled the batch.
    requestPending = 1;
}

// Asks again for the newest bars: offset 0 makes BuildKLineRequest recompute the count. Overlays
// keep their requested marks, unlike in ReloadData. The main set's mark is 0 only during the send
// and then gets its old value back.
void CCutTechAnalysis::RequestData()
{
    if (modeByte == 1 || stock == nullptr || mainDataSet == nullptr)
        return;
    requestPending = 0;
    periodBlock.held = 0;
    periodBlock.startOffset = 0;
    moreHistoryPending = 0;
    const int requested = mainDataSet->requested;
    mainDataSet->requested = 0;
    SendRequests(&stock->key, periodType, -1, 0);
    mainDataSet->requested = requested;
}

void CCutTechAnalysis::ReloadData()
{
    if (modeByte == 1 || stock == nullptr || mainDataSet == nullptr)
        return;
    // With the marks cleared, each overlay's next request counts as its first and starts at offset
    // 0.
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
        dataSets.GetAt(i)->requested = 0;
    periodBlock.held = 0;
    periodBlock.startOffset = 0;
    moreHistoryPending = 0;
    requestPending = 0;
    SendRequests(&stock->key, periodType, -1, 0);
}

void CCutTechAnalysis::SetEndOfDataMarkers()
{
    // The offset is positive, so BuildKLineRequest would keep the stored count. RequestData and
    // ReloadData put both fields back to 0.
    periodBlock.held = 0x7FFF;
    periodBlock.startOffset = 0x0FFFFFFF;
}

void CCutTechAnalysis::RequestOlderBars()
{
    if (stock == nullptr)
        return;
    const int count = GetMoreHistoryCount();
    if (count <= 0)
        return;
    // Must be stored before SendRequests, since BuildKLineRequest reads the count from
    // periodBlock.
    periodBlock.count = static_cast<int16_t>(count);
    SendRequests(&stock->key, periodType, AdvanceRequestSequence(0), 1);
}

void CCutTechAnalysis::AddDataObjectRequests(DispatchArgs& batch, uint8_t sequence) const
{
    MainDataObject* data = GetMainDataObject(host);
    if (data == nullptr)
        return;
    std::vector<uint8_t*> packets;
    std::vector<int16_t> lengths;
    data->AddPaneRequests(packets, lengths, sequence);
    // Packets and lengths belong together by index; the loop ends with the shorter list.
    for (size_t i = 0; i < packets.size() && i < lengths.size(); ++i)
        batch.AddPacket(packets[i], lengths[i]);
}
