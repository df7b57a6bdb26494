// What the grid needs of a table window that hosts it: the scroll-bar windows it owns for
// the grid. The table window derives from CWnd and from this; the grid finds it among its
// parent's interfaces, so that it builds without the table window.
#pragma once

class CWnd;

class GridScrollHost {
public:
    virtual ~GridScrollHost() = default;
    // The bar windows; null when the table window has none of that kind.
    virtual CWnd* GetVerticalBar() = 0;
    virtual CWnd* GetHorizontalBar() = 0;
    // Called after the vertical range changed.
    virtual void RecalcLayout() = 0;
};
