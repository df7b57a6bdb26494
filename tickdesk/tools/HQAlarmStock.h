// HQAlarmStock and HQAlarmHit: one watched stock of the quote alarms with its break prices and
// the extremes seen so far, and one alarm raised for it.
#pragma once
#include <cstdint>
#include <string>
#include "shared/market/StockKey.h"

constexpr int32_t kBreakInside = 0;
constexpr int32_t kBreakAbove = 1;
constexpr int32_t kBreakBelow = 2;

struct HQAlarmStock {
    StockKey key{};
    double upper = 0.0;        // yuan
    double lower = 0.0;        // yuan
    int32_t highest = 0;       // price units
    int32_t lowest = 0;        // price units
    uint32_t lastVolume = 0;   // the day's total volume of the last record evaluated
    // Where the last price evaluated stood against the break prices (not saved): a break
    // alarms only when this changes to above or below.
    int32_t breakSide = -1;

    // Break prices ratio above and below the reference price (yuan); the extremes start at
    // that price in the market's own price units.
    void Init(const StockKey& stock, uint32_t volume, double price, double ratio);
};

struct HQAlarmHit {
    StockKey key{};
    int32_t time = 0;   // hour × 100 + minute
    double price = 0.0; // yuan
    int32_t hands = 0;
    std::string reason;

    bool IsSame(const HQAlarmHit& other) const
    {
        return time == other.time && key == other.key && price == other.price && hands == other.hands &&
               reason == other.reason;
    }
    // "hh:mm".
    std::string FormatTime() const;
};

// Decimal digits of the market's prices (3 without market tables) and ten to that power.
int GetAlarmPriceDecimals(MarketType market);
double GetAlarmPriceDivisor(MarketType market);
