// The data interface that every page frame carries: what the chart library asks of the
// active page frame's markets and stock lists, the default stock, the chart library's reader
// of local bar files and the teardown of the market data.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/CodeHashTable.h"
#include "shared/market/StockKey.h"

class CPtrArray;
class CZqView;
struct FormulaRef;
class LocalDataSource;
class StockEntry;

// Kinds of a stock selector (bits 0x0F00 of its kind word).
constexpr uint32_t kSelectMarketOrCategory = 0x0100;
constexpr uint32_t kSelectBlockKind = 0x0200;
constexpr uint32_t kSelectBlockKind2 = 0x0300;
constexpr uint32_t kSelectAllMarkets = 0x0700;
constexpr MarketType kShanghaiShenzhenCombined = 0x40;  // the bit of a word that lists both exchanges

// What a stock list is asked for.
struct StockSelector {
    uint32_t reserved;
    uint32_t kind;           // bits 0x0F00: the kind above
    StockKey key;            // its market word selects; the stock to find in the list
    char blockName[32];      // block kinds
    MarketType markets[12];  // further market words, zero-terminated unless all 12 are used
};
static_assert(offsetof(StockSelector, kind) == 4);
static_assert(offsetof(StockSelector, key) == 8);
static_assert(offsetof(StockSelector, markets) == 48);
static_assert(sizeof(StockSelector) == 72);

class MainDataObject : public CodeHashTable {
public:
    // Records itself as the last constructed object; installs CopyCurrentStock as the
    // current-stock callback when none is installed.
    MainDataObject();
    ~MainDataObject() override;
    MainDataObject(const MainDataObject&) = delete;
    MainDataObject& operator=(const MainDataObject&) = delete;

    MainDataObject* GetSelf() const { return m_self; }

    // The stocks of a market, category, block or of all markets, appended to out (when
    // given); count is set to their number. A market the server lists is asked for instead
    // and lists nothing. index, when -1, becomes the position of the selector's stock (see
    // the kinds). Without out, the category's first stock; otherwise null.
    virtual StockEntry* GetStockList(const StockSelector& selector, int* count, CPtrArray* out, int* index);
    // The stock shown in the active page; the page frame keeps it.
    virtual const StockEntry* GetCurrentQuote() const { return m_currentQuote; }
    void SetCurrentQuote(const StockEntry* quote) { m_currentQuote = quote; }

    // The window told ("Compile Data", wParam 45) before a block file or definition changes;
    // null when there is none.
    virtual HWND GetDataWindow() const { return nullptr; }
    // Appends the stocks of the active stock list (selection code 5) to out; false when there
    // is no active list.
    virtual bool GetActiveStocks(CPtrArray& /*out*/) { return false; }
    // The pane host that chart objects made without one fall back to; null when none.
    virtual CZqView* GetDefaultHost() const { return m_defaultHost; }
    void SetDefaultHost(CZqView* host) { m_defaultHost = host; }
    // Whether the object is a chart view's; only such an object takes indicator commands.
    virtual bool IsChartViewObject() const { return false; }
    // An indicator menu command for the series bound to formula; the handler's result.
    virtual int OnIndicatorCommand(int /*id*/, const FormulaRef* /*formula*/) { return 0; }
    // An application command (3344: an order request for the order bar); the handler's
    // result, 0 where nothing takes it.
    virtual int OnAppCommand(int /*code*/, void* /*parameter*/) { return 0; }

    // --- what the chart panes ask of the page's data
    // The local data service the panes file their bars with; null when there is none.
    virtual LocalDataSource* GetPaneDataService() const;
    // Appends the object's own requests (new[] packets) to a pane's batch; the count appended.
    virtual int AddPaneRequests(std::vector<uint8_t*>& /*packets*/, std::vector<int16_t>& /*lengths*/,
                                uint8_t /*sequence*/)
    {
        return 0;
    }
    // Whether the object has taken ("received") this answer already.
    virtual int IsAnswerReceived(const void* /*answer*/, int /*length*/) const { return 0; }
    // A pane goes away: a pointer the object keeps to it is cleared.
    virtual void ClearPaneReference(const void* /*pane*/) {}
    // A minute pane took a day chart: the object sees the notice too (its own day data).
    virtual void OnMinuteDayNotice(const void* /*notice*/) {}

private:
    void ListCategory(MarketType word, const StockKey& find, CPtrArray* out, int* count, int* index, StockEntry** first);

    MainDataObject* m_self = nullptr;
    StockSelector m_selection{};
    const StockEntry* m_currentQuote = nullptr;
    CZqView* m_defaultHost = nullptr;
};

// Whether the object is constructed and not yet destroyed (hosts may outlive their data
// object).
bool IsLiveDataObject(const MainDataObject* data);
// How many are constructed and not yet destroyed: none before a page frame makes one.
int CountLiveDataObjects();
// With a view, the data object its pane host holds; else the active page frame's (asked of
// the main window with "VEL_GET_VELMAIN"); else the last constructed object still alive.
MainDataObject* GetMainDataObject(CZqView* view = nullptr);
// The pane host's data object; the chart objects layer sets it.
using ViewDataObjectLookup = MainDataObject* (*)(CZqView* view);
void SetViewDataObjectLookup(ViewDataObjectLookup lookup);

// Copies the active page's current stock (52 bytes) into out; nothing when there is none.
void CopyCurrentStock(StockEntry* out);
using CurrentStockCallback = void (*)(StockEntry* out);
CurrentStockCallback GetCurrentStockCallback();

// Asks the server for a market's stock list (0x0F01, 297 bytes) through the request road.
void RequestMarketList(const StockKey* key, int32_t value);
// The request road of the chart library: takes the packet and its requester; the chart
// objects layer sets it. Without one nothing is sent.
using MarketListSender = void (*)(const uint8_t* packet, int length, uint8_t requester);
void SetMarketListSender(MarketListSender sender);
constexpr uint16_t kMarketListRequestType = 0x0F01;
constexpr int kMarketListRequestLength = 297;

// The default stock ("1A0001" at start-up; empty until then).
void SetDefaultStock(const StockKey& key);
// The entry of the key, or of the default stock without one (null while its code is empty).
StockEntry* FindStockOrDefault(const StockKey* key, bool fallback);
// The chart library's windowless bar reader, made on first use; null when it cannot be.
LocalDataSource* GetDataService();
// The page record kept for the page frame (340 bytes); null zeroes it.
constexpr int kPageRecordSize = 340;
void SetPageRecord(const void* record);
const uint8_t* GetPageRecord();
// At program exit: the market tables, the data service, the finance and ex-rights maps.
void ReleaseDataLayer();
// Lets the local data store read the block files (its block selector of the report requests).
void InstallBlockStockReader();
