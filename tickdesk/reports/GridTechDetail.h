// CGridTechDetail: the bars of one stock in the period its chart used: date or time, change,
// open, high, low, close, volume and the five-bar averages of close and volume. A first
// batch of about three screens comes at once; older bars follow when the user pages back to
// the start.
#pragma once
#include <cstdint>
#include <vector>
#include "datastore/BarRequest.h"
#include "shared/market/BarRecord.h"
#include "tickdesk/reports/DetailBar.h"
#include "tickdesk/reports/GridTableDetailBase.h"

constexpr uint16_t kBarDetailRequest = 0x0402;
constexpr uint16_t kBarDetailAnswer = 0x0400;
constexpr int kBarDetailRequestSize = 44;
constexpr int kBarAnswerRecordSize = 32;
constexpr uint32_t kBarRowsFlag = 0x100000;

class CGridTechDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridTechDetail)
public:
    CGridTechDetail();

    void SetColumns(LPCSTR name) override;
    void SetReportRequest(const ChartOpenRequest* request) override;
    BOOL StartsOnLastPage() override { return m_rememberedRow == -1; }
    void OnPageChanged(GridPageRange* range) override;
    BOOL OnPageKey(UINT key, int flags) override;
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    int FillDetailRow(int row, int dataRow, CWnd* frame, int priceUnit, int priceDecimals, int previousClose) override;
    void SortByColumn(int columnId) override;

    // n new bars (40 bytes each) join the received bars and the display is rebuilt.
    void MergeBars(const BarRecord* bars, int n);
    // The value of a bar in a column (dates read unsigned); 0 for other ids.
    static int64_t GetBarValue(const DetailBar& bar, int columnId);

    int GetPeriod() const { return m_period; }
    const BarRequest& GetRequestBlock() const { return m_block; }
    int32_t GetServerCount() const;
    bool WantsMore() const { return m_moreWanted != 0; }
    int GetRememberedRow() const { return m_rememberedRow; }
    const std::vector<BarRecord>& GetReceivedBars() const { return m_received; }
    const std::vector<DetailBar>& GetDisplayBars() const { return m_display; }

private:
    void SetServerCount(int32_t count);
    int WantedCount();

    BarRequest m_block = {};
    int m_period = 6;
    CString m_periodName;
    std::vector<BarRecord> m_received;
    std::vector<DetailBar> m_display;
    int m_moreWanted = 1;
    int m_rememberedRow = -1;
};
