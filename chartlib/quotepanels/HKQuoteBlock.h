// The market block of a Hong Kong real-time entry (entry +192, or the snapshot answers'
// block), and what the Hong Kong panels read of the common block before it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "chartlib/quotepanels/QuoteBlocks.h"

#pragma pack(push, 1)
struct HKQuoteBlock {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t nominal;  // 按盘价, the current price
    int32_t volume;   // shares
    float turnover;
    int32_t bid;
    int32_t ask;
    int32_t yield;  // dividend yield of a stock, premium of a warrant, in price units
    int32_t bidVolumes[5];
    int32_t askVolumes[5];
    uint16_t askOrders[5];
    uint16_t bidOrders[5];
    int32_t equilibriumPrice;   // IEP
    int32_t equilibriumVolume;  // IEV
    int32_t lotSize;
};
#pragma pack(pop)
static_assert(offsetof(HKQuoteBlock, turnover) == 20 && offsetof(HKQuoteBlock, yield) == 32);
static_assert(offsetof(HKQuoteBlock, bidVolumes) == 36 && offsetof(HKQuoteBlock, askVolumes) == 56);
static_assert(offsetof(HKQuoteBlock, askOrders) == 76 && offsetof(HKQuoteBlock, bidOrders) == 86);
static_assert(offsetof(HKQuoteBlock, equilibriumPrice) == 96 && offsetof(HKQuoteBlock, lotSize) == 104);
static_assert(sizeof(HKQuoteBlock) == 108, "the Hong Kong block is 108 bytes");

// The market part of a Hong Kong entry (GetMarketSpecificPart with base 0).
constexpr int kHKMarketPart = 108;

// The common block's fields under their Hong Kong meaning.
inline int32_t HKAskSpread(const QuoteCommonBlock& c) { return c.outer; }   // +8, "卖价差"
inline int32_t HKBidSpread(const QuoteCommonBlock& c) { return c.inner; }   // +12, "买价差"
inline int32_t HKTradeCount(const QuoteCommonBlock& c) { return c.opened; } // +16
inline int32_t HKEarningsRatio(const QuoteCommonBlock& c) { return c.closed; }  // +20, x 100

// False, leaving out as it was, when fewer than 108 bytes are available.
bool LoadHKQuoteBlock(const uint8_t* at, int64_t available, HKQuoteBlock* out);
