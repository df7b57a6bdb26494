// Display and volume units of a security by its market word, code and entry.
#pragma once
#include <cstdint>
#include "shared/market/StockEntry.h"
#include "shared/market/VolumeUnitSettings.h"

// 1 for null, else the price unit of the key's category (1 when not registered).
int GetPriceUnit(const StockKey* key);
// Digits after the decimal point for prices of the stock; 2 for null.
int GetPriceDecimals(const StockKey* key);
// Default digits of a market word.
int GetMarketPriceDecimals(MarketType word);
// Default digits of an entry; 2 for null.
int GetEntryPriceDecimals(const StockEntry* entry);
// 3 for codes beginning "13", "20", "18", "500", "58" or "03", else -1.
int GetCodePriceDecimals(const StockKey* key);
// Shares per trading hand; configured (as int16) above 0 wins.
int GetSharesPerHand(MarketType word, int configured);
// Shares per volume unit shown.
int GetVolumeUnit(const StockKey* key, int configured);
// The volume unit by the user's settings record.
int GetConfiguredVolumeUnit(const StockKey* key, const VolumeUnitSettings* settings);
