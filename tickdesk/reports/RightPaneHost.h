// What a right-hand pane of a chart page tells the small grids it hosts: the page's current
// stock. The panes live above the tables and implement this.
#pragma once

class StockEntry;

class RightPaneHost {
public:
    virtual ~RightPaneHost() = default;
    // The page's current stock, or null.
    virtual const StockEntry* GetPaneStock() = 0;
};
