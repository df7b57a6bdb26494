// CGridMassData: the big-order list. Each row is one trade of the whole market whose volume
// lies in the user's size classes: the server's list (0x0901) first, then the pushed trades.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/reports/MassDataPackets.h"

constexpr UINT_PTR kMassRefreshTimer = 0x4D41;  // a fixed id: an address does not fit
constexpr UINT kMassRefreshDelay = 100000;
constexpr UINT kMassMenuId = 26007;
constexpr int kMassTimeColumn = 11000;
constexpr int kMassTradesColumn = 11006;
constexpr uint32_t kMassRowsFlags = 0x1100000;

// Where a row of a block index opens its block page; without it the row opens nothing.
using MassDataBlockOpener = void (*)(CWnd* table, const ChartOpenRequest& request);
void SetMassDataBlockOpener(MassDataBlockOpener opener);

class CGridMassData : public CGridReportAnalysisBase {
    DECLARE_DYNAMIC(CGridMassData)
public:
    CGridMassData();
    ~CGridMassData() override;

    // --- grid operations ---
    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void RequestData(int flags) override;
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    int CollectStocks(std::vector<const StockEntry*>& stocks) override;
    void SetColumns(LPCSTR name) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    void OnContextMenu(CWnd* window, CPoint point) override;
    void BuildDefaultColumns() override {}
    void SortByColumn(int columnId) override;

    // The report request for a stock (the current one by default): cleared list, a new packet.
    // Null when disabled, without a stock, or for the same market unless forced.
    std::vector<uint8_t> BuildRequest(const StockEntry* stock, uint8_t sequence, bool forced);
    // The answer and the pushes, from the bytes received.
    bool TakeAnswer(const uint8_t* packet, size_t length);
    bool TakePush(const uint8_t* packet, size_t length);
    // Opens the current row's stock (a block index: its block page).
    void OpenCurrentRow();
    // The open request of a block index row; false for another stock.
    static bool MakeBlockOpenRequest(const StockEntry& stock, ChartOpenRequest* request);

    // The stock of the page that opened the list, asked for when the active page names none.
    void SetStockHint(const StockKey* key);
    int16_t GetClassBegin() const { return m_classBegin; }
    int16_t GetClassEnd() const { return m_classEnd; }
    void SetClasses(int16_t begin, int16_t end);
    int GetTradeCount() const { return static_cast<int>(m_trades.size()); }
    const StockEntry* GetTradeStock(int index) const;
    int GetTradeMinute(int index) const;
    UINT_PTR GetRefreshTimer() const { return m_refreshTimer; }

private:
    struct Trade {
        std::unique_ptr<StockEntry> stock;  // the row's own copy, its key in the cell map
        int minute = 0;
    };
    void ClearTrades();
    // Appends a row for the trade; false for an unknown stock.
    bool AddTrade(const StockKey& key, int minute, int32_t price, int64_t lots, int32_t trades, bool withTrades);
    void ShowTrades();
    const StockEntry* GetCurrentStockOfPage();

    int16_t m_classBegin = 4;
    int16_t m_classEnd = 8;
    uint8_t m_state[kMassStateSize] = {};
    int32_t m_requested = 0;
    uint16_t m_currentMarket = 0xFFFF;
    UINT_PTR m_refreshTimer = 0;
    bool m_registered = false;
    std::vector<Trade> m_trades;
    StockKey m_stockHint = {};
    bool m_hasStockHint = false;
};
