// Price steps, futures position sides and instrument nouns.
#pragma once
#include <cstdint>
#include "shared/market/MarketType.h"

// The exchange's price step for a price; markets whose category nibble is 3 always step 0.05.
float GetPriceSpread(float price, MarketType market);
// "双平仓", "双开仓", "换手", "空平仓", "多平仓", "多开仓" or "空开仓" of a futures trade.
const char* GetPositionSideName(int32_t volume, int32_t interestChange, uint8_t buyerInitiated);
// "合约", "货币" or "股票" by market group.
const char* GetInstrumentNoun(MarketType market);
