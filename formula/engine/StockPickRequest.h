// The range query record with which dialogs ask the page frame for the securities of a
// category, a block or a list of markets, and with which the select-stock dialog hands back a
// stock or a group. It crosses into the formula library, so the layout is fixed.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

// The range bits of the kind word.
constexpr uint32_t kPickRangeMask = 0x0F00;
constexpr uint32_t kPickMarketList = 0x0100;  // the market words in the trailing area
constexpr uint32_t kPickSystemBlock = 0x0200;
constexpr uint32_t kPickUserBlock = 0x0300;
constexpr uint32_t kPickEveryMarket = 0x0700;
constexpr uint32_t kPickCategory = 0x8100;    // the category of the key's market word
constexpr uint32_t kPickKeepIndexes = 272;    // first word: the index categories stay listed
constexpr MarketType kPickBlockWord = 0x1401; // the key's market word of a chosen block

#pragma pack(push, 1)
struct StockPickRequest {
    int32_t firstWord;
    uint32_t kind;
    StockKey key;
    char name[32];       // not terminated when full
    uint8_t trailing[24];

    StockPickRequest() { Clear(); }
    void Clear();
    // Copies at most 32 characters; the rest is zero.
    void SetName(const char* text);
    CString GetName() const;
    uint32_t Range() const { return kind & kPickRangeMask; }
};
#pragma pack(pop)

static_assert(sizeof(StockPickRequest) == 72);
static_assert(offsetof(StockPickRequest, kind) == 4);
static_assert(offsetof(StockPickRequest, key) == 8);
static_assert(offsetof(StockPickRequest, name) == 16);
static_assert(offsetof(StockPickRequest, trailing) == 48);
