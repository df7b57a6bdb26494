// CGridFinance: the finance table of a chart page's right-hand pane. For the page's stock it
// lists the limit prices, the price-earnings ratio, turnover, circulating shares, the day's
// trade statistics, the moving averages and the month's and year's extremes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "tickdesk/reports/FinanceQuote.h"
#include "tickdesk/reports/GridRightBase.h"

class QuoteRecordView;

constexpr int kFinanceRowCount = 18;

class CGridFinance : public CGridRightBase {
    DECLARE_DYNCREATE(CGridFinance)
public:
    CGridFinance();
    ~CGridFinance() override;

    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void OnDestroy() override;
    BOOL IsPaneGrid() const { return TRUE; }
    void ForwardCharToFrame(UINT) override {}
    CString GetTitle() override { return "财务报表"; }
    uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                               std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                               std::vector<int>* lengthsOut) override;
    int OnCommData(CommNotify* notify) override;
    virtual void SetColumns(LPCSTR name);

    // The first pushed record updates the day's figures when it is the pane's stock.
    int OnPushedData(const uint8_t* packet, size_t length);
    // Limit prices of the current stock, into the table's own copy, and rows 0 and 1.
    void FillLimitPrices();
    // Rows 2 to 17 from the day's figures.
    void FillFinanceRows(const FinanceQuote& quote);

    const FinanceQuote* GetFinanceQuote() const { return m_quote.get(); }
    float GetLimitUp() const { return m_limitUp; }
    float GetLimitDown() const { return m_limitDown; }

private:
    bool TakesAnswers() const;
    FinanceQuote& Quote();
    // Price unit and decimals: the stock's inside the main frame, else 1 and 2.
    void PriceFormat(const StockEntry* stock, int* unit, int* decimals) const;
    void SetRow(int row, LPCSTR caption, LPCSTR value);

    std::unique_ptr<FinanceQuote> m_quote;
    float m_limitUp = 0;
    float m_limitDown = 0;
    bool m_registered = false;
};
