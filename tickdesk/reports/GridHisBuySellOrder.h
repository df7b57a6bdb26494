// CGridHisBuySellOrder: the quote snapshots of one stock on one trading day: for every trade
// its time, price, volume and side beside the five best ask and bid levels. Today's table
// grows from pushed quotes; an earlier day is loaded by date, one day at a time.
#pragma once
#include <cstdint>
#include <vector>
#include "tickdesk/reports/GridTrendDetail.h"
#include "tickdesk/reports/HisOrderRecord.h"

constexpr uint16_t kHisOrderRequest = 0x0602;
constexpr uint16_t kHisOrderFuturesRequest = 0x0608;
constexpr uint16_t kHisOrderAnswer2 = 0x0607;
constexpr int kHisOrderRequestSize = 36;
// Page commands of the table.
constexpr UINT kHisOrderPickDate = 26217;
constexpr UINT kHisOrderPreviousDay = 26234;
constexpr UINT kHisOrderNextDay = 26235;

class CGridHisBuySellOrder : public CGridTrendDetail {
    DECLARE_DYNCREATE(CGridHisBuySellOrder)
public:
    CGridHisBuySellOrder();
    ~CGridHisBuySellOrder() override;

    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void OnDestroy() override;
    void SetColumns(LPCSTR name) override;
    void SetReportRequest(const ChartOpenRequest* request) override;
    void RequestData(int flags) override;
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    int FillDetailRow(int row, int dataRow, CWnd* frame, int priceUnit, int priceDecimals, int previousClose) override;
    void SortByColumn(int columnId) override;
    void ClearRecords() override { m_records.clear(); }
    double GetSortValue(const void* record, const void* previous, int columnId) override;
    int DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase, int mark,
                     CFont* font, const GridFlash* flash) override;
    BOOL DrawFixedCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark, CFont* font) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnGridCommand(UINT id) override;

    // The date commands; TRUE when the command is the table's.
    BOOL OnTableCommand(UINT id);
    // Enter, F5 and a double click leave the table as Escape does.
    BOOL OpenRowStock() { return OnEscape(); }
    // One snapshot from a pushed real-time quote record of the stock (today only).
    void AppendPushedQuote(const QuoteRecordView* record);

    // Whether the table is on the program-wide answer broadcast list.
    bool HearsBroadcasts() const { return m_registered; }
    int GetShownDate() const { return m_shownDate; }
    // The market's current trading date of the stock; 0 when unknown.
    int GetMarketDate() const;
    const CString& GetHeading() const { return m_heading; }
    const std::vector<HisOrderRecord>& GetRecords() const { return m_records; }
    const std::vector<uint8_t>& GetLastRequest() const { return m_lastRequest; }

private:
    // Shows the day when it is not later than the market date, and asks for it.
    void ShowDay(int date);
    bool m_registered = false;
    std::vector<HisOrderRecord> m_records;
    std::vector<uint8_t> m_lastRequest;
    int m_shownDate = 0;
    CString m_heading;
};
