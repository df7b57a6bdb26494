// What the interval statistics need of the stock: its market word and display units.
#pragma once
#include <cstdint>
#include <string>
#include "shared/market/MarketType.h"

struct StockEntry;

struct AreaStockUnits {
    MarketType type = 0;
    int priceUnit = 1;      // parts of one yuan
    int priceDecimals = 2;
    int volumeUnit = 100;   // shares per hand shown
    bool hasFinance = false;
    int circulatingLots = 0;

    bool IsHongKong() const { return (type & kMarketGroupMask) == kGroupHongKong; }
    // A Shanghai or Shenzhen index (category 0 or 14), whose average price and turnover are
    // not shown.
    bool IsDomesticIndex() const
    {
        return (type & kMarketGroupMask) == kGroupShSz && (type & 0x0F00) != 0 && ((type & 0xF) == 0 || (type & 0xF) == 14);
    }
    // A price in price units as text with the stock's decimals.
    std::string Price(double value) const;
    // "price(percent%)" of a difference in price units against its base; 0 % without a base.
    std::string Change(int64_t difference, int base) const;
    // value ÷ priceUnit; 0 for a unit that is not positive.
    double ToYuan(double value) const { return priceUnit > 0 ? value / priceUnit : 0; }
};

// The units of the stock by its market tables and financial data; the defaults for null.
AreaStockUnits AreaStockUnitsOf(const StockEntry* stock);
