/*
 * Reads a stock's market type, price scale, hand size and circulating hands into one plain value,
 * and turns prices into display text.
 */
#include "tickdesk/tools/AreaStockUnits.h"
#include <cmath>
#include <cstdio>
#include <limits>
#include "shared/market/FinanceFile.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/ValueItems.h"

std::string AreaStockUnits::Price(double value) const
{
    // A NaN or infinite value prints as zero.
    if (!std::isfinite(value))
        value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", priceDecimals >= 0 && priceDecimals < 10 ? priceDecimals : 2, value);
    return text;
}

std::string AreaStockUnits::Change(int64_t difference, int base) const
{
    char percent[48];
    // Price does not scale, so the difference is turned into yuan first. With priceUnit 100 and
    // two decimals, a difference of 50 against base 1000 gives "0.50(5.00%)".
    std::snprintf(percent, sizeof percent, "(%.2f%%)", base != 0 ? static_cast<double>(difference) * 100.0 / base : 0.0);
    return Price(ToYuan(static_cast<double>(difference))) + percent;
}

AreaStockUnits AreaStockUnitsOf(const StockEntry* stock)
{
    AreaStockUnits units;
    if (!stock)
        return units;
    units.type = stock->key.type;
    units.priceUnit = GetPriceUnit(&stock->key);
    units.priceDecimals = GetPriceDecimals(&stock->key);
    const int16_t volumeUnit = static_cast<int16_t>(GetVolumeUnit(&stock->key, 0));
    units.volumeUnit = volumeUnit > 0 ? volumeUnit : 100;
    if (const FinanceRecord* finance = FindFinanceData(&stock->key)) {
        units.hasFinance = true;
        const double hands = GetCirculatingHands(finance->items, &stock->key);
        // The range is tested before the cast because converting a double outside int's range is
        // undefined.
        units.circulatingLots = std::isfinite(hands) && hands > 0 && hands < std::numeric_limits<int32_t>::max()
                                    ? static_cast<int>(hands) : 0;
    }
    return units;
}
