// The blocks of quote answers that the futures-type tables read: the common block every
// real-time entry carries, the market block (its later fields laid out by instrument class)
// and the depth block of five buy and five sell levels.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/PacketBytes.h"

#pragma pack(push, 1)
struct QuoteCommonBlock {
    uint16_t minute;      // minutes since the open
    uint16_t reserved;
    int32_t current;      // 现手
    int32_t outer;        // 外盘, bought at the ask
    int32_t inner;        // 内盘, sold at the bid
    int32_t opened;       // futures: contracts opened today
    int32_t closed;       // futures: contracts closed today
};
struct DepthLevel {
    int32_t price;
    int32_t volume;
};
struct DepthBlock {
    DepthLevel buy[5];
    DepthLevel sell[5];
};
#pragma pack(pop)
static_assert(offsetof(QuoteCommonBlock, current) == 4 && offsetof(QuoteCommonBlock, closed) == 20);
static_assert(sizeof(QuoteCommonBlock) == 24, "the common block is 24 bytes");
static_assert(offsetof(DepthBlock, sell) == 40 && sizeof(DepthBlock) == 80, "the depth block is 80 bytes");

// The market block: 112 bytes, of which futures and outer markets send 104. Fields are read
// by offset, each table by its own layout; bytes that did not come read as 0.
struct QuoteMarketBlock {
    static constexpr int kSize = 112;
    static constexpr int kRead = 104;  // the furthest field read ends here

    int32_t At(size_t offset) const { return ValueAt<int32_t>(bytes, offset); }
    uint16_t WordAt(size_t offset) const { return ValueAt<uint16_t>(bytes, offset); }
    void Put(size_t offset, int32_t value) { PutValue<int32_t>(bytes, offset, value); }

    uint8_t bytes[kSize] = {};
};

// Each is false, leaving out as it was, when fewer bytes than the block's are available.
bool LoadMarketBlock(const uint8_t* at, int64_t available, QuoteMarketBlock* out, int needed = QuoteMarketBlock::kRead);
bool LoadCommonBlock(const uint8_t* at, int64_t available, QuoteCommonBlock* out);
bool LoadDepthBlock(const uint8_t* at, int64_t available, DepthBlock* out);
