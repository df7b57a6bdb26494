// CViewReport: the quote report page: a quote report table filling the page, opened on a
// market when the page is first shown.
#pragma once
#include <memory>
#include "tickdesk/pageviews/ViewCutPage.h"

class CGridTableReport;

// The market the report page opens on: Shanghai A shares.
constexpr uint16_t kReportPageDefaultMarket = 0x1101;

class CViewReport : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReport)
public:
    CViewReport();
    ~CViewReport() override;

    CGridTableReport* GetReportTable() { return m_pTable.get(); }
    // Opens the report of a market category word.
    BOOL OpenMarketReport(uint16_t marketWord);
    // Whether this page is in the page frame that requests and answers go through.
    bool IsOnActivePage() const;
    // The table's quotes asked for again (after a reconnect, say): a new server session
    // pushes only what was asked of it.
    void Refresh() override;
    const StockEntry* GetSelectedStock() const override;

protected:
    void OnInitialUpdate() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMinuteChart();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CGridTableReport> m_pTable;
    bool m_bReportOpen = false;  // the market's stocks are in the table
    int m_nOpenTries = 0;
};
