// One entry of the ten-level answers 0x020A and 0x0A0B: levels 6 to 10 of each side and the
// totals of the whole book.
#pragma once
#include <cstddef>
#include <cstdint>
#include "chartlib/quotepanels/QuoteBlocks.h"
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct TenLevelRecord {
    StockKey key;
    DepthLevel buy[5];   // levels 6 to 10
    DepthLevel sell[5];  // levels 6 to 10
    float bidTotal;
    float bidAverage;    // weighted average bid price
    int32_t reserved1;
    float askTotal;
    float askAverage;
    int32_t reserved2;
    int32_t tradeCount;
};
#pragma pack(pop)
static_assert(offsetof(TenLevelRecord, buy) == 8 && offsetof(TenLevelRecord, sell) == 48);
static_assert(offsetof(TenLevelRecord, bidTotal) == 88 && offsetof(TenLevelRecord, askTotal) == 100);
static_assert(offsetof(TenLevelRecord, tradeCount) == 112 && sizeof(TenLevelRecord) == 116);

// Calls take(record) for every whole entry of a ten-level answer whose stock is key; the
// number of such entries. The count at +16 is bounded by the bytes received.
template <typename Take>
int ForEachTenLevelEntry(const uint8_t* packet, int length, const StockKey& key, Take take);

#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"

template <typename Take>
int ForEachTenLevelEntry(const uint8_t* packet, int length, const StockKey& key, Take take)
{
    constexpr int64_t kFirst = 20;
    if (packet == nullptr || length < kFirst)
        return 0;
    const int64_t count = ValueAt<uint16_t>(packet, 16);
    const int64_t whole = (length - kFirst) / static_cast<int64_t>(sizeof(TenLevelRecord));
    int taken = 0;
    for (int64_t i = 0; i < count && i < whole; ++i) {
        const TenLevelRecord record =
            ValueAt<TenLevelRecord>(packet, static_cast<size_t>(kFirst + i * static_cast<int64_t>(sizeof(TenLevelRecord))));
        if (!IsSameStock(&record.key, &key))
            continue;
        take(record);
        ++taken;
    }
    return taken;
}
