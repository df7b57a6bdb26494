// The entry of one security in a tick-list answer (from +20: key, 32-bit count, the ticks
// of 24 bytes each), with its count bounded by the bytes received.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

struct TickListEntry {
    int offset = -1;               // from the first entry
    const uint8_t* ticks = nullptr;
    int count = 0;                 // ticks wholly inside the answer
};

// false when no entry names the key or the entries end before one does.
bool FindTickListEntry(const uint8_t* answer, int length, const StockKey& key, TickListEntry* out);
