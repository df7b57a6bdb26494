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

protected:
    void OnInitialUpdate() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CGridTableReport> m_pTable;
    int m_nOpenTries = 0;
};
