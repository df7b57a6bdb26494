// Empties a market's stock lists (its ordered list and its code, name and pinyin indexes)
// while windows may still hold its entries: the entries leave the lists but live on with the
// market, which frees them when it goes. Call with the tables' write lock held.
#pragma once

class MarketInfo;

void ClearMarketStockLists(MarketInfo* pMarket);
