// The stock tables: every MarketInfo in one map keyed by market word, and the lookups that
// turn a key, a code text or a market word into an entry, a market or a category.
//
// Threads: every function here takes the tables' lock (MarketTablesLock) for its work, so the
// market-initialisation worker can build a market aside and swap it in with SwapInMarket
// while the application thread looks stocks up. Change a registered market directly only
// inside a MarketTablesLock::WriteGuard.
#pragma once
#include <functional>
#include "platform/classlib/String.h"
#include "shared/market/MarketInfo.h"

class CTime;

// Search flags of the code lookups.
constexpr int kSearchCode = 0x1;
constexpr int kSearchName = 0x2;
constexpr int kSearchPinyin = 0x4;
constexpr int kSearchNoFallback = 0x10;  // FindStockByCode: never the default entry

// Markets.
MarketInfo* FindMarketInfo(MarketType word);  // exact word, else word & 0xF000; null for 0
MarketInfo* GetMarketInfo(MarketType word);   // FindMarketInfo(word & 0xFFF0)
int RegisterMarketInfo(MarketInfo* market);   // the existing one stays; 0 for null or word 0
int RemoveMarketInfo(MarketType word);        // removes, clears and deletes; 0 when absent
void FreeAllMarkets();
void CreatePlaceholderMarkets();              // the empty markets 0x1400 and 0xF000
int GetMarketsOfGroup(MarketType group, CPtrArray& out);
int GetMarketWordsOfGroup(MarketType group, CWordArray& out);
int CountStocksInMarkets(CPtrArray* out, MarketType word);
// Replaces the registered market of built's word with built: its block, stock list and
// indexes. Entries of keys the old list held are kept (updated in place), so pointers that
// windows hold stay valid for stocks still listed; the others are deleted. built is taken
// over (registered when no market has its word, else deleted). Returns the market in the
// table, or null for null or word 0.
MarketInfo* SwapInMarket(MarketInfo* built);
// Counts the changes of the tables' markets (a market registered, removed, replaced or its
// block rewritten): a list of stocks taken from them is current while the count is the same.
uint32_t GetMarketTablesGeneration();
void NoteMarketTablesChanged();
// Visits the markets in the map's walk order (buckets 0 to 16, newest first in a bucket)
// until visit returns false. The read lock is held meanwhile.
void ForEachMarket(const std::function<bool(MarketType word, MarketInfo* market)>& visit);

// Categories.
const MarketCategory* GetMarketCategory(MarketType word);
int GetMarketPriceUnit(MarketType word);
int GetMinutePointCount(MarketType word);
int GetTotalTradeMinutes(MarketType word);
const TradingSession* GetCategorySessions(MarketType word, int* count);
int GetCategoryStockCount(MarketType word);
int GetCategoryFirstIndex(MarketType word);

// Stocks across markets.
int FindStockIndexInMarkets(MarketInfo** out, const char* text, MarketType word, int flags);
StockEntry* FindStockByCode(const char* text, MarketType word, int flags, bool fallback);
StockEntry* FindStockByCodeSkipLong(const char* text, MarketType word, int flags);
StockEntry* FindStockByCodeEx(void* ignored, const char* text, MarketType word, int flags, bool fallback);
StockEntry* FindStock(const StockKey* key, bool fallback);
StockEntry* FindStockInMarket1400(const char* text, int flags);
StockEntry* GetNextStock(const char* text, MarketType word, int flags);
StockEntry* GetPrevStock(const char* text, MarketType word, int flags);
void* LookupMarketText(const char* text, MarketType word);

// Trading minutes.
int OffsetToClockMinute(MarketType word, int offset, int* crossesMidnight);
int ClockToMinuteOffset(MarketType word, int hhmm);
int MinuteOffsetToTime(CTime* out, MarketType word, int offset, bool snapToClose, int mode);

// Category command numbers.
int GetGroupCommandBase(MarketType word);
int NumberMarketCategories(MarketType word);
int GetCategoryCommandId(MarketType market, int category);
int GetCommandIdCategory(int number);
