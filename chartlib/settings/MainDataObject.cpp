/*
 * Answers stock-list queries for the chart library and holds the process-wide state around them:
 * the registry of live data objects, the installed callbacks, the default stock, the page record
 * and the local data service. GetStockList sends a server request, splits a selector into several
 * category words and calls itself, reads a block file, or hands one category to ListCategory.
 * GetMainDataObject decides which object a caller talks to. The view lookup and the list sender
 * start as null and have no effect until installed.
 */
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalDataSource.h"
#include "datastore/ReportGathering.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RestrictedMarkets.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ZipLibrary.h"

namespace {

MainDataObject* g_lastConstructed = nullptr;
CurrentStockCallback g_currentStock = nullptr;
ViewDataObjectLookup g_viewLookup = nullptr;
MarketListSender g_marketListSender = nullptr;
uint8_t g_marketListSequence = 0;
StockKey g_defaultStock{};
// Owned here: made by GetDataService, deleted by ReleaseDataLayer.
LocalDataSource* g_dataService = nullptr;
uint8_t g_pageRecord[kPageRecordSize] = {};

constexpr int32_t kMarketListCount = 34;
constexpr MarketType kShanghaiShenzhen = 0x1000;
constexpr MarketType kAllMarkets = 0xFFFF;

StockSelector CategorySelector(const StockSelector& from, MarketType word)
{
    // Starts zeroed, so markets[0] is 0 and the nested GetStockList call cannot enter the
    // further-markets branch again.
    StockSelector sub{};
    sub.kind = kSelectMarketOrCategory;
    sub.key = from.key;
    sub.key.type = word;
    return sub;
}

}  // namespace

namespace {
std::vector<const MainDataObject*>& LiveDataObjects()
{
    // A local static is built on first use, so it exists even for a data object constructed during
    // static initialisation.
    static std::vector<const MainDataObject*> live;
    return live;
}
}  // namespace

bool IsLiveDataObject(const MainDataObject* data)
{
    const auto& live = LiveDataObjects();
    // Compares addresses without dereferencing, so a pointer to a destroyed object may be passed.
    // A new object at the same address would match.
    return data != nullptr && std::find(live.begin(), live.end(), data) != live.end();
}

int CountLiveDataObjects() { return static_cast<int>(LiveDataObjects().size()); }

MainDataObject::MainDataObject()
{
    LiveDataObjects().push_back(this);
    m_self = this;
    g_lastConstructed = this;
    if (g_currentStock == nullptr)
        g_currentStock = CopyCurrentStock;
}

MainDataObject::~MainDataObject()
{
    auto& live = LiveDataObjects();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    m_self = nullptr;
    // Destroying an older object must not drop the pointer to a newer one.
    if (g_lastConstructed == this)
        g_lastConstructed = nullptr;
}

// Lists one category, a run of counted entries from start in its market's list. An unknown market
// leaves count at the 0 set by GetStockList. Without out, only the first entry is looked up, while
// count still gets the category's size.
void MainDataObject::ListCategory(MarketType word, const StockKey& find, CPtrArray* out, int* count, int* index,
                                  StockEntry** first)
{
    const MarketInfo* market = GetMarketInfo(word);
    if (market == nullptr || market->stocks == nullptr)
        return;
    const int counted = GetCategoryStockCount(word);
    const int start = GetCategoryFirstIndex(word);
    *count = counted;
    if (start < 0)
        return;
    const int size = market->GetStockCount();
    if (out == nullptr) {
        if (start > 0 && start < size)
            *first = market->GetStock(start);
        return;
    }
    int appended = 0;
    for (int i = 0; i < counted; ++i) {
        StockEntry* entry = market->GetStock(start + i);
        if (entry == nullptr)
            continue;  // outside the list
        out->Add(entry);
        ++appended;
        // The position is 1-based within the category, not within out: with start 200, a match at
        // entry 201 has i = 1 and gives 2. Only -1 asks for a search, so the first match stays.
        if (index != nullptr && *index == -1 && IsSameStock(&entry->key, &find))
            *index = i + 1;
    }
    // Skipped null entries lower the count to what was really appended.
    if (appended < counted)
        *count = appended;
}

StockEntry* MainDataObject::GetStockList(const StockSelector& selector, int* count, CPtrArray* out, int* index)
{
    int ignored = 0;
    int* total = count != nullptr ? count : &ignored;
    *total = 0;
    const MarketType word = selector.key.type;
    // The request is sent without waiting for its answer, so the caller gets null and a count of
    // 0.
    if (IsListedMarketType(word)) {
        RequestMarketList(&selector.key, 8);
        return nullptr;
    }
    const uint32_t kind = selector.kind & 0x0F00;
    if (kind == kSelectMarketOrCategory) {
        if (selector.markets[0] != 0 && out != nullptr) {
            // The bound is tested first because a list using all 12 words has no terminating zero.
            for (size_t i = 0; i < 12 && selector.markets[i] != 0; ++i) {
                int listed = 0;
                GetStockList(CategorySelector(selector, selector.markets[i]), &listed, out, nullptr);
            }
            *total = static_cast<int>(out->GetSize());
            return nullptr;
        }
        // A combined word is split into its two exchanges. For example 0x1141 has bit 0x40 set and
        // low digit 1, giving 0x1101 and 0x1201; masking out 0x40 leaves 0x1101, so 0x1206 is
        // added too. 0x1142 gives just 0x1102 and 0x1202.
        if ((word & 0xF000) == kShanghaiShenzhen && (word & kShanghaiShenzhenCombined) != 0) {
            if (out == nullptr)
                return nullptr;
            std::vector<MarketType> words = {static_cast<MarketType>((word & 0xF) | 0x1100),
                                             static_cast<MarketType>((word & 0xF) | 0x1200)};
            if ((word & 0xFFBF) == 0x1101)
                words.push_back(0x1206);
            for (MarketType part : words) {
                int listed = 0;
                GetStockList(CategorySelector(selector, part), &listed, out, nullptr);
            }
            // The nested calls get no index, since each would report a position within its own
            // part; the search runs over the merged array instead, again 1-based.
            if (index != nullptr && *index == -1)
                for (INT_PTR i = 0; i < out->GetSize(); ++i)
                    if (IsSameStock(&static_cast<StockEntry*>(out->GetAt(i))->key, &selector.key)) {
                        *index = static_cast<int>(i) + 1;
                        break;
                    }
            *total = static_cast<int>(out->GetSize());
            return nullptr;
        }
    }
    if (kind == kSelectBlockKind || kind == kSelectBlockKind2) {
        // One byte longer than blockName, which may fill all 32 bytes without a terminator.
        char name[sizeof(selector.blockName) + 1] = {};
        std::memcpy(name, selector.blockName, sizeof(selector.blockName));
        if (name[0] != '\0' && out != nullptr)
            *total = GetPublicData()->ReadBlockFile(out, name, FALSE, nullptr, nullptr, nullptr);
        return nullptr;
    }
    StockEntry* first = nullptr;
    ListCategory(kind == kSelectAllMarkets ? kAllMarkets : word, selector.key, out, total, index, &first);
    return first;
}

ZQ_SEAM(ViewDataObjectLookup);
void SetViewDataObjectLookup(ViewDataObjectLookup lookup)
{
    ZQ_SEAM_SET(ViewDataObjectLookup, lookup);
    g_viewLookup = lookup;
}

MainDataObject* GetMainDataObject(CZqView* view)
{
    // A given view never falls back to the main window: without an installed lookup the result is
    // null.
    if (view != nullptr)
        return g_viewLookup != nullptr ? g_viewLookup(view) : nullptr;
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr) {
        // Registered once; the system returns the same id for the same string to whoever registers
        // it. A window that does not handle the message normally answers 0, which leads to the
        // fallback below.
        static const UINT message = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        const LRESULT answer = ::SendMessageA(main->GetSafeHwnd(), message, 0, 0);
        if (answer != 0)
            return reinterpret_cast<MainDataObject*>(answer);
    }
    return g_lastConstructed;
}

// Leaves out untouched when there is no current stock, so callers should initialise it first.
void CopyCurrentStock(StockEntry* out)
{
    MainDataObject* data = GetMainDataObject();
    const StockEntry* quote = data != nullptr ? data->GetCurrentQuote() : nullptr;
    if (out != nullptr && quote != nullptr)
        std::memcpy(static_cast<void*>(out), quote, sizeof(StockEntry));
}

CurrentStockCallback GetCurrentStockCallback()
{
    return g_currentStock;
}

ZQ_SEAM(MarketListSender);
void SetMarketListSender(MarketListSender sender)
{
    ZQ_SEAM_SET(MarketListSender, sender);
    g_marketListSender = sender;
}

// Builds the fixed-length packet: type at byte 0, sequence at 2, stock key at 8, count at 16,
// value at 280, the rest zero. The packet lives on the stack, so a sender that queues it must copy
// it.
void RequestMarketList(const StockKey* key, int32_t value)
{
    uint8_t packet[kMarketListRequestLength] = {};
    std::memcpy(packet, &kMarketListRequestType, 2);
    // One byte wide, so 255 is followed by 0; it advances even when no sender is installed.
    const uint8_t sequence = ++g_marketListSequence;
    packet[2] = sequence;
    if (key != nullptr) {
        std::memcpy(packet + 8, key, sizeof(StockKey));
    } else {
        // Without a key, only the two-byte market word is filled in.
        const MarketType word = kShanghaiShenzhen;
        std::memcpy(packet + 8, &word, 2);
    }
    std::memcpy(packet + 16, &kMarketListCount, 4);
    std::memcpy(packet + 280, &value, 4);
    if (g_marketListSender != nullptr)
        g_marketListSender(packet, kMarketListRequestLength, sequence);
}

void SetDefaultStock(const StockKey& key)
{
    g_defaultStock = key;
}

StockEntry* FindStockOrDefault(const StockKey* key, bool fallback)
{
    if (key != nullptr)
        return FindStock(key, fallback);
    if (g_defaultStock.code[0] == '\0')
        return nullptr;
    return FindStock(&g_defaultStock, fallback);
}

LocalDataSource* GetDataService()
{
    // A failed allocation leaves null, and the next call tries again.
    if (g_dataService == nullptr)
        g_dataService = new (std::nothrow) LocalDataSource();
    return g_dataService;
}

void SetPageRecord(const void* record)
{
    // The record must supply all 340 bytes.
    if (record != nullptr)
        std::memcpy(g_pageRecord, record, sizeof(g_pageRecord));
    else
        std::memset(g_pageRecord, 0, sizeof(g_pageRecord));
}

const uint8_t* GetPageRecord()
{
    return g_pageRecord;
}

void ReleaseDataLayer()
{
    FreeAllMarkets();
    delete g_dataService;
    // Reset so that a later GetDataService call makes a new service instead of returning the
    // deleted one.
    g_dataService = nullptr;
    FreeFinanceMap(true);
    FreeExRightMap(true);
    ReleaseZipLibrary();
}

namespace {

std::vector<StockKey> BlockMembers(const char* name)
{
    CPtrArray stocks;
    std::vector<StockKey> keys;
    // Keys are copied out, so the result does not depend on the stock entries; a result of 0 or
    // less gives an empty list.
    if (GetPublicData()->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr) > 0)
        for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
            keys.push_back(static_cast<StockEntry*>(stocks.GetAt(i))->key);
    return keys;
}

}  // namespace

void InstallBlockStockReader()
{
    SetBlockStockReader(BlockMembers);
}

// The base object shares the one process-wide service and creates it on demand; derived objects
// may override this.
LocalDataSource* MainDataObject::GetPaneDataService() const
{
    return GetDataService();
}
