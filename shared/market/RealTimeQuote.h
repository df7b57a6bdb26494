// The real-time quote of one stock as the quote answers deliver it, and its extra record.
#pragma once
#include <cstddef>
#include <cstdint>

// Field n answers bit n of a quote field mask. Prices in units of 1 / the price divisor.
struct RealTimeQuote {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t newPrice;
    uint32_t totalVolume;
    float amount;        // currency units
    int32_t bid[10];     // price, volume of the best bid down to the fifth
    int32_t ask[10];     // price, volume of the best ask up to the fifth
    uint16_t lotWord;    // what GetVolumeUnit takes

    int32_t BidPrice(int level) const { return bid[(level - 1) * 2]; }
    uint32_t BidVolume(int level) const { return static_cast<uint32_t>(bid[(level - 1) * 2 + 1]); }
    int32_t AskPrice(int level) const { return ask[(level - 1) * 2]; }
    uint32_t AskVolume(int level) const { return static_cast<uint32_t>(ask[(level - 1) * 2 + 1]); }
};
static_assert(offsetof(RealTimeQuote, totalVolume) == 16);
static_assert(offsetof(RealTimeQuote, amount) == 20);
static_assert(offsetof(RealTimeQuote, bid) == 24);
static_assert(offsetof(RealTimeQuote, ask) == 64);
static_assert(offsetof(RealTimeQuote, lotWord) == 104);

struct RealTimeExtra {
    uint32_t currentVolume;
    uint32_t outerVolume;  // active buying
    uint32_t innerVolume;  // active selling
};
static_assert(sizeof(RealTimeExtra) == 12);

// Bit 26 of a quote field mask asks for the volume unit.
constexpr uint32_t kQuoteFieldVolumeUnit = 1u << 26;
// Flags of the extra record.
constexpr uint32_t kExtraCurrentVolume = 2;
constexpr uint32_t kExtraOuterVolume = 4;
constexpr uint32_t kExtraInnerVolume = 8;
