// The 72-byte record with which pages, table windows and the pane host open charts and
// reports: what to show (open type, a sub-type whose low word is a K-line period and whose
// bits 8-11 give a report's request scope, a security or market, a name, market words).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "shared/market/StockKey.h"

class CArchive;

// Request scopes (bits 8-11 of the sub-type word).
constexpr uint32_t kScopeMask = 0xF00;
constexpr uint32_t kScopeMarket = 0x100;
constexpr uint32_t kScopeStockList = 0x200;
constexpr uint32_t kScopeListSent = 0x300;
constexpr uint32_t kScopeBlock = 0x400;
// Bits of the sub-type marking an index opened as a trend chart.
constexpr uint32_t kSubTypeIndexTrend = 0x30;
// Characters of a code kept when a request is read from a page file.
constexpr int kRequestCodeChars = 6;

#pragma pack(push, 1)
struct ChartOpenRequest {
    ChartOpenRequest() { std::memset(this, 0, sizeof(*this)); }

    int32_t openType;
    // The report tables name the sub-type by what they read there.
    union {
        uint32_t subType;
        uint32_t flags;
    };
    union {
        StockKey stock;  // the market word alone for a whole market
        StockKey key;
    };
    char name[32];            // block name, not always terminated
    uint16_t marketList[12];

    // Archive form; the market list is read only when pageVersion is above 0. A short or
    // malformed archive throws the archive's exception and leaves the request as it was.
    void Serialize(CArchive& ar, int pageVersion);
};
#pragma pack(pop)
static_assert(sizeof(ChartOpenRequest) == 72, "ChartOpenRequest is 72 bytes");
static_assert(offsetof(ChartOpenRequest, openType) == 0);
static_assert(offsetof(ChartOpenRequest, subType) == 4);
static_assert(offsetof(ChartOpenRequest, stock) == 8);
static_assert(offsetof(ChartOpenRequest, name) == 16);
static_assert(offsetof(ChartOpenRequest, marketList) == 48);
