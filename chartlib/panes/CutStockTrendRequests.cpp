/*
 * Builds the request packets of the trend pane and sends them as one batch. RequestData draws one
 * sequence number, has BuildRequest make the pane's own packet, adds overlay packets and those of
 * the main data object where the style calls for them, and passes the batch to
 * DispatchDataRequests. BuildRequest puts companion packets straight into the batch but returns
 * its main packet, so the caller has to append or free that one. Lengths travel through an out
 * parameter that is 0 whenever no packet is returned.
 */
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kPlainRequestLength = 28;
// The date sits at +28, behind the repeated key, and the four bytes from +32 stay zero.
constexpr int kDayRequestLength = 36;

// A zero-filled packet with its head and the key repeated at +20 (when it fits).
uint8_t* NewPacket(int length, uint16_t type, uint8_t sequence, int32_t requester, const StockKey& key, int16_t count)
{
    // The trailing () zeroes the buffer, so bytes that no builder fills go out as 0. The length
    // must cover at least a PacketHeader, because the head is copied without a check.
    auto* packet = new uint8_t[static_cast<size_t>(length)]();
    PacketHeader head{};
    head.type = type;
    head.sequence = sequence;
    // The requester is an object id: an answer for an object that is gone reaches nothing.
    head.tag = static_cast<uint32_t>(requester);
    head.key = key;
    head.count = count;
    std::memcpy(packet, &head, sizeof(head));
    if (length >= static_cast<int>(kPacketHeaderSize + sizeof(StockKey)))
        std::memcpy(packet + kPacketHeaderSize, &key, sizeof(StockKey));
    return packet;
}

// Takes the packet over: it goes into the batch or is freed here, so a caller must not touch it
// afterwards.
void Append(DispatchArgs* batch, uint8_t* packet, int length)
{
    if (packet == nullptr)
        return;
    if (batch == nullptr || length <= 0) {
        delete[] packet;
        return;
    }
    batch->AddPacket(packet, length);
}

void SetLength(int16_t* out, int value)
{
    if (out != nullptr)
        *out = static_cast<int16_t>(value);
}
}  // namespace

// Builds one of the two ETF packets. A nonzero which asks for prices and lists the line ids; zero
// asks for volume and sends the settings block of the other map.
uint8_t* CCutStockTrend::BuildEtfRequest(const StockEntry* security, uint8_t sequence, int16_t* length, int which)
{
    SetLength(length, 0);
    if (security == nullptr)
        return nullptr;
    // The index is the reverse of which: 1 reads map 0, 0 reads map 1.
    SeriesColorMap& map = etfLineMaps[which != 0 ? 0 : 1];
    const std::vector<int> ids = map.CollectKeys();
    const int n = which != 0 ? static_cast<int>(ids.size()) + 2 : 4;
    // The body is counted in blocks of 8 bytes. Three ids give n = 5, units = 20 / 8 + 1 = 3 and a
    // size of 44. The ids end at 30 + 2n, here 40, and the rounding keeps the size above that for
    // every n.
    const int units = (2 * n + 10) / 8 + 1;
    if (units <= 0)
        return nullptr;
    const int size = units * 8 + 20;
    uint8_t* packet = NewPacket(size, which != 0 ? kMinuteRequestEtfPrice : kMinuteRequestEtfVolume, sequence, id,
                                security->key, static_cast<int16_t>(units));
    // For prices the count covers the word 1 at +30, the zero word at +32 and the ids from +34.
    const auto count = static_cast<int16_t>(n);
    std::memcpy(packet + 28, &count, 2);
    if (which != 0) {
        const uint16_t one = 1;
        std::memcpy(packet + 30, &one, 2);
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto word = static_cast<uint16_t>(ids[i]);
            std::memcpy(packet + 34 + 2 * i, &word, 2);
        }
    } else {
        // With n = 4 the packet is 44 bytes long, so the settings must fit into the 14 bytes from
        // +30.
        std::memcpy(packet + 30, map.settings, sizeof(map.settings));
    }
    SetLength(length, size);
    return packet;
}

// Passes no batch, so companion packets are dropped: an ETF pane yields just its volume packet and
// a multi-day pane yields null.
uint8_t* CCutStockTrend::BuildRequest(int, int sequence, int16_t* length, int kind, int, int, int)
{
    return BuildRequest(nullptr, stock, static_cast<uint8_t>(sequence), length, kind);
}

// The returned packet belongs to the caller. Null is also a normal result, as in multi-day style,
// where the requests are already in the batch.
uint8_t* CCutStockTrend::BuildRequest(DispatchArgs* batch, const StockEntry* security, uint8_t sequence,
                                      int16_t* length, int kind)
{
    SetLength(length, 0);
    if (security == nullptr)
        security = stock;
    if (security == nullptr)
        return nullptr;
    const StockKey& key = security->key;
    // Tested before the style bits, so an ETF pane sends this pair whatever its style is.
    if (lowerKind == kLowerEtf) {
        int16_t priceLength = 0;
        uint8_t* price = BuildEtfRequest(security, sequence, &priceLength, 1);
        Append(batch, price, priceLength);
        return BuildEtfRequest(security, sequence, length, 0);
    }
    if ((style & kTrendTickChart) != 0) {
        SetLength(length, kPlainRequestLength);
        return NewPacket(kPlainRequestLength, kMinuteRequestTick, sequence, id, key, 1);
    }
    if ((style & kTrendMultiDay) != 0) {
        if (batch != nullptr)
            AppendHistoryRequests(batch, sequence);
        return nullptr;
    }
    if ((style & (kTrendSmallChart | kTrendPastDay)) != 0) {
        const int type = GetHistoryRequestType(security);
        uint8_t* packet = NewPacket(kDayRequestLength, static_cast<uint16_t>(type), sequence, id, key, 2);
        // A small chart without the past-day bit sends day 0.
        const int32_t day = (style & kTrendPastDay) != 0 ? dayRecord.date : 0;
        std::memcpy(packet + 28, &day, 4);
        SetLength(length, kDayRequestLength);
        return packet;
    }
    int32_t requester = id;
    uint16_t type = 0;
    switch (kind) {
    case kMinuteRequestDay:
    case kMinuteRequestBuySell:
    case kMinuteRequestOpenInterest:
        type = static_cast<uint16_t>(kind);
        break;
    case kMinuteRequestOverlay:
        type = kMinuteRequestOverlay;
        // The answer has to reach the overlay, so its id replaces the pane's in the head.
        if (CDrawTOverlayTrend* overlay = FindOverlay(key)) {
            requester = overlay->id;
        } else if (lowerKind == kLowerOpenInterest && batch != nullptr) {
            Append(batch, NewPacket(kPlainRequestLength, kMinuteRequestOpenInterest, sequence, id, key, 1),
                   kPlainRequestLength);
        }
        break;
    case 0:
        // Kind 0 is the full load: companions for the lower figure enter the batch first, the day
        // packet follows when the caller appends it.
        type = kMinuteRequestDay;
        if (infoMinesReceived == 0 && batch != nullptr && host != nullptr && host->IsSpecialPage() == 0)
            host->AddInfoListRequest(security, sequence, kInfoMineOpenType, *batch);
        if (lowerKind == kLowerBuySell)
            Append(batch, NewPacket(kPlainRequestLength, kMinuteRequestBuySell, sequence, id, key, 1), kPlainRequestLength);
        else if (lowerKind == kLowerOpenInterest)
            Append(batch, NewPacket(kPlainRequestLength, kMinuteRequestOpenInterest, sequence, id, key, 1),
                   kPlainRequestLength);
        break;
    default:
        // History kinds have their own requests; nothing to send for them here.
        return nullptr;
    }
    SetLength(length, kPlainRequestLength);
    return NewPacket(kPlainRequestLength, type, sequence, requester, key, 1);
}

void CCutStockTrend::RequestData()
{
    MainDataObject* data = GetMainDataObject(host);
    if (host == nullptr || stock == nullptr || data == nullptr)
        return;
    const uint8_t sequence = AdvanceRequestSequence(1);
    DispatchArgs batch(sequence);
    auto own = [&]() {
        int16_t length = 0;
        uint8_t* packet = BuildRequest(&batch, stock, sequence, &length, 0);
        // Has to be worked out before Append, which may free the packet.
        const bool built = packet != nullptr && length > 0;
        Append(&batch, packet, length);
        return built;
    };
    auto hook = [&]() {
        std::vector<uint8_t*> packets;
        std::vector<int16_t> lengths;
        data->AddPaneRequests(packets, lengths, sequence);
        // These are raw pointers, so a packet without a matching length is freed instead of
        // queued.
        for (size_t i = 0; i < packets.size(); ++i) {
            if (i < lengths.size())
                batch.AddPacket(packets[i], lengths[i]);
            else
                delete[] packets[i];
        }
    };
    batch.stocks.push_back(stock);
    if ((style & kTrendTickChart) != 0) {
        own();
        hook();
        batch.flags = kDispatchUnsorted;
    } else if ((style & kTrendSmallChart) != 0) {
        // Without its own packet a small chart sends nothing at all.
        if (!own())
            return;
        hook();
        batch.flags = kDispatchUnsorted;
    } else if ((style & kTrendPastDay) != 0) {
        own();
        batch.flags = kDispatchUnsorted;
    } else if (overlays.empty()) {
        own();
        hook();
        batch.flags = (style & kTrendMultiDay) != 0 ? kDispatchSorted : kDispatchUnsorted;
    } else {
        own();
        for (const auto& [code, figure] : overlays) {
            // BuildRequest replaces a null stock with the pane's own, so without this skip an
            // overlay lacking a stock would request the wrong one.
            if (figure->stock == nullptr)
                continue;
            int16_t length = 0;
            uint8_t* packet = BuildRequest(&batch, figure->stock, sequence, &length, kMinuteRequestOverlay);
            Append(&batch, packet, length);
            batch.stocks.push_back(figure->stock);
        }
        hook();
        batch.flags = kDispatchUnsorted;
    }
    if (batch.packets.empty())
        return;
    DispatchDataRequests(batch);
}
