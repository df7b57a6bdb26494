// CViewDetail: the detail page: its detail table window shows one detail table of one stock
// under the page's caption bar, chosen by the request's open type (trades, daily bars, bid/ask
// history).
#pragma once
#include <memory>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CGridTableDetailBase;
class CTableBaseWnd;
struct StockEntry;

class CViewDetail : public CViewCutPage, public PageTitleBarOwner {
    DECLARE_DYNCREATE(CViewDetail)
public:
    CViewDetail();
    ~CViewDetail() override;

    // Shows the request's stock in the table its normalised open type names; FALSE for an
    // open type without a table here.
    BOOL ShowDetail(const ChartOpenRequest& request);
    // The page's detail table window, null before it exists.
    CTableBaseWnd* GetDetailWindow() const;
    // The table window's detail grid, null without one.
    CGridTableDetailBase* GetDetailTable() const;
    // The open type of the shown table; 0 without one.
    int GetShownOpenType() const;
    // The request the next detail page opens on (its first ShowDetail).
    static void SetPendingRequest(const ChartOpenRequest& request);
    void Refresh() override;
    // A key of the keyboard wizard: "03" to "05" and F10 are the table's, other input names
    // the stock to show (the wizard's chosen stock first, then by code).
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The caption bar (template 30844) over the table, made on first use; null without a strip
    // maker.
    PageTitleStrip* GetTitleBar() override;
    // The request as every page keeps it, then on the table window.
    void SetOpenRequest(const ChartOpenRequest& request) override;
    void Relayout(int left, int top, int right, int bottom, int flags) override;
    void* OpenPageWindow(int openType, const ChartOpenRequest& request) override;
    // The stock in the shown table; a non-zero flag asks for its data at once. 0 without a
    // stock or a table, else 1.
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    // Code 4096 with a stock of another market group: 4096 (another page shows it); of the
    // same group: Enter as from the wizard, 1. Other codes: 0.
    int HandleStockCommand(int nCode, const StockEntry* pStock);

protected:
    void OnInitialUpdate() override;
    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    bool IsOnActivePage() const;
    void AskForData();
    std::unique_ptr<PageTitleStrip> m_pTitle;
    bool m_bAsked = false;  // the table's data was asked for
};
