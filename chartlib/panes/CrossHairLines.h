#pragma once
// The two lines of a chart pane's cross-hair, in the pane's logical units. The paint draws them
// over the finished picture with a plain pen, so that a second paint of the same frame leaves
// them as they are; a cursor move asks the window to repaint the pixels under the old lines and
// the new ones instead of drawing on the window itself.
#include <windows.h>

class CZqView;

struct CrossHairLines {
    int x = -1, top = 0, bottom = 0;  // the vertical line; none for x < 0
    int y = -1, left = 0, right = 0;  // the horizontal line; none for y < 0

    bool operator==(const CrossHairLines& o) const
    {
        return x == o.x && top == o.top && bottom == o.bottom && y == o.y && left == o.left && right == o.right;
    }
    bool operator!=(const CrossHairLines& o) const { return !(*this == o); }

    void Paint(HDC dc, HPEN pen) const;
    // Paints them with the display settings' cursor-line pen (style, width, colour).
    void PaintWithCursorPen(HDC dc) const;
    // The width of the cursor-line pen, at least 1.
    static int CursorPenWidth();
    // Marks the pixels under both lines (a pen of penWidth) for the view's next paint.
    void Invalidate(CZqView* view, int penWidth) const;
    // Invalidates the old lines and the new ones when they differ.
    static void Move(CZqView* view, const CrossHairLines& was, const CrossHairLines& now, int penWidth);
};
