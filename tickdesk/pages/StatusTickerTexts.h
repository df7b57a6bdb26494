// The texts of one index ticker and the breadth trend codes, apart from the window so that
// they can be checked on their own.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/StockEntry.h"

// The items of one ticker, in the order the bar keeps them.
enum TickerItemKind : int { kItemName = 0, kItemPrice, kItemChange, kItemPercent, kItemTurnover, kItemsPerTicker };

struct TickerTexts {
    CString items[kItemsPerTicker];
};

// The placeholders an item shows before any answer.
const char* TickerPlaceholder(int kind);

// The ticker of a stock for price p (price units), turnover and unit u (1000 when below 1),
// against the entry's previous close: sign '+', '-' or '=' on price, change and percentage.
void FormatTickerTexts(const StockEntry& entry, int32_t price, float turnover, int unit, TickerTexts& out);

// A breadth counter; one with bit 0x8000 set counts 0.
inline int BreadthCount(uint16_t value) { return (value & 0x8000) != 0 ? 0 : value; }
// The trend code 1..6 of new counters a, b, c against the previous b and c.
int BreadthTrendCode(int a, int b, int c, int bPrev, int cPrev);

// Same market word and the same code, trailing blanks or zeros aside.
bool IsSameStock(const StockKey& a, const StockKey& b);
