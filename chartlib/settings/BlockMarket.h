// The block market: the pseudo-market 0x1400 of the stock tables whose entries are the
// blocks themselves (codes BK0001 upward), so the block quote table lists blocks like stocks.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class MarketInfo;

constexpr MarketType kBlockMarketWord = 0x1400;
constexpr MarketType kBlockMarketCategory = 0x1401;

// Builds the market from 自选板块 and every block file when forced, when it is empty or when
// block.def changed since (its date stamp); otherwise adds the user-defined blocks. 1 when
// the market is ready, 0 when it is missing or no block could be listed.
int BuildBlockMarket(int force);
// Appends the user-defined blocks not yet listed, numbered on: 1 when any was added.
int AddUserBlocksToMarket(MarketInfo* market);
// The trimmed name of the market's first category whose nibble is category; empty without a
// main data object or when the market or category is not found.
CString GetMarketCategoryName(MarketType word, int category);
