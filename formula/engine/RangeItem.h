// One entry of a range list: a market category, a block or a single stock. The code that
// builds a list owns its records.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

constexpr int32_t kRangeItemStockCode = -2;  // the name is a 6-character stock code
constexpr int32_t kRangeItemBlock = -1;      // the name is a block name

struct RangeItem {
    CString name;
    // kRangeItemStockCode, kRangeItemBlock, or the MarketType word of a category (low 16 bits).
    int32_t code = 0;
};
