#include "tickdesk/tools/HQAlarmStock.h"
#include <cstdio>
#include "shared/market/MarketTables.h"

int GetAlarmPriceDecimals(MarketType market)
{
    if (GetMarketCategory(market) == nullptr)
        return 3;
    int decimals = 0;
    for (int unit = GetMarketPriceUnit(market) / 10; unit != 0; unit /= 10)
        ++decimals;
    return decimals;
}

double GetAlarmPriceDivisor(MarketType market)
{
    double divisor = 1.0;
    for (int i = GetAlarmPriceDecimals(market); i > 0; --i)
        divisor *= 10.0;
    return divisor;
}

void HQAlarmStock::Init(const StockKey& stock, uint32_t volume, double price, double ratio)
{
    key = stock;
    upper = price * (1.0 + ratio);
    lower = price - price * ratio;
    // The market's own unit: a fixed ×1000 would be off for markets of other precision.
    highest = lowest = static_cast<int32_t>(price * GetAlarmPriceDivisor(stock.type));
    lastVolume = volume;
    breakSide = -1;
}

std::string HQAlarmHit::FormatTime() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (time / 100) % 100, time % 100);
    return text;
}
