// The body of a history-bar request, at offset 20 of its packet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct BarRequest {
    int16_t period;     // 1 day, 7 week, 30 month, 90 season, 360 year; kind 48: five-minute steps
    uint16_t held;      // bars the caller already holds (the newest ones)
    uint8_t unread[4];
    int16_t wanted;     // older bars wanted
    int16_t kind;       // 16, 48 or 192
    StockKey key;
};
#pragma pack(pop)
static_assert(sizeof(BarRequest) == 20, "BarRequest is 20 bytes");
static_assert(offsetof(BarRequest, wanted) == 8 && offsetof(BarRequest, key) == 12);

constexpr int kBarRequestOffset = 20;
constexpr uint16_t kHistoryBarAnswer = 0x0402;

// Reading modes of the bar files.
enum BarReadMode : int {
    kBarsOlder = 0,       // older bars before those held
    kBarsWholeFile = 1,
    kBarsWholeUnheld = 2, // the whole file; the caller must hold none
};

// Bars read for one caller: each call has its own, so callers on several threads (the
// background calculation reads bars too) never share one.
using BarBlock = std::vector<BarRecord>;

// Copies the bars into a new block, adjusted for ex-rights first when exRightsMode is not 0
// and the kind is day bars. Empty without bars or body, or for a mode other than 0 to 2.
BarBlock PrepareBarsWithExRights(const BarRecord* bars, int count, const BarRequest* body, int mode,
                                 int exRightsMode);
