// The period part of a K-line request, at offset 20 of its packet: how the bars are built
// (multiplier and data kind), how many the asker already holds and how many it wants, and the
// security. The chart panes build it; the local store reads it for the bars it files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct KLineRequestBody {
    int16_t multiplier;   // 1 day, 7 week, 30 month, 90 season, 360 year; kind 48: five-minute steps
    uint16_t held;        // bars taken from the local store (the newest ones)
    int32_t startOffset;  // bars already held counted back from the newest; -1: all history loaded
    int16_t count;        // bars wanted
    int16_t kind;         // 16 days, 48 five-minute bars, 192 one-minute bars, 224 seconds
    StockKey key;
};
#pragma pack(pop)
static_assert(sizeof(KLineRequestBody) == 20, "KLineRequestBody is 20 bytes");
static_assert(offsetof(KLineRequestBody, held) == 2 && offsetof(KLineRequestBody, startOffset) == 4);
static_assert(offsetof(KLineRequestBody, count) == 8 && offsetof(KLineRequestBody, kind) == 10);
static_assert(offsetof(KLineRequestBody, key) == 12);

constexpr int kKLineRequestBodyOffset = 20;
