#include "tickdesk/tools/AreaStockUnits.h"
#include <cmath>
#include <cstdio>

std::string AreaStockUnits::Price(double value) const
{
    if (!std::isfinite(value))
        value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", priceDecimals >= 0 && priceDecimals < 10 ? priceDecimals : 2, value);
    return text;
}

std::string AreaStockUnits::Change(int64_t difference, int base) const
{
    char percent[48];
    std::snprintf(percent, sizeof percent, "(%.2f%%)", base != 0 ? static_cast<double>(difference) * 100.0 / base : 0.0);
    return Price(ToYuan(static_cast<double>(difference))) + percent;
}
