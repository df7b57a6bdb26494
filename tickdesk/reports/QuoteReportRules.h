// The fixed rules of the quote report: titles by market word, the default column set, the
// reopen test and the extra categories of 深圳Ａ股.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

constexpr char kQuoteReportDisplayName[] = "[报价分析报表]";
constexpr char kDefaultColumnSetName[] = "缺省";
// The sort column of the ranking pages, descending.
constexpr int kRankingDefaultSortColumn = 10057;

// "上海Ａ股报价表" ... "深圳国债报价表" for 0x1101-0x1103 and 0x1201-0x1203; empty otherwise.
CString GetQuoteReportTitle(MarketType word);
// The column ids of the default column set, in order.
const std::vector<int>& GetQuoteReportDefaultColumns();
// Opening the same market again while rows are shown does nothing (the open answers 3): not a
// block request, byte for byte the current request.
bool IsSameMarketReopen(const void* current, const void* request, bool hasDataRows);
// The categories whose stocks 深圳Ａ股 (0x1201) also lists (0x1206, 0x120B); none otherwise.
std::vector<int> GetExtraCategories(MarketType word);
