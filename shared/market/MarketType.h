// The 16-bit market word that classifies every instrument.
#pragma once
#include <cstdint>

// bits 12-15 market group, 8-11 exchange or board, 4-7 sub-market, 0-3 category.
using MarketType = uint16_t;

constexpr MarketType kMarketMask = 0xFFF0;
constexpr MarketType kMarketGroupMask = 0xF000;

// Market groups.
constexpr MarketType kGroupShSz = 0x1000;     // Shanghai and Shenzhen exchanges
constexpr MarketType kGroupHongKong = 0x2000;
constexpr MarketType kGroupFutures = 0x4000;
constexpr MarketType kGroupOuter = 0x5000;    // foreign exchanges, international indices
constexpr MarketType kGroupQuotes6 = 0x6000;
constexpr MarketType kGroupQuotes7 = 0x7000;
constexpr MarketType kGroupForex = 0x8000;

constexpr MarketType kMarketShanghai = 0x1100;
constexpr MarketType kMarketShenzhen = 0x1200;
constexpr MarketType kMarketLongNames = 0x1400;   // the one market whose entries carry a long name
constexpr MarketType kMarketPlaceholder = 0xF000; // empty placeholder market
constexpr MarketType kVirtualCategoryFirst = 0x1140;  // virtual all-securities categories
constexpr MarketType kVirtualCategoryLast = 0x114A;

// Category nibbles of group 0x1.
constexpr int kCategoryIndex = 0x0;
constexpr int kCategoryAShare = 0x1;
constexpr int kCategoryBShare = 0x2;
constexpr int kCategoryBond = 0x3;
constexpr int kCategoryFund = 0x4;
constexpr int kCategoryWarrant = 0xA;

constexpr MarketType MarketOf(MarketType word) { return word & kMarketMask; }
constexpr MarketType MarketGroupOf(MarketType word) { return word & kMarketGroupMask; }
constexpr int GetMarketCategoryIndex(MarketType word) { return word & 0xF; }

// Same market group (the high nibbles only).
constexpr bool IsSameMarket(MarketType a, MarketType b)
{
    return (a & kMarketGroupMask) == (b & kMarketGroupMask);
}

// The word a picker's caption names for a market filter's group: "合约" for futures and outer
// markets, "货币" for foreign exchange, "股票" for everything else and for no filter.
constexpr const char* GetMarketCategoryCaption(MarketType filter)
{
    const MarketType group = filter & kMarketGroupMask;
    return group == kGroupFutures || group == kGroupOuter ? "合约" : group == kGroupForex ? "货币" : "股票";
}

// Group 0x1, an exchange set, category 0 or 0xE.
constexpr bool IsIndexMarketType(MarketType word)
{
    const int category = word & 0xF;
    return MarketGroupOf(word) == kGroupShSz && (word & 0x0F00) != 0 &&
           (category == 0 || category == 0xE);
}
