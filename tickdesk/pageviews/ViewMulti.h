// CViewMulti: a page whose area a splitter divides into cells. Ranking mode (256) shows
// nine composite ranking grids refreshed every five seconds; the chart layouts show small
// chart pages (each itself a CViewMulti): multi-stock (512), one stock at eight periods
// (2048) and consecutive days' minute charts (1024). The page collects its cells' requests
// into one dispatch, hands every answer to its cells and takes their keys ("VEL_PARENT_MSG").
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CSplitterWnd;
class CVelGridTableSpe;

// Modes.
constexpr int kMultiRanking = 256;
constexpr int kMultiStock = 512;
constexpr int kMultiDays = 1024;
constexpr int kMultiPeriods = 2048;
constexpr int kMultiOpen132 = 4096;
constexpr int kMultiChartMask = 3584;
// Commands that build a layout.
constexpr int kRankingPageCommand = 26227;
constexpr int kRankingPageCommandAlt = 27331;
constexpr int kMultiStockCommand = 30066;
constexpr int kMultiPeriodCommand = 30067;
// Option "多图组合": "rows*columns".
constexpr int32_t kMultiChartOptionKey = 26187;
constexpr UINT kRankingRefreshDelay = 5000;
constexpr MarketType kRankingCloseMarket = 0x1100;
constexpr int kMultiTitleHeight = 20;
constexpr int kOpen132Type = 132;
// The multi-day title strip's font and text colour.
constexpr int16_t kDaysTitleFont = 605;
constexpr int16_t kDaysTitleColour = 168;

// Rows and columns of the multi-stock layout from the option text (null: no option, 3 x 3).
// Each is clamped to 1-4; a text that is not two numbers gives 2 x 3.
// The painter axis flags a multi-day cell's figures gain and lose.
struct DayAxisFlags {
    uint32_t add;
    uint32_t remove;
};

struct MultiGridSize {
    int rows;
    int columns;
};
MultiGridSize ParseMultiChartOption(const char* text);

// The key record of "VEL_PARENT_MSG": the program's MSG record (message WM_KEYDOWN, wParam
// the key, lParam the repeat word in the low and the flag word in the high half).
UINT GetParentKeyMessage();
MSG MakeParentKeyRecord(UINT key, UINT repeat, UINT flags);

// The double click that Enter makes on a cell carries this as its flags.
constexpr UINT kKeyDoubleClickFlag = 13;
// Opens a request in the default chart page frame (found or created); the page frame sets it.
using MultiChartOpenHandler = void (*)(const ChartOpenRequest& request);
void SetMultiChartOpenHandler(MultiChartOpenHandler handler);
MultiChartOpenHandler GetMultiChartOpenHandler();
// Hands a stock (may be null) and a key (F3, F4, F5) to the default chart page frame's active
// page (the frame found or created); the page frame sets it.
using MultiChartKeyHandler = void (*)(const StockEntry* stock, UINT key, LPARAM keyParam);
void SetMultiChartKeyHandler(MultiChartKeyHandler handler);
MultiChartKeyHandler GetMultiChartKeyHandler();

class CViewMulti : public CViewCutPage {
    DECLARE_DYNCREATE(CViewMulti)
public:
    CViewMulti();
    ~CViewMulti() override;

    int TestMode(int mask) const { return mask & m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }

    // Builds the layout of a command with cells of the class; 0.
    int ShowMultiChart(CRuntimeClass* cellClass, int command, const ChartOpenRequest* request,
                       const std::vector<StockEntry*>* stocks);
    // The layouts only a saved page names (multi-day 1024, open type 132 4096): rows x columns
    // cells of this class, each 1-4.
    int ShowLayout(int mode, int rows, int columns, const ChartOpenRequest* request,
                   const std::vector<StockEntry*>* stocks);
    void FillCells(int command, const ChartOpenRequest* request, int command2, const std::vector<StockEntry*>* stocks);
    void RebuildAfterLoad();
    void Serialize(CArchive& ar) override;
    CViewCutPage* CreateUnitFromArchive(CArchive& ar, BOOL bNoOpen, CString* pClassName) override;

    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    void RequestData() override;
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnDraw(CDC* dc) override;
    // The multi-day title strip: the stock's name and "--多日分时走势图", measured into the title size.
    void DrawTitle(CDC* dc);
    int GetTitleWidth() const { return m_titleWidth; }
    int GetTitleHeight() const { return m_titleHeight; }
    const DayAxisFlags& GetDayAxis() const { return m_dayAxis; }
    // A cell's key (the record of kind WM_KEYDOWN); 1 when handled.
    LRESULT OnParentKey(CWnd* sender, const MSG* record);
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nId) override;
    void OnDestroy() override;
    void Release();
    void FocusContent();
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void GetTitleText(CString* out) const override;
    const StockEntry* GetCurrentStock();
    int SetExRightsMode(int command);
    void RelayoutCells();

    // The stock list entry at index modulo the size; null for an empty list or index < 0.
    StockEntry* GetListStock(int index) const;
    int GetFirstIndex() const { return m_firstIndex; }
    int GetListSize() const { return static_cast<int>(m_stocks.size()); }
    const StockEntry& GetFirstStock() const { return m_firstStock; }
    const std::vector<CViewMulti*>& GetCells() const { return m_cells; }
    CSplitterWnd* GetSplitter() const;
    uint8_t GetRefreshState() const { return m_refreshState; }
    static UINT_PTR GetRefreshTimer() { return s_refreshTimer; }
    // The day offset a multi-day cell shows (0 the latest).
    int GetHistoryDay() const { return m_historyDay; }
    // A multi-day cell: its minute chart shows the trading day at offset with the axis flags.
    void ShowDay(int offset, const DayAxisFlags& axis);
    static DayAxisFlags AxisFlagsOfColumn(int column, int columns);
    // The title strip text of multi-day mode.
    CString GetDaysTitle() const;

    DECLARE_MESSAGE_MAP()

protected:
    afx_msg LRESULT OnParentKeyEntry(WPARAM wParam, LPARAM lParam);

private:
    void ClearLayout();
    bool TakeWizardStock(UINT nChar);
    void ShowStockInCells(const StockEntry* stock);
    void InvalidateDaysTitle();
    bool BuildCells(CRuntimeClass* cellClass, int rows, int columns);
    void TakeStocks(const std::vector<StockEntry*>* stocks);
    void ShowFromFirstIndex();
    void StartRefreshTimer();
    CWnd* CellAt(int index) const;

    uint8_t m_refreshState = 1;
    int32_t m_mode = 0;
    MarketType m_marketWord = 0;
    std::vector<std::unique_ptr<StockEntry>> m_stocks;
    int32_t m_firstIndex = 0;
    int32_t m_titleWidth = 0;
    int32_t m_titleHeight = kMultiTitleHeight;
    int32_t m_firstActivation = 1;
    StockEntry m_firstStock;
    int m_rows = 0;
    int m_columns = 0;
    int m_historyDay = 0;
    DayAxisFlags m_dayAxis{0, 0};
    // This page's own cells; a cell leaves when destroyed.
    std::vector<CViewMulti*> m_cells;
    CViewMulti* m_owner = nullptr;
    static UINT_PTR s_refreshTimer;
};
