// One market of the stock tables: the market block, the ordered stock list and the
// code, name and pinyin indexes. Owned by the market map once registered.
#pragma once
#include "platform/classlib/MapStringToPtr.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/WordArray.h"
#include "shared/market/MarketBlock.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockTextIndex.h"

// Releases a value of a market's second text map (set by the local data store, which fills
// that map); without one the values are released with free().
using MarketTextValueRelease = void (*)(void* value);
void SetMarketTextValueRelease(MarketTextValueRelease release);

class MarketInfo {
public:
    MarketInfo();
    explicit MarketInfo(MarketType word);
    ~MarketInfo();
    MarketInfo(const MarketInfo&) = delete;
    MarketInfo& operator=(const MarketInfo&) = delete;

    // The entry at position i; null outside the list.
    StockEntry* GetStock(int i) const;
    int GetStockCount() const { return stockCount; }
    // Null when n as 16 bits is 0 (or n is negative); else empties and sizes the indexes,
    // appends zeroed entries until the list holds n and sets the count to n.
    CPtrArray* ResizeStocks(int n);
    // Appends zeroed entries up to n: n, or 0 when the list holds n or more.
    int GrowStocks(int n);
    // Deletes entries from the end down to n, or grows as GrowStocks.
    int SetStockCount(int n);
    // Takes list's pointers as the new list; entries of the old list not in it are deleted.
    void ReplaceStocks(const CPtrArray& list);
    void ClearStocks();
    void ClearIndexes();
    // The entry whose eight key bytes equal key, else the last entry with market word 0;
    // removed from the list when remove is set.
    StockEntry* TakeStock(const StockKey* key, bool remove);
    // Indexes one position under lower-cased code, name and pinyin (the name and pinyin only
    // when the code was new). Returns 1.
    int IndexStock(const CString& code, const CString& name, const CString& pinyin, int16_t position);
    // Position of the stock found by text (flags kSearchCode, kSearchName, kSearchPinyin), or -1.
    int FindStockIndex(const char* text, MarketType word, int flags) const;
    void* LookupText(const CString& text) const;

    MarketBlock block;
    MarketType marketWord;           // the key in the market map
    CPtrArray* stocks;               // StockEntry*, owned; null until first sized
    int stockCount;
    CMapStringToPtr textMap;         // kept for the local data store
    void* codeIndexPointer;          // the local data store's code index; not owned
    StockTextIndex codeIndex;        // owns the position cells
    StockTextIndex nameIndex;
    StockTextIndex pinyinIndex;
    CMapStringToPtr secondTextMap;   // kept for the local data store; values freed on clear
    int32_t dateStamp = 0;           // yyyymmdd of the source the block and former-name markets were built from

private:
    void AppendZeroedEntries(int n);
    void DeleteEntriesFrom(int first);
    void ReleaseSecondMapValues();
};
