// CDefRightBase: a small pane of the right-hand view beside a chart (finance figures, chart
// values, rights issues). It owns one report grid filling the pane, made on demand, and
// hands +/-, double clicks and the grid's keys on.
#pragma once
#include "platform/classlib/Wnd.h"
#include "tickdesk/reports/RightPaneHost.h"

class CDC;
class CZqGridTable;
class StockEntry;

// The right-hand page kinds that show a stock in a pane.
constexpr int kFirstRightPageKind = 40029;
constexpr int kLastRightPageKind = 40035;
// The grid sits this far below the pane's top.
constexpr int kRightGridTopGap = 2;

class CDefRightBase : public CWnd, public RightPaneHost {
    DECLARE_DYNAMIC(CDefRightBase)
public:
    CDefRightBase();
    ~CDefRightBase() override;

    // A visible child of the parent with an empty rectangle.
    BOOL Create(CWnd* parent, UINT id);
    CZqGridTable* GetGrid() const { return m_grid; }
    const StockEntry* GetPaneStock() override { return m_stock; }
    // Inside a right-hand view: fills the view's area beside its tab strip and shows the
    // page's stock; false under another parent.
    bool FollowView();

    // --- virtual operations of the pane, in slot order ---
    virtual void DeleteGrid();
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    // ShowStock for the right-hand page kinds with a stock; 0 otherwise.
    virtual int OnRightPageKind(int pageKind, const StockEntry* stock);
    // Stores the stock and makes the grid when there is none; 1 with a grid.
    virtual int ShowStock(const StockEntry* stock);
    // The pane's grid, made by the panes that have one; null here.
    virtual CZqGridTable* CreateGrid();
    // "VEL_PARENT_MSG": 1 when a key of the pane's own grid went to the active page.
    virtual LRESULT OnGridMessage(WPARAM sender, LPARAM record);
    // The grid in the rectangle less the gap at the top.
    virtual void LayoutGrid(const CRect& rect);
    virtual void DrawPane(CDC* dc, const CRect& rect);

protected:
    // The grid made by CreateGrid, now owned by the pane; null stays null.
    CZqGridTable* AdoptGrid(CZqGridTable* grid);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg LRESULT OnParentMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    const StockEntry* m_stock = nullptr;
    CZqGridTable* m_grid = nullptr;  // owned
};
