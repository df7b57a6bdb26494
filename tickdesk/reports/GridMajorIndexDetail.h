// CGridMajorIndexDetail: the trading minutes of one market index (value, change, rising and
// falling counts, cumulative and per-minute amount and volume). One request loads the day;
// each pushed quote of a new minute adds a row. Open type 103 lists every fifth minute.
#pragma once
#include <cstdint>
#include <vector>
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "tickdesk/reports/IndexMinuteRecord.h"

class QuoteRecordView;

constexpr uint16_t kIndexMinuteRequest = 0x0605;
constexpr int kIndexMinuteRequestSize = 28;
constexpr uint32_t kIndexMinuteRowsFlag = 0x200000;

class CGridMajorIndexDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridMajorIndexDetail)
public:
    CGridMajorIndexDetail();

    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void SetColumns(LPCSTR name) override;
    void SetReportRequest(const ChartOpenRequest* request) override;
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    int FillDetailRow(int row, int dataRow, CWnd* frame, int priceUnit, int priceDecimals, int previousClose) override;
    void SortByColumn(int columnId) override;
    void ClearRecords() override { m_minutes.clear(); }
    double GetSortValue(const void* record, const void* previous, int columnId) override;

    // A minute from a pushed real-time quote record of the index: one row a minute, from the
    // minute's first push that brings volume.
    void AppendPushedQuote(const QuoteRecordView& record);
    double GetMinuteValue(const IndexMinuteRecord& minute, int columnId) const;

    const std::vector<IndexMinuteRecord>& GetMinutes() const { return m_minutes; }
    int32_t GetLastVolume() const { return m_lastVolume; }

private:
    bool FiveMinutes() const { return GetReportRequest().openType == kOpenIndexFiveMinuteDetail; }
    void TakeAnswer(const uint8_t* records, int count);
    void TakeLastValues();

    std::vector<IndexMinuteRecord> m_minutes;
    int32_t m_lastValue = 0;
    int32_t m_lastVolume = 0;
    float m_lastAmount = 0;
    int16_t m_lastRising = 0;
    int16_t m_lastFalling = 0;
};
