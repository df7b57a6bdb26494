// CGridTrendDetail: every trade of the day of one stock, newest last: time, price, change,
// bid, ask and volume (open interest and position side for futures). One request loads the
// day; pushed quotes and pushed trade blocks append live rows.
#pragma once
#include <cstdint>
#include <vector>
#include "tickdesk/reports/DetailTick.h"
#include "tickdesk/reports/GridTableDetailBase.h"

class QuoteRecordView;

constexpr uint16_t kTickRequest = 0x0601;
constexpr uint16_t kTickPushRequest = 0x0A06;
constexpr int kTickRequestSize = 28;
// The init flag of the tick and bid/ask tables' row layout.
constexpr uint32_t kTickRowsFlag = 0x80000;

class CGridTrendDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridTrendDetail)
public:
    CGridTrendDetail();

    void SetColumns(LPCSTR name) override;
    void SetReportRequest(const ChartOpenRequest* request) override;
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    void OnPageChanged(GridPageRange* range) override;
    int FillDetailRow(int row, int dataRow, CWnd* frame, int priceUnit, int priceDecimals, int previousClose) override;
    void SortByColumn(int columnId) override;
    void ClearRecords() override { m_ticks.clear(); }
    double GetSortValue(const void* record, const void* previous, int columnId) override;

    // One tick from a pushed real-time quote record of the stock.
    void AppendPushedQuote(const QuoteRecordView& record);
    // The n records of a pushed trade block, in order, while their minutes do not go back.
    void AppendPushedTicks(const DetailTick* records, int n);

    const std::vector<DetailTick>& GetTicks() const { return m_ticks; }
    int GetVolumeUnitValue() const { return m_volumeUnit; }
    int32_t GetLastCumulativeVolume() const { return m_lastVolume; }

protected:
    // The stock's market group (high nibble of its market word); 0 without a stock.
    int MarketGroup() const;
    // The trade answer's records, kept by the merge rules.
    void TakeAnswer(const DetailTick* records, int count);
    void RefreshVolumeUnit();

private:
    std::vector<DetailTick> m_ticks;
    int m_volumeUnit = 1;
    int32_t m_lastVolume = 0;
    int16_t m_lastDrawnMinute = -1;
};

// The 28-byte request of a type for one stock.
void BuildTickRequest(uint8_t* packet, uint16_t type, uint8_t sequence, uint32_t requester, const StockKey& key);
// A tick table's report request for the stock (null without one), with the tick push request
// among the extra packets for a Hong Kong stock.
uint8_t* MakeTickReportRequest(const StockEntry* stock, uint32_t requesterId, bool hongKong, uint8_t sequence,
                               int* length, std::vector<const StockEntry*>* stocksOut,
                               std::vector<uint8_t*>* packetsOut, std::vector<int>* lengthsOut);
