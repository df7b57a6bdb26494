// The tick pass of the interval statistics: a time window of the day's ticks, their active
// buy and sell volumes, the big orders against a threshold and the pie's five shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "chartlib/quotepanels/TickRecord.h"
#include "shared/market/MarketBlock.h"
#include "tickdesk/tools/AreaStockUnits.h"

struct BigOrderEntry {
    char direction[5];   // "主买" or "主卖"
    int32_t price;
    int32_t volume;      // hands
    int32_t priceUnit;
    char date[6];        // "%02d/%02d" month/day
    char time[7];        // " %02d:%02d"
};

// What the pass needs besides the ticks.
struct TickAreaInput {
    AreaStockUnits units;
    std::vector<TradingSession> sessions;   // the category's, an open of -1 ends them
    int dayMinutes = 0;          // trading minutes of the category
    int openHhmm = 0, closeHhmm = 0;
    int windowStart = 0, windowEnd = 0;   // HHMM; start 0: the whole day
    int threshold = 500;         // hands
    int month = 1, day = 1;      // the local date
};

struct TickAreaStatistics {
    bool computed = false;
    int count = 0;
    int first = 0, high = 0, low = 0, last = 0;
    int64_t volume = 0;          // T, hands
    double amount = 0;           // M
    int64_t buySmall = 0, buyBig = 0, sellSmall = 0, sellBig = 0;
    int buyBigCount = 0, sellBigCount = 0;
    std::vector<BigOrderEntry> bigOrders;
    // 起始时间 … 主卖大单, for the statics 21040 to 21057.
    std::string texts[18];
    // big buy, small buy, big sell, small sell, rest; all 0 without volume.
    int percents[5] = {};
};

// Minute of the day of a tick's offset: offsets up to the first session's length plus one
// fall in it, later ones count on from the next session's open (domestic 121 is 11:31, 122
// is 13:01).
int TickOffsetToClockMinute(const TradingSession* sessions, int count, int offset);
// Trading minutes of a window of minutes s to e, both inclusive, less the breaks it spans.
int WindowMinuteCount(const TradingSession* sessions, int count, int s, int e);

// The stock's units, its category's sessions and day minutes, and the opening and closing
// time of its day; the threshold and the local date are left to the caller.
TickAreaInput TickAreaInputOf(const StockEntry* stock);

TickAreaStatistics ComputeTickAreaStatistics(const TickRecord* ticks, int count, const TickAreaInput& input);
