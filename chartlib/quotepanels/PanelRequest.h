// The 28-byte request of one security that the side panels send: type, sequence, the asking
// object's id, the key in the head and once more as the one requested unit.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr int kPanelRequestSize = 28;

// A new[] packet; *length (when given) its size.
uint8_t* BuildPanelRequest(uint16_t type, uint8_t sequence, int32_t requester, const StockKey& key,
                           int16_t* length);
