// One ex-rights event of a stock: bonus shares, rights issue and dividend of one date.
#pragma once
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct ExRightItem {
    uint8_t kind;          // always 1
    int32_t date;          // yyyymmdd
    float ratio;           // 1 + bonus shares + rights shares (1 when that sum is 0)
    float cashTerm;        // rights price x rights shares - dividend
    float bonusShares;     // per share
    float rightsShares;    // per share
    float rightsPrice;
    float dividend;        // per share

    // Fills ratio and cash term from the four per-share terms.
    void ComputeTerms();
};
#pragma pack(pop)
static_assert(sizeof(ExRightItem) == 29, "ExRightItem is 29 bytes");

constexpr uint8_t kExRightKind = 1;

// A stock's items, oldest first.
using ExRightList = std::vector<ExRightItem>;
