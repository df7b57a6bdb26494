// Windows the layout and paint tests put grids in: a plain host and a table window that
// owns scroll-bar windows for its grid.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "tickdesk/grid/GridScrollHost.h"
#include "tickdesk/grid/ZqGridCtrl.h"

// A top-level window with a client area of the given size.
class GridHost {
public:
    explicit GridHost(int width = 640, int height = 480)
    {
        RECT rect = {0, 0, width, height};
        ::AdjustWindowRectEx(&rect, WS_POPUP, FALSE, 0);
        wnd.CreateEx(0, nullptr, "grid host", WS_POPUP | WS_VISIBLE, 0, 0, rect.right - rect.left,
                     rect.bottom - rect.top, NULL, NULL);
    }
    ~GridHost()
    {
        if (wnd.m_hWnd != NULL)
            wnd.DestroyWindow();
    }
    CWnd wnd;
};

// The table window double: a child window with its own bar windows for the grid.
class CTableBaseWnd : public CWnd, public GridScrollHost {
public:
    CTableBaseWnd(CWnd* parent, bool vertical, bool horizontal)
    {
        CreateEx(0, nullptr, "table", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, parent->m_hWnd, NULL);
        if (vertical)
            m_vertical.Attach(::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 580, 0, 20, 380,
                                                m_hWnd, NULL, NULL, NULL));
        if (horizontal)
            m_horizontal.Attach(::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 380, 580,
                                                  20, m_hWnd, NULL, NULL, NULL));
    }
    ~CTableBaseWnd() override
    {
        if (m_vertical.m_hWnd != NULL)
            m_vertical.Detach();
        if (m_horizontal.m_hWnd != NULL)
            m_horizontal.Detach();
        if (m_hWnd != NULL)
            DestroyWindow();
    }
    CWnd* GetVerticalBar() override { return m_vertical.m_hWnd != NULL ? &m_vertical : nullptr; }
    CWnd* GetHorizontalBar() override { return m_horizontal.m_hWnd != NULL ? &m_horizontal : nullptr; }
    void RecalcLayout() override { ++layouts; }

    static SCROLLINFO Info(CWnd* bar)
    {
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        ::GetScrollInfo(bar->m_hWnd, SB_CTL, &info);
        return info;
    }

    CWnd m_vertical;
    CWnd m_horizontal;
    int layouts = 0;
};

// A grid that records its page changes and lets a test set its default row height.
class ProbeGrid : public CZqGridCtrl {
public:
    using CZqGridCtrl::CZqGridCtrl;
    void OnPageChanged(GridPageRange* range) override
    {
        pageChanges.push_back(range != nullptr ? *range : GridPageRange{-1, -1});
    }
    void OnVisibleRowsChanged(int, int) override { ++visibleRowRequests; }
    void SetDefaultRowHeightForTest(int height) { m_defaultRowHeight = height; }
    // Row heights and column widths all alike.
    void Uniform(int rowHeight, int colWidth)
    {
        SetRowHeights(rowHeight);
        for (int col = 0; col < GetColumnCount(); ++col)
            SetColumnWidth(col, colWidth);
        m_defaultRowHeight = rowHeight;
    }
    std::vector<GridPageRange> pageChanges;
    int visibleRowRequests = 0;
};
