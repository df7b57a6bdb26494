/*
 * Packs request packets into one byte buffer: an 18-byte head, a table of int16 lengths, then the
 * packets in table order, each optionally behind a sub-header. The two push builders filter a
 * stock list through DistinctKeys and share BuildRegistration; what they return is a
 * CompositeEntry that can go into the envelope like other packets. The envelope is sized
 * completely before a byte is written, so a refused batch leaves the output empty.
 */
#include "chartlib/objects/CompositeRequest.h"
#include "shared/market/Channels.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockKey.h"
#include <algorithm>

namespace {

constexpr size_t kRegistrationCountAt = 16;
constexpr size_t kRegistrationKeysAt = 20;
// Zero bytes left after the last key.
constexpr size_t kRegistrationTail = 8;

CompositeEntry BuildRegistration(uint16_t type, const std::vector<const StockKey*>& keys, uint8_t sequence, int kind)
{
    // n is 16 bits on the wire and the packet's length must fit an entry.
    const size_t room = (kMaxEntryLength - kPushRegistrationFixedSize) / sizeof(StockKey);
    // Stocks beyond the room are dropped from the end of the list: (32767 - 28) / 8 gives 4092
    // keys.
    const size_t n = keys.size() < room ? keys.size() : room;
    CompositeEntry packet(kPushRegistrationFixedSize + sizeof(StockKey) * n, 0);
    WriteU16(packet.data(), type);
    packet[2] = sequence;
    // The kind sits in bits 2 to 7, so kind 3 is stored as 12.
    packet[3] = static_cast<uint8_t>((kind & 0x3F) << 2);
    WriteU16(packet.data() + kRegistrationCountAt, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i)
        PutValue(packet.data(), kRegistrationKeysAt + sizeof(StockKey) * i, *keys[i]);
    static_assert(kRegistrationKeysAt + kRegistrationTail == kPushRegistrationFixedSize);
    return packet;
}

template <typename Wanted>
std::vector<const StockKey*> DistinctKeys(const std::vector<StockKey>& stocks, Wanted wanted)
{
    // These point into the caller's vector, which must stay alive and unchanged while they are
    // used.
    std::vector<const StockKey*> keys;
    for (const StockKey& stock : stocks) {
        if (!wanted(stock))
            continue;
        bool seen = false;
        for (const StockKey* key : keys)
            seen = seen || IsSameStock(key, &stock);
        if (!seen)
            keys.push_back(&stock);
    }
    return keys;
}

bool IsFuturesPushMarket(MarketType word)
{
    // 0x4501 passes; 0x4502 has the right group but the wrong low nibble.
    const unsigned group = word & 0xFFF0u;
    return (group == 0x4500 || group == 0x4400) && (word & 0x000Fu) == 1;
}

}  // namespace

bool BuildCompositeRequest(const std::vector<CompositeEntry>& entries, bool subHeaders, uint8_t headerBits,
                           uint32_t tick, std::vector<uint8_t>& out)
{
    out.clear();
    const size_t extra = subHeaders ? kCompositeSubHeaderSize : 0;
    if (entries.size() > 0xFFFF)
        return false;
    int64_t total = static_cast<int64_t>(kCompositeHeadSize) + 2 * static_cast<int64_t>(entries.size());
    for (const CompositeEntry& entry : entries) {
        if (entry.size() + extra > static_cast<size_t>(kMaxEntryLength))
            return false;
        total += static_cast<int64_t>(entry.size() + extra);
    }
    // Reachable only near the limits: 65535 entries of 32767 bytes need 2147516433 bytes.
    if (total > 0x7FFFFFFF)
        return false;
    out.assign(static_cast<size_t>(total), 0);
    WriteU16(out.data(), kCompositeRequestType);
    out[3] = subHeaders ? 0 : headerBits;
    WriteU16(out.data() + 16, static_cast<uint16_t>(entries.size()));
    // Two 10-byte entries with sub-headers start at 22 and 48, and the table holds 26 for each.
    size_t at = kCompositeHeadSize + 2 * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const CompositeEntry& entry = entries[i];
        // An entry without packet counts 0 in the table; its sub-header bytes stay zero at the end.
        PutValue(out.data(), kCompositeHeadSize + 2 * i, static_cast<int16_t>(entry.empty() ? 0 : entry.size() + extra));
        if (entry.empty())
            continue;
        if (subHeaders) {
            WriteU16(out.data() + at, kCompositeSubHeaderType);
            // The sub-header gives the packet's length alone, unlike the table, which counts the
            // sub-header too.
            PutValue(out.data(), at + 4, static_cast<int32_t>(entry.size()));
            PutValue(out.data(), at + 8, tick);
            at += kCompositeSubHeaderSize;
        }
        std::copy(entry.begin(), entry.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += entry.size();
    }
    return true;
}

CompositeEntry BuildPushRequest(const std::vector<StockKey>& stocks, uint8_t sequence, int kind)
{
    const auto keys = DistinctKeys(stocks, [kind](const StockKey& key) { return kind == 0 || GetMarketChannel(&key) == kind; });
    // With no stock left this is still a 28-byte packet with count 0, not an empty entry.
    return BuildRegistration(kPushRegistrationRequest, keys, sequence, kind);
}

CompositeEntry BuildFuturesPushRequest(const std::vector<StockKey>& stocks, uint8_t sequence, int kind,
                                       bool multiServer)
{
    const bool ownKindOnly = multiServer && kind != 0 && ChannelServesOwnKind(kind) == 0;
    const auto keys = DistinctKeys(stocks, [kind, ownKindOnly](const StockKey& key) {
        return IsFuturesPushMarket(key.type) && (!ownKindOnly || GetMarketChannel(&key) == kind);
    });
    return BuildRegistration(kFuturesPushRequest, keys, sequence, kind);
}
