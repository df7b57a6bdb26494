// CDefRightPlacing: the rights-issue pane ("配") of the right-hand view, one row per
// ex-rights event of the stock.
#pragma once
#include "tickdesk/pages/DefRightBase.h"

constexpr UINT kPlacingPaneGridId = 1003;

class CDefRightPlacing : public CDefRightBase {
    DECLARE_DYNAMIC(CDefRightPlacing)
public:
    CZqGridTable* CreateGrid() override;
    // The stock's events; their number, 0 without a stock.
    int ShowStock(const StockEntry* stock) override;
    // The one column takes the grid's whole width, so that a long event reads to its end.
    void LayoutGrid(const CRect& rect) override;
};
