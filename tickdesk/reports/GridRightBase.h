// CGridRightBase: the base of the small grids in a chart page's right-hand panes. Their stock
// is the page's, asked of the hosting pane.
#pragma once
#include <initializer_list>
#include "tickdesk/grid/ZqGridTable.h"

class RightPaneHost;

class CGridRightBase : public CZqGridTable {
    DECLARE_DYNAMIC(CGridRightBase)
public:
    StockEntry* GetCurrentStock() override;
    const StockEntry* GetSelectedStock() override { return GetCurrentStock(); }
    // + and - step the hosting view's panels; other keys are the table's.
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    // The hosting view hears the double click first.
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    // A click is the grid's own: it does not make the pane's stock the one researched.
    void HandleLButtonDown(UINT flags, CPoint point) override;

protected:
    // Only the columns of the ids, then the table with one fixed row.
    void SetOwnColumns(std::initializer_list<int> columnIds);
    // The parent window as a pane host, or null.
    RightPaneHost* GetPaneHost() const;
    // Whether the parent window's object is of the named class or derives from it.
    bool IsParentOfClass(LPCSTR className) const;
};
