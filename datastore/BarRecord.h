// The 40-byte history bar of the local data files.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct BarRecord {
    int32_t date;        // yyyymmdd; minute bars (year - 1990) x 10^8 + MMDDhhmm, read unsigned
    int32_t open;        // prices in price units
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t quantity;    // scaled by the ex-rights ratio
    uint32_t quantity2;  // scaled by the ex-rights ratio
    int32_t extraPrice;  // adjusted like a price in the forward direction only
    int16_t flags;       // kBarExRightFlags mark a bar that carries an ex-rights item
    int16_t reserved;
    uint32_t attachment; // 32-bit id of the bar's attachment chain in its owner, 0 for none
};
#pragma pack(pop)
static_assert(sizeof(BarRecord) == 40, "BarRecord is 40 bytes");

constexpr int16_t kBarExRightFlags = 0x2080;
constexpr int16_t kBarExRightMark = 0x0080;
