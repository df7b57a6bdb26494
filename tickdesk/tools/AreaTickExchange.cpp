/*
 * Builds the fixed-size tick request and copies the ticks of an answer into a vector. The owner
 * tag written into the request header is what an answer must carry at byte 4 to be taken.
 */
#include "tickdesk/tools/AreaTickExchange.h"
#include <cstring>

namespace {

int32_t ReadInt32(const uint8_t* p)
{
    // Copied bytewise because a field in the packet need not be aligned.
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Copies the leading tick of each record that lies wholly inside the packet.
void StoreRecords(const uint8_t* bytes, size_t length, size_t offset, int32_t count, size_t size,
                  std::vector<TickRecord>* store)
{
    store->clear();
    // Caps the stated count by what arrived: 300 bytes with records of 96 from offset 28 hold (300
    // - 28) / 96 = 2 whole records, so a count of 5 stores 2.
    const size_t room = length > offset ? (length - offset) / size : 0;
    const size_t n = static_cast<size_t>(count) < room ? static_cast<size_t>(count) : room;
    store->resize(n);
    for (size_t i = 0; i < n; ++i)
        std::memcpy(&(*store)[i], bytes + offset + i * size, sizeof(TickRecord));
}

} // namespace

AreaTickRequest MakeAreaTickRequest(const StockKey& key, uint32_t owner, uint8_t sequence)
{
    AreaTickRequest request{};
    request.header.type = kAreaTicksRequest;
    request.header.sequence = sequence;
    request.header.tag = owner;
    request.header.key = key;
    request.header.count = static_cast<int16_t>(0xFFF0);
    request.key = key;
    request.all = 0xFFFF;
    return request;
}

int AcceptAreaTickAnswer(const void* packet, size_t length, uint32_t owner, std::vector<TickRecord>* store)
{
    if (!packet || length < 8)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    uint16_t type;
    std::memcpy(&type, bytes, sizeof type);
    if (static_cast<uint32_t>(ReadInt32(bytes + 4)) != owner)
        return 0;
    if (type == kAreaTicksRequest) {
        // A short packet or a count below one leaves the store as it was.
        if (length < 20 || ReadInt32(bytes + 16) < 1)
            return 0;
        StoreRecords(bytes, length, 20, ReadInt32(bytes + 16), sizeof(TickRecord), store);
        return 1;
    }
    if (type == kAreaTicksAnswerB || type == kAreaTicksAnswerC) {
        if (length < 28 || ReadInt32(bytes + 24) < 1)
            return 0;
        if (ReadInt32(bytes + 20) != 0) {
            store->clear();
            return 0;
        }
        // Steps 96 bytes per record but copies just the leading TickRecord.
        StoreRecords(bytes, length, 28, ReadInt32(bytes + 24), kAreaWideTickSize, store);
        return 1;
    }
    return 1;
}
