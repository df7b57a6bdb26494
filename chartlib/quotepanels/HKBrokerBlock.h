// The broker queue answer 0x0A05: after the 20-byte head, one block per security of its best
// prices and the brokers queuing on either side (20 + 8n bytes each, back to back).
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr uint16_t kHKBrokerType = 0x0A05;
constexpr int kHKBrokerMaxEntries = 80;

#pragma pack(push, 1)
struct BrokerBlockHead {
    StockKey key;
    int32_t bid;
    int32_t ask;
    int32_t count;  // n entries follow
};
struct BrokerEntry {
    char seat[4];    // not terminated; a first byte 0 is an empty entry
    uint16_t side;   // compared with the queue's side
    int16_t level;   // price steps from the best price
};
#pragma pack(pop)
static_assert(sizeof(BrokerBlockHead) == 20 && offsetof(BrokerBlockHead, count) == 16);
static_assert(sizeof(BrokerEntry) == 8 && offsetof(BrokerEntry, level) == 6);

// The offset from answer +20 of the security's block, walking the blocks inside length;
// -1 when the answer holds none (a block that does not fit ends the walk).
int FindBrokerListEntry(const uint8_t* answer, int length, const StockKey& key);
