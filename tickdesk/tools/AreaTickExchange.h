// The interval statistics' tick request to the quote server and the answers it takes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "chartlib/quotepanels/TickRecord.h"
#include "shared/market/PacketHeader.h"

constexpr uint16_t kAreaTicksRequest = 0x0601;
constexpr uint16_t kAreaTicksAnswerB = 0x0602;
constexpr uint16_t kAreaTicksAnswerC = 0x0607;
constexpr int kAreaWideTickSize = 96;   // the records of 0x0602 and 0x0607; ticks lead them

#pragma pack(push, 1)
struct AreaTickRequest {
    PacketHeader header;   // 0x0601, sequence, owner tag, the stock, 0xFFF0, 0
    StockKey key;          // the stock again
    uint16_t all;          // 0xFFFF
    uint16_t zero;
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(AreaTickRequest) == 36, "the tick request is 36 bytes");
static_assert(offsetof(AreaTickRequest, key) == 20 && offsetof(AreaTickRequest, all) == 28);

AreaTickRequest MakeAreaTickRequest(const StockKey& key, uint32_t owner, uint8_t sequence);

// Takes an answer for owner: 1 when it was for it (store replaced by its ticks, or left alone
// for a type it does not read), 0 otherwise. Counts beyond the bytes received take the whole
// records that are there.
int AcceptAreaTickAnswer(const void* packet, size_t length, uint32_t owner, std::vector<TickRecord>* store);
