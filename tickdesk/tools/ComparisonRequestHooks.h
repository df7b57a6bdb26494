// What the A/H comparison asks of the page frame's request road, which sits above the tools:
// its securities as the comparison's part of the push list, and the push registrations of
// that list. The frame installs them; until then the list goes nowhere and no registration
// is built.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"

struct ComparisonRequestHooks {
    // Replaces the comparison's part of the push list (empty: none).
    void (*setPushStocks)(const std::vector<StockKey>& stocks) = nullptr;
    // Appends the push registrations of the whole push list (packets new[]-allocated, the
    // caller owns them); their number.
    int (*buildPushRequests)(std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths) = nullptr;
};

void SetComparisonRequestHooks(const ComparisonRequestHooks& hooks);
const ComparisonRequestHooks& GetComparisonRequestHooks();
