// The one shared range of securities: screening, the report tables and the background
// calculation read it after CollectBlockStocks has filled it from a range list.
#pragma once
#include "platform/classlib/PtrArray.h"

struct RangeItem;

// StockEntry*, owned by the market tables; replaced as a whole by every CollectBlockStocks.
CPtrArray& RangeStockArray();

// The page frame's answer for a block by name or a market category: appends the securities
// to stocks. Set by the frame; without it blocks and categories contribute nothing.
using RangeStockSource = void (*)(const RangeItem& item, CPtrArray& stocks);
void SetRangeStockSource(RangeStockSource source);
// Appends the securities of one item (a stock code, a block or a category) to stocks,
// leaving the shared range as it is.
void AppendRangeItemStocks(const RangeItem& item, CPtrArray& stocks);

// items: RangeItem*. Null leaves the range as it is; otherwise it holds the securities of
// every item, each once (by market and code), in the order first met.
void CollectBlockStocks(const CPtrArray* items);
