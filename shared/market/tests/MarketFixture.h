// Small stock tables for the lookup and unit tests, registered for one test and freed after.
#pragma once
#include <cstring>
#include <initializer_list>
#include "shared/market/FixedText.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"

// The key of a market word and code.
inline StockKey FixtureKey(MarketType word, const char* code)
{
    // Starts from an empty key, so only the word and the code tell two fixture keys apart.
    StockKey key{};
    key.type = word;
    key.SetCode(code);
    return key;
}

// Holds plain pointers, normally to literals; BuildMarket copies the texts into the entry.
struct FixtureStock {
    const char* code;
    const char* name;
    const char* pinyin;
    int previousClose;
};

// The stock list refers to a temporary array, so write the categories inside the BuildMarket call
// and do not store them for later.
struct FixtureCategory {
    const char* name;
    MarketType type;
    int priceUnit;
    int decimals;
    std::initializer_list<FixtureStock> stocks;
};

inline void SetStandardSessions(MarketCategory& category)
{
    // Marks each slot with -1 first, so the slots after the two set below do not keep stray times.
    for (auto& session : category.sessions)
        session = {-1, -1};
    category.sessions[0] = {570, 690};
    category.sessions[1] = {780, 900};
    category.lastMinuteOffset = 240;
    // Matches the sessions above: 690 - 570 and 900 - 780 are 120 each, 240 together. Change the
    // sessions and these totals as one.
    category.totalTradeMinutes = 240;
}

// A market with the categories in order, its stock list sized and indexed.
inline MarketInfo* BuildMarket(MarketType word, int tradingDate, std::initializer_list<FixtureCategory> categories)
{
    // Returned as a raw pointer, which the caller hands to RegisterMarketInfo or has to delete.
    auto* market = new MarketInfo(word);
    std::strcpy(market->block.name, "test");
    market->block.type = word;
    market->block.tradingDate = tradingDate;
    int total = 0;
    for (const FixtureCategory& c : categories)
        total += static_cast<int>(c.stocks.size());
    // An empty list still gets one entry. The Shanghai fixture gives 2 + 3 + 1 + 1 + 1 = 8.
    market->ResizeStocks(total > 0 ? total : 1);
    // k counts categories, while position runs on across them and does not restart.
    int k = 0, position = 0;
    for (const FixtureCategory& c : categories) {
        MarketCategory& category = market->block.categories[k];
        // The copies have no length check, so a category name has to fit both destinations with
        // its final zero.
        std::strcpy(category.name, c.name);
        std::strcpy(market->block.categoryNames[k], c.name);
        category.type = c.type;
        category.priceUnit = static_cast<int16_t>(c.priceUnit);
        category.priceDecimals = static_cast<int16_t>(c.decimals);
        // Taken before the category's stocks advance position; the five Shanghai categories start
        // at 0, 2, 5, 6 and 7.
        category.firstIndex = static_cast<int16_t>(position);
        category.stockCount = static_cast<int16_t>(c.stocks.size());
        SetStandardSessions(category);
        for (const FixtureStock& s : c.stocks) {
            StockEntry* entry = market->GetStock(position);
            entry->key.type = c.type;
            entry->key.SetCode(s.code);
            SetFixedField(entry->name, sizeof(entry->name), s.name, std::strlen(s.name));
            SetFixedField(entry->pinyin, sizeof(entry->pinyin), s.pinyin, std::strlen(s.pinyin));
            entry->previousClose = s.previousClose;
            // Has to follow the name being set, because the index is given the name as the entry
            // now holds it.
            market->IndexStock(s.code, entry->GetName(), s.pinyin, static_cast<int16_t>(position));
            ++position;
        }
        ++k;
    }
    market->block.categoryCount = static_cast<int16_t>(k);
    return market;
}

// Shanghai (five categories), Shenzhen, futures, outer 0x5900 and foreign exchange.
inline void RegisterFixtureMarkets()
{
    // The category types run from the market word upwards, 0x1100 to 0x1104, in the order of the
    // list.
    RegisterMarketInfo(BuildMarket(0x1100, 20070305,
        {{"指数", 0x1100, 1000, 0, {{"1A0001", "上证指数", "SZZS", 3000000}, {"1A0002", "A股指数", "AGZS", 0}}},
         {"A股", 0x1101, 1000, 0,
          {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000}, {"600004", "白云机场", "BYJC", 0}}},
         {"B股", 0x1102, 1000, 0, {{"900901", "云赛B股", "YSBG", 0}}},
         {"债券", 0x1103, 1000, 0, {{"010107", "21国债", "21GZ", 0}}},
         {"基金", 0x1104, 1000, 0, {{"500001", "基金金泰", "JJJT", 0}}}}));
    // The index codes are padded with two spaces to six characters, and the spaces are part of the
    // code that is stored.
    RegisterMarketInfo(BuildMarket(0x1200, 20070305,
        {{"指数", 0x1200, 1000, 0, {{"2C01  ", "综合指数", "ZHZS", 0}, {"2A01  ", "成份指数", "CFZS", 0}}},
         {"A股", 0x1201, 1000, 0, {{"000001", "深发展A", "SFZA", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x4100, 20070305, {{"期货", 0x4100, 1, 0, {{"CU0703", "沪铜", "HT", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x5900, 20070305, {{"外盘", 0x5900, 100, 0, {{"DJI", "道琼斯", "DQS", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x8100, 20070305,
        {{"外汇", 0x8100, 10000, 0, {{"USDJPY", "美元日元", "MYRY", 1200000}, {"EURUSD", "欧元美元", "OYMY", 13000}}}}));
}
