// CViewDetail: the detail page: one detail table of one stock filling the page, chosen by the
// request's open type (trades, daily bars, bid/ask history).
#pragma once
#include <memory>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CGridTableDetailBase;

class CViewDetail : public CViewCutPage {
    DECLARE_DYNCREATE(CViewDetail)
public:
    CViewDetail();
    ~CViewDetail() override;

    // Shows the request's stock in the table its normalised open type names; FALSE for an
    // open type without a table here.
    BOOL ShowDetail(const ChartOpenRequest& request);
    CGridTableDetailBase* GetDetailTable() { return m_pTable.get(); }
    int GetShownOpenType() const { return m_request.openType; }
    // The request the next detail page opens on (its first ShowDetail).
    static void SetPendingRequest(const ChartOpenRequest& request);
    void Refresh() override;
    // A key of the keyboard wizard: "03" to "05" and F10 are the table's, other input names
    // the stock to show (the wizard's chosen stock first, then by code).
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void OnInitialUpdate() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    bool IsOnActivePage() const;
    std::unique_ptr<CGridTableDetailBase> m_pTable;
    ChartOpenRequest m_request = {};
    bool m_bAsked = false;  // the table's data was asked for
};
