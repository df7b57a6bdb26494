// The securities of a StockPickRequest's range, from the market tables and the block files:
// what CZqChildFrame::GetRangeStocks answers.
#pragma once

class CPtrArray;
struct StockPickRequest;

// Appends StockEntry pointers in display order; the number appended.
int CollectPickRangeStocks(const StockPickRequest& request, CPtrArray& stocks);
