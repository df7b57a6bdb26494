/*
 * Builds the 28-byte minute request and gathers a pane's outgoing packets into one batch. Each raw
 * packet passes to the batch or is freed on the way in, so ownership ends there. The linked view's
 * pane is asked with the batch's own sequence, and dispatch comes last, once the main data object
 * has added its requests. For pushed data, a lookup finds the pane's record and bounds its
 * readable size.
 */
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include <algorithm>
#include "shared/market/PacketBytes.h"

namespace {
constexpr int kRequestSize = 28;
constexpr int kQuoteRecordBase = 192;

// Takes the packet over in either case, so the caller must not touch it afterwards; it must come
// from new[] because an empty one is released with delete[].
void AddOrFree(DispatchArgs& batch, uint8_t* packet, int16_t length)
{
    if (packet == nullptr)
        return;
    if (length > 0)
        batch.AddPacket(packet, length);
    else
        delete[] packet;
}
}  // namespace

uint8_t* NewIndexMinuteRequest(uint16_t type, uint8_t sequence, int32_t requesterId, const StockKey& key, int16_t* length)
{
    // The trailing () zeroes the buffer, so bytes no field covers (3, 18 and 19) go out as 0.
    auto* packet = new uint8_t[kRequestSize]();
    PutValue<uint16_t>(packet, 0, type);
    packet[2] = sequence;
    // The requester is the pane's id, never its address.
    PutValue<int32_t>(packet, 4, requesterId);
    PutValue(packet, 8, key);
    PutValue<int16_t>(packet, 16, 1);
    PutValue(packet, 20, key);
    if (length != nullptr)
        *length = kRequestSize;
    return packet;
}

void SendIndexPaneRequests(CCutBase* pane, CZqView* host, DispatchArgs& batch, uint8_t* own, int16_t length)
{
    AddOrFree(batch, own, length);
    if (CZqView* linked = host != nullptr ? host->GetMasterHost() : nullptr) {
        CCutBase* current = linked->GetActivePane();
        // The linked view may show this very pane, whose request is already in the batch; asking
        // again would send it twice.
        if (current != nullptr && current != pane) {
            int16_t linkedLength = 0;
            uint8_t* linkedPacket = current->BuildRequest(0, batch.sequence, &linkedLength, 0, 0, 0, 0);
            AddOrFree(batch, linkedPacket, linkedLength);  // the length is known only after the call
        }
    }
    if (MainDataObject* data = GetMainDataObject(host))
        data->AddPaneRequests(batch.packets, batch.lengths, static_cast<uint8_t>(batch.sequence));
    if (!batch.packets.empty())
        DispatchDataRequests(batch);
}

const uint8_t* FindPushedRecord(CCutBase& pane, const uint8_t* packet, int length, size_t* size)
{
    *size = 0;
    if (pane.stock == nullptr || ValueInside<int32_t>(packet, static_cast<size_t>(length), 16) < 1)
        return nullptr;
    const void* found = nullptr;
    if (pane.FindOwnRecordRT(packet, length, &found, pane.stock, nullptr, nullptr) < 0 || found == nullptr)
        return nullptr;
    const auto* record = static_cast<const uint8_t*>(found);
    // The search must return a pointer into packet, as the remaining bytes are measured from it: a
    // record at offset 20 of a 60-byte packet leaves 40, which caps a longer market record.
    const size_t left = static_cast<size_t>(packet + length - record);
    *size = std::min<size_t>(left, static_cast<size_t>(GetMarketSpecificPart(record, kQuoteRecordBase)));
    return record;
}
