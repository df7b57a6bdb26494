// The market block the quote server sends at initialisation: the first part of every
// MarketInfo, stored verbatim in the market files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/MarketType.h"

constexpr int kMaxMarketCategories = 60;
constexpr int kTradingSessionCount = 11;
constexpr int kMarketNameSize = 20;
constexpr int kCategoryNameSize = 20;

#pragma pack(push, 1)
struct TradingSession {
    int16_t open;   // minute of the day, 0 to 1440; -1 ends the list
    int16_t close;
};

struct MarketCategory {
    char name[kCategoryNameSize];  // an empty name marks an empty slot
    MarketType type;               // the full word, category nibble included
    int16_t stockCount;
    int16_t firstIndex;            // first stock's position in the market's list
    int16_t priceUnit;             // parts of one yuan; 0 means 1
    int16_t lastMinuteOffset;      // the day has this plus one minute points
    int16_t totalTradeMinutes;
    TradingSession sessions[kTradingSessionCount];
    int16_t reserved76;
    int16_t priceDecimals;         // used when above 0
};

struct MarketBlock {
    char name[kMarketNameSize];
    MarketType type;               // as the server sent it
    int32_t checkWord;             // shown as "CRC" in the initialisation log
    int32_t tradingDate;           // yyyymmdd
    int16_t categoryCount;         // 1 to 59 in a valid block
    MarketCategory categories[kMaxMarketCategories];
    char categoryNames[kMaxMarketCategories][kCategoryNameSize];  // trimmed, at most 18 characters
    int32_t commandNumbers[kMaxMarketCategories];
};
#pragma pack(pop)

static_assert(sizeof(TradingSession) == 4);
static_assert(sizeof(MarketCategory) == 80, "market category is 80 bytes");
static_assert(offsetof(MarketCategory, sessions) == 32);
static_assert(offsetof(MarketCategory, priceDecimals) == 78);
static_assert(sizeof(MarketBlock) == 6272, "market block is 6272 bytes");
static_assert(offsetof(MarketBlock, checkWord) == 22);
static_assert(offsetof(MarketBlock, tradingDate) == 26);
static_assert(offsetof(MarketBlock, categoryCount) == 30);
static_assert(offsetof(MarketBlock, categories) == 32);
static_assert(offsetof(MarketBlock, categoryNames) == 4832);
static_assert(offsetof(MarketBlock, commandNumbers) == 6032);

// The category count of a block, bounded to the records it has (a damaged block may say more).
inline int UsedCategoryCount(const MarketBlock& block)
{
    const int count = block.categoryCount;
    return count < 0 ? 0 : (count > kMaxMarketCategories ? kMaxMarketCategories : count);
}
