// The 0x8FFE envelope that carries one server kind's requests of a batch, and the push
// registrations (0x0A01, futures 0x0A0A) that ride along with them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/RequestSequence.h"

struct StockKey;

constexpr uint16_t kPushRegistrationRequest = 0x0A01;
constexpr uint16_t kFuturesPushRequest = 0x0A0A;
constexpr uint16_t kCompositeSubHeaderType = 0x0904;
constexpr size_t kCompositeHeadSize = 18;
constexpr size_t kCompositeSubHeaderSize = 16;
constexpr size_t kPushRegistrationFixedSize = 28;  // with no stock
constexpr int kMaxEntryLength = 0x7FFF;            // entry lengths are int16 on the wire

// One entry of a composite; an empty one has length 0 in the table.
using CompositeEntry = std::vector<uint8_t>;

// Builds the envelope: with sub-headers each entry is preceded by its 16-byte timing head
// (tick is its packing time) and byte 3 is 0, else byte 3 is headerBits. False, and out
// empty, when an entry (with its sub-header) would not fit its int16 length.
bool BuildCompositeRequest(const std::vector<CompositeEntry>& entries, bool subHeaders, uint8_t headerBits,
                           uint32_t tick, std::vector<uint8_t>& out);

// The distinct stocks (by market word and code) of the kind (every stock for kind 0), in
// list order, as a 0x0A01 registration.
CompositeEntry BuildPushRequest(const std::vector<StockKey>& stocks, uint8_t sequence, int kind);
// The distinct futures stocks (market group 0x4400 or 0x4500, low nibble 1). When requests
// are spread over the servers and the channel of kind does not serve its own kind, only
// the stocks of that kind.
CompositeEntry BuildFuturesPushRequest(const std::vector<StockKey>& stocks, uint8_t sequence, int kind,
                                       bool multiServer);
