// The 40-byte bar of every local bar file, oldest first and back to back in a file. The
// quote server's history answers carry only its first 32 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct BarRecord {
    int32_t date;        // yyyymmdd; minute bars (year - 1990) x 10^8 + MMDDhhmm, read unsigned
    int32_t open;        // prices in price units of the stock's market
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t amount;      // thousands of yuan; scaled by the ex-rights ratio
    uint32_t volume;     // scaled by the ex-rights ratio
    int32_t extraPrice;  // a further price (a fund's net value), adjusted with the four prices
    uint16_t flags;      // kBarExRightFlags mark a bar that carries an ex-rights item
    uint16_t reserved;   // carried unchanged
    uint32_t attachment; // in memory: 32-bit id of the bar's attachment chain in its owner, 0 for none
};
#pragma pack(pop)
static_assert(sizeof(BarRecord) == 40, "BarRecord is 40 bytes");
static_assert(offsetof(BarRecord, amount) == 20 && offsetof(BarRecord, volume) == 24);
static_assert(offsetof(BarRecord, extraPrice) == 28 && offsetof(BarRecord, flags) == 32);
static_assert(offsetof(BarRecord, attachment) == 36);

constexpr int kBarRecordSize = static_cast<int>(sizeof(BarRecord));
// The part of a bar that the quote server's history answers carry.
constexpr int kBarWireSize = 32;

constexpr uint16_t kBarExRightFlags = 0x2080;
constexpr uint16_t kBarExRightMark = 0x0080;
// A bar that does not replace an earlier bar of the same date when bar lists are merged.
constexpr uint16_t kBarKeepEarlier = 0x0800;
