// The stocks a quote report request lists: the stocks of a market category in list order, or
// the members of a named block. The page frame may put its own collection in place.
#pragma once
#include <vector>
#include "shared/market/MarketType.h"

class StockEntry;

// The request's 72 bytes -> appends the stocks to out; the number appended.
using ReportStockCollector = int (*)(const void* request, std::vector<StockEntry*>& out);
void SetReportStockCollector(ReportStockCollector collector);
int CollectReportStocks(const void* request, std::vector<StockEntry*>& out);

// The stock tables' answer: a market request (kind 0x100) lists the category of its market
// word, a block request (0x200, 0x300) the block's members; other kinds list nothing.
int CollectStocksFromTables(const void* request, std::vector<StockEntry*>& out);
// The stocks of one category word, in list order.
int CollectCategoryStocks(MarketType word, std::vector<StockEntry*>& out);
