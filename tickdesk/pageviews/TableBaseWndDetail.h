// CTableBaseWndDetail: the table window of the per-stock detail tables (trades, minute trades,
// price table, daily detail, index minute details, bid and ask history): no tab strip, the
// grid chosen by the request's normalised open type, and a right click on the tab offering
// the other table of its pair.
#pragma once
#include "tickdesk/pageviews/TableBaseWnd.h"

// The other table of a detail pair: the menu text and the key that switches to it (112 F1,
// 113 F2); key 0 and an empty text for a table without a pair.
struct DetailPairItem {
    UINT key = 0;
    CString text;
};
DetailPairItem DetailPairOf(const ChartOpenRequest& request);
// The caption of a detail open type; empty for a type without a table.
CString DetailCaptionOf(int nOpenType);

class CTableBaseWndDetail : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndDetail)
public:
    CTableBaseWndDetail();

    int OnCreate(LPCREATESTRUCT lpcs) override;
    // A new grid for every request (a detail grid keeps the stock it was made for), its
    // caption and stock on the page's caption bar; null for a type without a table.
    CZqGridTable* CreateGrid(LPCSTR lpszName, ChartOpenRequest* pRequest, ReportTabItem* pItem, int a, int b,
                             int c) override;
    // The request's open type normalised first (a chart request shows its stock's detail).
    int OpenRequest(ChartOpenRequest* pRequest, int nReloadTabs, int nExtra) override;
    void GetTabCaption(CString& text, const ChartOpenRequest* pRequest, int a, int b) override;
    LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) override;
    // With bOpen the request opens first; 1 when a grid shows it.
    int ShowDetail(const ChartOpenRequest* pRequest, int a, int b, int c, BOOL bOpen);
    // The picked pair item's key as the parent would get it (0: nothing picked); tests and
    // the pop-up share it.
    UINT PickPairKey(const DetailPairItem& item);

protected:
    CZqGridTable* MakeGridForType(int nOpenType) override;
    DECLARE_MESSAGE_MAP()
};
