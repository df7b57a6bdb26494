// The block members' quote answer (0x0202): for each key the request holds, the open,
// latest price, volume and amount of the server's market, in the block report's record
// layout. The request's count is cut to the keys its bytes hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include "shared/market/StockKey.h"

constexpr uint16_t kBlockMembersRequest = 0x0202;
constexpr size_t kBlockMembersKeysAt = 32;
constexpr size_t kBlockMembersRecordsAt = 28;
constexpr size_t kBlockMembersRecordSize = 24;

struct MemberQuote {
    int32_t open = 0;
    int32_t latest = 0;
    int32_t volume = 0;
    float amount = 0;
};

// Answers false for a stock the market does not hold.
using MemberQuoteLookup = std::function<bool(const StockKey&, MemberQuote&)>;

// The request's 16-byte head (type, sequence, channel, owner, first key), the record count at
// +16, the record area's byte length at +24 and a 24-byte record per known stock from +28, in
// request order. Empty for a request too short to hold its count.
std::vector<uint8_t> BuildBlockMembersAnswer(const uint8_t* request, size_t length, const MemberQuoteLookup& lookup);
