// Complete after-hours series from a server or an imported file, replacing a stock's bar file.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct AfterHoursHead {
    int16_t periodCode;     // compared when the server names periods by code
    uint8_t reserved[8];
    uint16_t fileKind;      // 16 day bars, 48 five-minute bars, 192 one-minute bars
    StockKey key;
};
#pragma pack(pop)
static_assert(offsetof(AfterHoursHead, fileKind) == 10);
static_assert(offsetof(AfterHoursHead, key) == 12);
static_assert(sizeof(AfterHoursHead) == 20);

// Writes the count 40-byte bars as the stock's whole bar file (aside, then moved over the old
// one); 1 when written, 0 after a failure, which leaves the old file and a run-log line.
int SaveAfterHoursData(const AfterHoursHead* head, const void* bars, int count);
// The same for bars of one period (week, month, a multiple): always to the file of the head's
// period code, so that bars of a longer period never replace the day file.
int SavePeriodData(const AfterHoursHead* head, const void* bars, int count);

// Maps a futures key to the key whose code names its contract's data file; 1 when it did.
// None is set until the futures sub-markets are known; then the key is used as it is.
using FuturesCodeMapper = int (*)(const StockKey& key, StockKey& out);
void SetFuturesCodeMapper(FuturesCodeMapper mapper);
