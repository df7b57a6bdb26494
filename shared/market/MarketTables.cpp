/*
 * Keeps the process-wide map from market word to MarketInfo and answers lookups of markets,
 * categories and stocks from it. Searches walk the map and take the first market that matches,
 * then turn a position in its list into an entry. Readers hold the read lock and changes to the
 * map hold the write lock, but returned pointers outlive the guard inside the function.
 * SwapInMarket therefore updates a registered market in place, so its address stays valid. The
 * generation counter lets callers notice that the tables have changed.
 */
#include "shared/market/MarketTables.h"
#include <atomic>
#include <cstring>
#include <functional>
#include "platform/classlib/MapWordToPtr.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/DefaultStockEntry.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketTablesLock.h"

namespace {
using ReadGuard = MarketTablesLock::ReadGuard;
using WriteGuard = MarketTablesLock::WriteGuard;

// 17 buckets, bucket = (word >> 4) mod 17, newest first in a bucket: lookups that return the
// first match depend on this walk order.
CMapWordToPtr& Markets()
{
    // Created on first use and not destroyed at exit, so code running late in shut-down still
    // finds a map.
    static CMapWordToPtr* map = [] {
        auto* created = new CMapWordToPtr;
        created->InitHashTable(17);
        return created;
    }();
    return *map;
}

// The visitor returns false to end the walk early. Callers hold the tables' lock, since the walk
// takes none itself.
template <class Visit>
void WalkMarkets(Visit visit)
{
    POSITION pos = Markets().GetStartPosition();
    while (pos) {
        WORD word = 0;
        void* value = nullptr;
        Markets().GetNextAssoc(pos, word, value);
        if (!visit(static_cast<MarketType>(word), static_cast<MarketInfo*>(value)))
            return;
    }
}

MarketInfo* LookupMarket(MarketType word)
{
    void* value = nullptr;
    return Markets().Lookup(word, value) ? static_cast<MarketInfo*>(value) : nullptr;
}

// The category index of word in a market: category 0 when not below the count.
int ClampedCategory(const MarketBlock& block, MarketType word)
{
    // With 5 categories, index 7 reads as category 0, so callers get a usable slot instead of one
    // past the count.
    const int index = GetMarketCategoryIndex(word);
    return index < block.categoryCount ? index : 0;
}

// The last category of the block with a name, or null.
const MarketCategory* LastUsedCategory(const MarketBlock& block)
{
    for (int k = UsedCategoryCount(block) - 1; k >= 0; --k) {
        if (block.categories[k].name[0] != 0)
            return &block.categories[k];
    }
    return nullptr;
}

// The pointer leads into the market's own block: it dies with the market, and its contents change
// when SwapInMarket copies a new block over it.
const MarketCategory* CategoryOf(MarketType word)
{
    const MarketInfo* market = GetMarketInfo(word);
    return market ? &market->block.categories[ClampedCategory(market->block, word)] : nullptr;
}

bool SameMarketBits(MarketType registered, MarketType word)
{
    // Word 0 stands for every market; otherwise only the bits MarketOf keeps are compared, so a
    // category within word does not matter.
    return word == 0 || MarketOf(registered) == MarketOf(word);
}

bool Qualifies(const StockEntry* entry)
{
    // Entries with an empty or blank-led code are passed over when stepping through a list.
    return entry && entry->key.code[0] != 0 && entry->key.code[0] != ' ';
}

StockEntry* EntryOrFallback(StockEntry* entry, int flags, bool fallback)
{
    if (entry)
        return entry;
    // The default entry needs both: fallback set and kSearchNoFallback absent from flags.
    return !(flags & kSearchNoFallback) && fallback ? GetDefaultStockEntry() : nullptr;
}

// The first market in walk order with a match wins, so a code present in several markets depends
// on the bucket order when word is 0. The position is an index into that market's list and means
// nothing without *out, which is null when nothing matched.
int FindInMarkets(MarketInfo** out, const char* text, MarketType word, int flags, bool skipLong)
{
    MarketInfo* foundMarket = nullptr;
    int position = -1;
    WalkMarkets([&](MarketType registered, MarketInfo* market) {
        if (!market || !SameMarketBits(registered, word) || (skipLong && registered == kMarketLongNames))
            return true;
        position = market->FindStockIndex(text, word, flags);
        if (position < 0)
            return true;
        foundMarket = market;
        return false;
    });
    if (out)
        *out = foundMarket;
    return foundMarket ? position : -1;
}

StockEntry* StockAt(MarketInfo* market, int position)
{
    return market && position >= 0 ? market->GetStock(position) : nullptr;
}

}  // namespace

// ---- markets ----

MarketInfo* FindMarketInfo(MarketType word)
{
    if (word == 0)
        return nullptr;
    ReadGuard guard;
    if (MarketInfo* market = LookupMarket(word))
        return market;
    // An unregistered word falls back to the market registered under its group word.
    return LookupMarket(MarketGroupOf(word));
}

MarketInfo* GetMarketInfo(MarketType word)
{
    return FindMarketInfo(MarketOf(word));
}

namespace {
std::atomic<uint32_t> g_generation{1};
}  // namespace

uint32_t GetMarketTablesGeneration() { return g_generation.load(); }
void NoteMarketTablesChanged() { ++g_generation; }

int RegisterMarketInfo(MarketInfo* market)
{
    // With the word already taken, the registered market stays and the result is still 1, so 1
    // does not prove that the tables now own the argument.
    if (!market || market->marketWord == 0)
        return 0;
    WriteGuard guard;
    if (!LookupMarket(market->marketWord)) {
        Markets().SetAt(market->marketWord, market);
        NoteMarketTablesChanged();
    }
    return 1;
}

int RemoveMarketInfo(MarketType word)
{
    WriteGuard guard;
    // Looks for the exact market word without the group fallback of FindMarketInfo, which could
    // otherwise delete the group's market in place of a missing one.
    MarketInfo* market = LookupMarket(MarketOf(word));
    if (!market)
        return 0;
    Markets().RemoveKey(MarketOf(word));
    delete market;  // clears its stocks
    NoteMarketTablesChanged();
    return 1;
}

void FreeAllMarkets()
{
    StopDataInitThread();  // the worker builds from the tables: it must not outlive them
    WriteGuard guard;
    WalkMarkets([](MarketType, MarketInfo* market) {
        delete market;
        return true;
    });
    Markets().RemoveAll();
    // The bucket count must equal the one in Markets(), as the walk order rests on it.
    Markets().InitHashTable(17);
    NoteMarketTablesChanged();
}

void CreatePlaceholderMarkets()
{
    // Words already registered are left as they are, so a repeated call adds nothing.
    for (MarketType word : {kMarketLongNames, kMarketPlaceholder}) {
        WriteGuard guard;
        if (!LookupMarket(word))
            Markets().SetAt(word, new MarketInfo(word));
    }
}

// Inserts each market before the first larger word, which gives ascending order whatever the walk
// order. group is compared as it stands and so must already be a group word. Items already in out
// stay and are counted in the result.
int GetMarketsOfGroup(MarketType group, CPtrArray& out)
{
    ReadGuard guard;
    WalkMarkets([&](MarketType registered, MarketInfo* market) {
        if (MarketGroupOf(registered) != group)
            return true;
        INT_PTR at = 0;
        while (at < out.GetSize()) {
            const auto* other = static_cast<const MarketInfo*>(out.GetAt(at));
            if (!other || other->marketWord > registered)
                break;
            ++at;
        }
        out.InsertAt(at, market);
        return true;
    });
    return static_cast<int>(out.GetSize());
}

int GetMarketWordsOfGroup(MarketType group, CWordArray& out)
{
    ReadGuard guard;
    WalkMarkets([&](MarketType registered, MarketInfo*) {
        if (MarketGroupOf(registered) != group)
            return true;
        INT_PTR at = 0;
        while (at < out.GetSize() && out.GetAt(at) != 0 && out.GetAt(at) <= registered)
            ++at;
        out.InsertAt(at, registered);
        return true;
    });
    return static_cast<int>(out.GetSize());
}

// Without out it adds up list lengths; with out it collects the entries, skips null ones and
// returns the array's size, including anything it held before. A word limits the count to its
// whole group, not to its single market.
int CountStocksInMarkets(CPtrArray* out, MarketType word)
{
    ReadGuard guard;
    int total = 0;
    WalkMarkets([&](MarketType registered, MarketInfo* market) {
        if (!market || registered == kMarketPlaceholder || registered == kMarketLongNames)
            return true;
        if (word != 0 && MarketGroupOf(registered) != MarketGroupOf(word))
            return true;
        const int count = market->GetStockCount();
        if (!out) {
            total += count;
            return true;
        }
        for (int i = 0; i < count; ++i) {
            if (StockEntry* entry = market->GetStock(i))
                out->Add(entry);
        }
        return true;
    });
    return out ? static_cast<int>(out->GetSize()) : total;
}

namespace {
// Builds the new list of target from built's entries, keeping target's entry of each key.
void MergeEntriesInto(MarketInfo& target, MarketInfo& built)
{
    CPtrArray merged;
    const INT_PTR count = built.stocks ? built.stocks->GetSize() : 0;
    for (INT_PTR i = 0; i < count; ++i) {
        auto* fresh = static_cast<StockEntry*>(built.stocks->GetAt(i));
        // TakeStock removes the entry from target's lists, so it has one owner while the merged
        // list is being built.
        StockEntry* kept = fresh ? target.TakeStock(&fresh->key, true) : nullptr;
        if (kept && IsLongStockEntry(kept) == IsLongStockEntry(fresh)) {
            // Copying into the old entry keeps its address, so windows holding it see the new
            // data. This works only between entries of the same kind, long or ordinary.
            kept->CopyFrom(fresh);
            delete fresh;
            merged.Add(kept);
        } else {
            if (kept)
                delete kept;
            // A null entry is added as well, so the merged list has the length and order of
            // built's, which the categories' first indexes count on.
            merged.Add(fresh);
        }
    }
    // The entries now belong to target or are already deleted; emptying the list keeps the
    // deletion of built from freeing them again.
    if (built.stocks)
        built.stocks->RemoveAll();
    target.ReplaceStocks(merged);
}
}  // namespace

// Takes ownership of built unless it returns null. A new market word registers built itself;
// otherwise its contents move into the registered market and built is deleted. Callers must go on
// with the returned pointer, not with built.
MarketInfo* SwapInMarket(MarketInfo* built)
{
    if (!built || built->marketWord == 0)
        return nullptr;
    WriteGuard guard;
    NoteMarketTablesChanged();
    MarketInfo* target = LookupMarket(built->marketWord);
    if (!target) {
        Markets().SetAt(built->marketWord, built);
        return built;
    }
    MergeEntriesInto(*target, *built);
    // Block, count and indexes change under the same write lock as the stock list, so readers
    // holding the lock cannot see new categories over an old list.
    std::memcpy(&target->block, &built->block, sizeof(target->block));
    target->stockCount = built->stockCount;
    // Swapping hands the old indexes to built, and they go when it is deleted below.
    target->codeIndex.Swap(built->codeIndex);
    target->nameIndex.Swap(built->nameIndex);
    target->pinyinIndex.Swap(built->pinyinIndex);
    // A built market without this pointer leaves the registered one's in place.
    if (built->codeIndexPointer)
        target->codeIndexPointer = built->codeIndexPointer;
    delete built;
    return target;
}

// The visitor runs with the read lock held, so it must not call what takes the write lock, such as
// RemoveMarketInfo or SwapInMarket.
void ForEachMarket(const std::function<bool(MarketType word, MarketInfo* market)>& visit)
{
    ReadGuard guard;
    WalkMarkets(visit);
}

// ---- categories ----

const MarketCategory* GetMarketCategory(MarketType word)
{
    // This guard covers only the lookup. A caller that reads several fields needs a guard of its
    // own around the call and the reads, as the trading-minute functions have.
    ReadGuard guard;
    return CategoryOf(word);
}

int GetMarketPriceUnit(MarketType word)
{
    ReadGuard guard;
    const MarketCategory* category = CategoryOf(word);
    // 0 reads as 1; so does a negative unit of a damaged block, which would divide badly.
    return category && category->priceUnit > 0 ? category->priceUnit : 1;
}

int GetMinutePointCount(MarketType word)
{
    if (word == 0)
        return 0;
    ReadGuard guard;
    const MarketCategory* category = CategoryOf(word);
    // Offset 0 is a point too: a last offset of 240 means 241 points.
    return category ? category->lastMinuteOffset + 1 : 0;
}

int GetTotalTradeMinutes(MarketType word)
{
    ReadGuard guard;
    const MarketCategory* category = CategoryOf(word);
    return category ? category->totalTradeMinutes : 0;
}

const TradingSession* GetCategorySessions(MarketType word, int* count)
{
    ReadGuard guard;
    const MarketCategory* category = CategoryOf(word);
    if (!category)
        return nullptr;
    // This is the number of slots, not of sessions in use; a slot with -1 ends the used ones.
    if (count)
        *count = kTradingSessionCount;
    return category->sessions;
}

int GetCategoryStockCount(MarketType word)
{
    ReadGuard guard;
    const MarketInfo* market = GetMarketInfo(word);
    if (!market)
        return 0;
    const MarketBlock& block = market->block;
    const int index = GetMarketCategoryIndex(word);  // not clamped here
    const MarketCategory* last = LastUsedCategory(block);
    // An unnamed slot answers with the count of the last named category.
    if (block.categoryCount > 0 && block.categories[index].name[0] == 0)
        return last ? last->stockCount : 0;
    if (index < block.categoryCount)
        return block.categories[index].stockCount;
    // An index at or past the count whose slot has a name stands for the whole market: with the
    // first category starting at 0 and the last at 100 holding 50, the result is 150.
    return last ? last->firstIndex + last->stockCount - block.categories[0].firstIndex : 0;
}

int GetCategoryFirstIndex(MarketType word)
{
    ReadGuard guard;
    const MarketInfo* market = GetMarketInfo(word);
    if (!market)
        return 0;
    // Clamped, unlike in GetCategoryStockCount: an index past the count starts at category 0,
    // which fits the whole-market count given there.
    const MarketCategory& category = market->block.categories[ClampedCategory(market->block, word)];
    if (category.name[0] != 0)
        return category.firstIndex;
    const MarketCategory* last = LastUsedCategory(market->block);
    return last ? last->firstIndex : 0;
}

// ---- stocks across markets ----

int FindStockIndexInMarkets(MarketInfo** out, const char* text, MarketType word, int flags)
{
    ReadGuard guard;
    return FindInMarkets(out, text, word, flags, false);
}

StockEntry* FindStockByCode(const char* text, MarketType word, int flags, bool fallback)
{
    StockEntry* entry = nullptr;
    {
        ReadGuard guard;
        MarketInfo* market = nullptr;
        const int position = FindInMarkets(&market, text, word, flags, false);
        entry = StockAt(market, position);
    }
    // The fallback's hook runs without the lock: it may ask the main window for its stock.
    return EntryOrFallback(entry, flags, fallback);
}

StockEntry* FindStockByCodeSkipLong(const char* text, MarketType word, int flags)
{
    // A miss gives null here; the default entry is not offered.
    ReadGuard guard;
    MarketInfo* market = nullptr;
    const int position = FindInMarkets(&market, text, word, flags, true);
    return StockAt(market, position);
}

StockEntry* FindStockByCodeEx(void* /*ignored*/, const char* text, MarketType word, int flags, bool fallback)
{
    return FindStockByCode(text, word, flags, fallback);
}

// Searches by code within the key's market type. A null key counts as a miss, and as no flags are
// passed on, fallback alone decides about the default entry.
StockEntry* FindStock(const StockKey* key, bool fallback)
{
    StockEntry* entry = nullptr;
    if (key) {
        ReadGuard guard;
        MarketInfo* market = nullptr;
        const int position = FindInMarkets(&market, key->GetCode(), key->type, kSearchCode, false);
        entry = StockAt(market, position);
    }
    return EntryOrFallback(entry, 0, fallback);
}

StockEntry* FindStockInMarket1400(const char* text, int flags)
{
    ReadGuard guard;
    // Asks the long-name market directly, without a walk and without a default entry.
    MarketInfo* market = LookupMarket(kMarketLongNames);
    return market ? StockAt(market, market->FindStockIndex(text, kMarketLongNames, flags)) : nullptr;
}

namespace {
// Steps round the category of word as a ring, passing over entries that do not qualify. The start
// is returned only when no other entry qualifies and it does itself.
StockEntry* StepStock(const char* text, MarketType word, int flags, int step)
{
    ReadGuard guard;
    MarketInfo* market = nullptr;
    const int position = FindInMarkets(&market, text, word, flags, false);
    if (!market || position < 0)
        return nullptr;
    const int first = GetCategoryFirstIndex(word);
    const int count = GetCategoryStockCount(word);
    if (count <= 0)
        return nullptr;
    const int end = first + count;
    int i = position;
    // The bound ends the walk when the found position lies outside the category: the ring then
    // never meets it again, and the check after the loop decides.
    for (int walked = 0; walked <= count; ++walked) {
        i += step;
        // With first 100 and count 50, a step on from 149 goes to 100 and a step back from 100
        // goes to 149.
        if (i >= end || i < first)
            i = step > 0 ? first : end - 1;
        StockEntry* entry = market->GetStock(i);
        if (i == position)
            return Qualifies(entry) ? entry : nullptr;
        if (Qualifies(entry))
            return entry;
    }
    StockEntry* self = market->GetStock(position);
    return Qualifies(self) ? self : nullptr;
}
}  // namespace

StockEntry* GetNextStock(const char* text, MarketType word, int flags)
{
    return StepStock(text, word, flags, 1);
}

StockEntry* GetPrevStock(const char* text, MarketType word, int flags)
{
    return StepStock(text, word, flags, -1);
}

// Asks one market only, the one GetMarketInfo finds for word, group fallback included. A null text
// gives null without asking it.
void* LookupMarketText(const char* text, MarketType word)
{
    ReadGuard guard;
    const MarketInfo* market = GetMarketInfo(word);
    return market && text ? market->LookupText(text) : nullptr;
}
