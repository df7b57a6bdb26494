// CGridDragWnd: the borderless window that follows the pointer while a heading or a row is
// dragged. It draws the dragged heading cell, keeps the pointer inside a rectangle while it
// lives and deletes itself when destroyed.
#pragma once
#include "platform/classlib/Wnd.h"

class CZqGridCtrl;

#define ZQ_DRAG_WND_CLASS_NAME "VELDragWnd"

class CGridDragWnd : public CWnd {
public:
    // Hidden until it first moves; confine is in screen coordinates. Null when it could not
    // be made.
    static CGridDragWnd* Open(CZqGridCtrl* grid, int row, int col, const RECT& screenRect, const RECT& confine);
    static BOOL RegisterWindowClass();

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CGridDragWnd(CZqGridCtrl* grid, int row, int col);

    CZqGridCtrl* m_grid;
    HWND m_gridWnd;
    int m_row;
    int m_col;
    bool m_confined = false;
};
