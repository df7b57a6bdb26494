/*
 * Manages the stock list of one market, the three text indexes that map texts to list positions,
 * and the text maps beside them. The list owns its entries, and the indexes are not kept in step
 * with it automatically: a caller sizes the list with ResizeStocks, fills the entries and then
 * calls IndexStock for each position. Lookups take the read lock themselves, while the methods
 * that change the list or the indexes take none, so the caller must hold the write lock for a
 * market that other threads can reach. ClearMarketStockLists sets entries aside until the market
 * is destroyed, whereas ClearStocks deletes them at once.
 */
#include "shared/market/MarketInfo.h"
#include "shared/market/SeamRegistry.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketStockLists.h"
#include "shared/market/MarketTablesLock.h"

namespace {
// Null means that values are released with free().
std::atomic<MarketTextValueRelease> g_textValueRelease{nullptr};

// Entries taken out of a market's lists by ClearMarketStockLists, by market, until it goes.
std::unordered_map<const MarketInfo*, std::vector<StockEntry*>>& RetiredEntries()
{
    // Lives until the process ends: markets may go during the static destructors.
    static auto* retired = new std::unordered_map<const MarketInfo*, std::vector<StockEntry*>>;
    return *retired;
}

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}
}  // namespace

ZQ_SEAM(MarketTextValueRelease);
void SetMarketTextValueRelease(MarketTextValueRelease release)
{
    ZQ_SEAM_SET(MarketTextValueRelease, release);
    g_textValueRelease.store(release);
}

MarketInfo::MarketInfo() : MarketInfo(0) {}

MarketInfo::MarketInfo(MarketType word)
    : marketWord(word), stocks(nullptr), stockCount(0), codeIndexPointer(nullptr)
{
    std::memset(&block, 0, sizeof(block));
}

MarketInfo::~MarketInfo()
{
    ClearStocks();
    // The table of retired entries is shared by all markets, so it is changed under the write lock
    // even though this market is going away.
    const MarketTablesLock::WriteGuard guard;
    auto it = RetiredEntries().find(this);
    if (it == RetiredEntries().end())
        return;
    for (StockEntry* entry : it->second)
        delete entry;
    RetiredEntries().erase(it);
}

// Empties the list without deleting its entries, so pointers handed out earlier by GetStock stay
// valid until the market is destroyed. The list object itself remains, and the second text map is
// not touched.
void ClearMarketStockLists(MarketInfo* pMarket)
{
    if (pMarket == nullptr)
        return;
    if (pMarket->stocks != nullptr) {
        std::vector<StockEntry*>& retired = RetiredEntries()[pMarket];
        for (INT_PTR i = 0; i < pMarket->stocks->GetSize(); ++i)
            retired.push_back(static_cast<StockEntry*>(pMarket->stocks->GetAt(i)));
        pMarket->stocks->RemoveAll();
    }
    pMarket->stockCount = 0;
    pMarket->ClearIndexes();
}

StockEntry* MarketInfo::GetStock(int i) const
{
    // The guard ends on return and does not protect the entry afterwards; a caller that needs it
    // to stay must hold the lock itself.
    MarketTablesLock::ReadGuard guard;
    if (!stocks || i < 0 || i >= stocks->GetSize())
        return nullptr;
    return static_cast<StockEntry*>(stocks->GetAt(i));
}

void MarketInfo::AppendZeroedEntries(int n)
{
    if (!stocks)
        stocks = new CPtrArray;
    // The kind of entry depends on marketWord, so the word must be set before the list first
    // grows.
    while (stocks->GetSize() < n)
        stocks->Add(NewStockEntry(marketWord));
}

void MarketInfo::DeleteEntriesFrom(int first)
{
    if (!stocks)
        return;
    // Runs from the end, so removing an entry does not shift those still to be visited.
    for (INT_PTR i = stocks->GetSize() - 1; i >= first; --i) {
        delete static_cast<StockEntry*>(stocks->GetAt(i));
        stocks->RemoveAt(i);
    }
}

CPtrArray* MarketInfo::ResizeStocks(int n)
{
    // Tests the low 16 bits: 65536 is refused like 0, while 65537 passes. Null is returned before
    // anything is changed.
    if (n <= 0 || static_cast<uint16_t>(n) == 0)
        return nullptr;
    ClearIndexes();
    codeIndex.Init(n);
    nameIndex.Init(n);
    pinyinIndex.Init(n);
    codeIndex.SetOwning(true);
    nameIndex.SetOwning(false);  // the code index owns the shared cells
    pinyinIndex.SetOwning(false);
    // Only appends. A list of 10 resized to 7 still holds 10 entries while stockCount says 7;
    // SetStockCount trims it.
    AppendZeroedEntries(n);
    stockCount = n;
    return stocks;
}

int MarketInfo::GrowStocks(int n)
{
    // Leaves stockCount as it is when the list is already long enough.
    if (stocks && stocks->GetSize() >= n)
        return 0;
    AppendZeroedEntries(n);
    stockCount = n;
    return n;
}

int MarketInfo::SetStockCount(int n)
{
    if (n < 0)
        n = 0;
    if (stocks && stocks->GetSize() > n) {
        DeleteEntriesFrom(n);
        stockCount = n;
        return n;
    }
    // Also reached with n = 0 and no list, which creates an empty one.
    return GrowStocks(n);
}

void MarketInfo::ReplaceStocks(const CPtrArray& list)
{
    // Replacing the list by itself must stop here: RemoveAll below would empty the source before
    // it is copied.
    if (stocks == &list) {
        stockCount = static_cast<int>(list.GetSize());
        return;
    }
    // Entries that move into the new list must survive the old list's deletion.
    std::unordered_set<void*> kept;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        kept.insert(list.GetAt(i));
    if (stocks) {
        for (INT_PTR i = 0; i < stocks->GetSize(); ++i) {
            void* entry = stocks->GetAt(i);
            // With the old list A, B and the new list B, C, only A is deleted.
            if (!kept.count(entry))
                delete static_cast<StockEntry*>(entry);
        }
        stocks->RemoveAll();
    } else {
        stocks = new CPtrArray;
    }
    // Copies pointers, not entries. The market owns them from here on, so the owner of the source
    // list must not delete them.
    stocks->Copy(list);
    stockCount = static_cast<int>(list.GetSize());
}

void MarketInfo::ReleaseSecondMapValues()
{
    // Read once, so that one pass releases all values the same way even if the function is
    // exchanged meanwhile.
    const MarketTextValueRelease release = g_textValueRelease.load();
    POSITION pos = secondTextMap.GetStartPosition();
    while (pos) {
        CString text;
        void* value = nullptr;
        secondTextMap.GetNextAssoc(pos, text, value);
        if (release)
            release(value);
        else
            std::free(value);
    }
    // The map still holds the released pointers up to this point.
    secondTextMap.RemoveAll();
}

void MarketInfo::ClearStocks()
{
    stockCount = 0;
    DeleteEntriesFrom(0);
    delete stocks;
    stocks = nullptr;
    ClearIndexes();
    ReleaseSecondMapValues();
}

void MarketInfo::ClearIndexes()
{
    codeIndex.Clear();
    nameIndex.Clear();
    pinyinIndex.Clear();
}

StockEntry* MarketInfo::TakeStock(const StockKey* key, bool remove)
{
    if (!stocks || !key)
        return nullptr;
    INT_PTR found = -1;
    for (INT_PTR i = 0; i < stocks->GetSize() && found < 0; ++i) {
        if (static_cast<StockEntry*>(stocks->GetAt(i))->key == *key)
            found = i;
    }
    // Second choice when no key matches: searching from the end finds the last entry with type 0,
    // such as an unused zeroed one.
    for (INT_PTR i = stocks->GetSize() - 1; i >= 0 && found < 0; --i) {
        if (static_cast<StockEntry*>(stocks->GetAt(i))->key.type == 0)
            found = i;
    }
    if (found < 0)
        return nullptr;
    auto* entry = static_cast<StockEntry*>(stocks->GetAt(found));
    if (remove) {
        // Taken out without being deleted, so ownership passes to the caller. Without remove the
        // list remains the owner.
        stocks->RemoveAt(found);
        // The count can be lower than the list size, so it is reduced only when it exceeds what is
        // left: count 7 with 9 entries stays 7.
        if (stockCount > stocks->GetSize())
            stockCount = static_cast<int>(stocks->GetSize());
    }
    return entry;
}

int MarketInfo::IndexStock(const CString& code, const CString& name, const CString& pinyin, int16_t position)
{
    // One cell serves all three indexes. For a code already present the first position wins, and
    // the new cell is deleted because no index has taken it.
    int* cell = new int(position);
    if (!codeIndex.Add(Lowered(code), cell)) {
        delete cell;
        return 1;
    }
    nameIndex.Add(Lowered(name), cell);
    pinyinIndex.Add(Lowered(pinyin), cell);
    return 1;
}

int MarketInfo::FindStockIndex(const char* text, MarketType /*word*/, int flags) const
{
    MarketTablesLock::ReadGuard guard;
    if (!stocks || !text || !*text)
        return -1;
    const StockTextIndex* index = nullptr;
    int length = 0;
    // The flags may be combined, and the last one set chooses the index. Code plus pinyin searches
    // the pinyin index but keeps the longer limit of 6; name plus pinyin keeps 32.
    if (flags & 0x1) {
        index = &codeIndex;
        length = 6;
    }
    if (flags & 0x2) {
        index = &nameIndex;
        length = 32;
    }
    if (flags & 0x4) {
        index = &pinyinIndex;
        length = length > 4 ? length : 4;
    }
    if (!index)
        return -1;
    const CString key = CString(text).Left(length);
    // IndexStock stores lower-cased texts, so that form is tried first, then without trailing
    // blanks, then in upper case, and last without leading blanks.
    CString tried = Lowered(key);
    const int* cell = index->Lookup(tried);
    if (!cell)
        cell = index->Lookup(tried.TrimRight());
    CString upper = key;
    upper.MakeUpper();
    if (!cell)
        cell = index->Lookup(upper.TrimRight());
    if (!cell)
        cell = index->Lookup(upper.Trim());
    // Cells are filled from a signed 16-bit position: 40000 is stored as -25536, and the mask
    // turns it back into 40000.
    return cell ? (*cell & 0xFFFF) : -1;
}

void* MarketInfo::LookupText(const CString& text) const
{
    MarketTablesLock::ReadGuard guard;
    void* value = nullptr;
    // A text stored with a null value cannot be told apart from a missing one.
    return textMap.Lookup(text, value) ? value : nullptr;
}
