// CGridRightBase: the base of the small grids in a chart page's right-hand panes. Their stock
// is the page's, asked of the hosting pane.
#pragma once
#include "tickdesk/grid/ZqGridTable.h"

class RightPaneHost;

class CGridRightBase : public CZqGridTable {
    DECLARE_DYNAMIC(CGridRightBase)
public:
    StockEntry* GetCurrentStock() override;
    const StockEntry* GetSelectedStock() override { return GetCurrentStock(); }

protected:
    // The parent window as a pane host, or null.
    RightPaneHost* GetPaneHost() const;
    // Whether the parent window's object is of the named class or derives from it.
    bool IsParentOfClass(LPCSTR className) const;
};
