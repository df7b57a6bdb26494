// The stock summary record: a stock's entry fields followed by its real-time fields.
#pragma once
#include <cstdint>
#include <cstring>
#include "shared/market/StockKey.h"

// The part of a summary that comes from the finance data.
struct StockSummaryFinance {
    int32_t flag;
    double circulatingCapital;  // circulating share capital, 0 when not available
    double earningsPerShare;    // 0 when not available
};

// Prices in price units, volumes in shares. Only ever used as plain data.
struct StockSummary {
    StockSummary() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    StockKey key;
    char name[16];
    char pinyin[16];
    int32_t previousClose;
    int32_t averageVolume;     // 5-day average volume
    int32_t elapsedMinutes;    // trading minutes since the open
    int32_t currentVolume;     // volume of the last trade
    int32_t outerVolume;       // traded at the ask
    int32_t innerVolume;       // traded at the bid
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t last;
    uint32_t totalVolume;
    int32_t amount;            // turnover in yuan
    int32_t bid[10];           // price 1, volume 1, ... price 5, volume 5
    int32_t ask[10];
    int32_t handSize;          // shares per hand; below 1 means 100
    StockSummaryFinance* finance;  // the record's own finance part, or null
    int32_t totalMinutes;      // minutes of a full trading day
    StockSummaryFinance ownFinance;

    int32_t BidPrice(int level) const { return bid[(level - 1) * 2]; }
    int32_t BidVolume(int level) const { return bid[(level - 1) * 2 + 1]; }
    int32_t AskPrice(int level) const { return ask[(level - 1) * 2]; }
    int32_t AskVolume(int level) const { return ask[(level - 1) * 2 + 1]; }
};
