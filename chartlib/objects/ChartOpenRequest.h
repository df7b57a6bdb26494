// The 72-byte record with which pages open charts and reports: what to show (open type,
// flags whose bits 8-11 give a report's request scope, a security or market, a name).
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

// Request scopes (bits 8-11 of the flags word).
constexpr uint32_t kScopeMask = 0xF00;
constexpr uint32_t kScopeMarket = 0x100;
constexpr uint32_t kScopeStockList = 0x200;
constexpr uint32_t kScopeListSent = 0x300;
constexpr uint32_t kScopeBlock = 0x400;

#pragma pack(push, 1)
struct ChartOpenRequest {
    int32_t openType;
    uint32_t flags;
    StockKey key;       // the market word alone for a whole market
    char name[32];      // block name, not always terminated
    uint8_t reserved[24];
};
#pragma pack(pop)
static_assert(sizeof(ChartOpenRequest) == 72, "ChartOpenRequest is 72 bytes");
static_assert(offsetof(ChartOpenRequest, flags) == 4);
static_assert(offsetof(ChartOpenRequest, key) == 8);
static_assert(offsetof(ChartOpenRequest, name) == 16);
