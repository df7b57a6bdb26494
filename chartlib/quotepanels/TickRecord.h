// One trade of the tick answers (0x0305, 0x0601, 0x0603, 0x0604 and the pushed 0x0A06).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TickRecord {
    int16_t minute;      // offset in the trading day
    int8_t openClose;    // futures open/close code
    uint8_t seconds;
    int32_t price;
    uint32_t total;      // total volume so far; Hong Kong: the trade's volume
    int32_t bid;
    int32_t ask;
    int32_t extra;       // trade count (stocks), open interest (futures), trade type (Hong Kong)
};
#pragma pack(pop)
static_assert(offsetof(TickRecord, seconds) == 3 && offsetof(TickRecord, price) == 4);
static_assert(offsetof(TickRecord, total) == 8 && offsetof(TickRecord, ask) == 16);
static_assert(sizeof(TickRecord) == 24, "a tick is 24 bytes");
