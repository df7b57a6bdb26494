// The big-order request 0x0901, its answer and the pushed trades 0x0A01 it listens to. Every
// field is written and read at its offset; counts are bounded by the bytes received.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"

constexpr uint16_t kMassDataType = 0x0901;
constexpr uint16_t kMassPushType = 0x0A01;
constexpr size_t kMassRequestSize = 164;
constexpr size_t kMassStateSize = 128;
constexpr size_t kMassAnswerStateAt = 16;
constexpr size_t kMassAnswerCountAt = 144;
constexpr size_t kMassAnswerRecordsAt = 148;
constexpr size_t kMassPushCountAt = 16;
constexpr size_t kMassPushRecordsAt = 18;

#pragma pack(push, 1)
// One trade of the answer.
struct MassTradeRecord {
    int32_t minute;  // minute index within the trading day
    StockKey key;
    int32_t price;   // price units
    int32_t volume;  // lots
    int32_t trades;  // number of actual trades
};
// One pushed trade, as far as the list reads it.
struct MassPushRecord {
    StockKey key;
    int16_t reserved;
    int16_t minute;
    int32_t price;
    uint32_t volume;  // shares
};
#pragma pack(pop)
static_assert(sizeof(MassTradeRecord) == 24);
static_assert(offsetof(MassTradeRecord, price) == 12 && offsetof(MassTradeRecord, trades) == 20);
static_assert(sizeof(MassPushRecord) == 20);
static_assert(offsetof(MassPushRecord, minute) == 10 && offsetof(MassPushRecord, volume) == 16);

// The request's fields, each at its offset: the 128-byte state zero, requested 1, the market
// word with categories 0, 3 and 4 sent as 1.
std::vector<uint8_t> BuildMassDataRequest(uint8_t sequence, uint32_t owner, const StockKey& key, int16_t classBegin,
                                          int16_t classEnd);
// The market word as the request carries it.
uint16_t MassRequestMarketWord(uint16_t word);
// A volume of lots inside the size classes [begin × 100, end × 100).
bool IsInMassClasses(int64_t lots, int16_t classBegin, int16_t classEnd);

// The answer's state and its whole records; false for another type, a short packet or a
// count below 1.
bool ReadMassDataAnswer(const uint8_t* packet, size_t length, uint8_t state[kMassStateSize],
                        std::vector<MassTradeRecord>* records);
// The pushed trades of a market-wide 0x0A01 (the int32 at +4 is 0x0A01 too); false otherwise.
bool ReadMassPush(const uint8_t* packet, size_t length, std::vector<MassPushRecord>* records);
