/*
 * Draws a cross-hair from stored coordinates and works out which window pixels a change of it
 * touches. Painting and invalidating are separate: Move marks the old and new positions, and the
 * lines appear when the pane's next paint calls Paint or PaintWithCursorPen. A negative x switches
 * off both lines, whatever y holds.
 */
#include "chartlib/panes/CrossHairLines.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"

namespace {
constexpr int16_t kCursorLineItem = 55;  // "移动光标线"
}  // namespace

int CrossHairLines::CursorPenWidth()
{
    const ColorItem* item = GetPublicData()->FindColorItem(kCursorLineItem);
    return item != nullptr && item->penWidth > 0 ? item->penWidth : 1;
}

void CrossHairLines::PaintWithCursorPen(HDC dc) const
{
    if (dc == NULL || x < 0)
        return;
    const ColorItem* item = GetPublicData()->FindColorItem(kCursorLineItem);
    const int penStyle = item != nullptr && item->penStyle >= 0 ? item->penStyle : PS_SOLID;
    HPEN pen = ::CreatePen(penStyle, CursorPenWidth(), item != nullptr ? item->color : RGB(255, 255, 255));
    Paint(dc, pen);
    ::DeleteObject(pen);
}

void CrossHairLines::Paint(HDC dc, HPEN pen) const
{
    if (dc == NULL || x < 0)
        return;
    // RestoreDC at the end selects the old pen again, which lets PaintWithCursorPen delete its own
    // pen: a pen must not be deleted while selected.
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, pen);
    ::SetROP2(dc, R2_COPYPEN);
    ::MoveToEx(dc, x, top, nullptr);
    ::LineTo(dc, x, bottom);
    if (y >= 0) {
        ::MoveToEx(dc, left, y, nullptr);
        ::LineTo(dc, right, y);
    }
    ::RestoreDC(dc, saved);
}

namespace {
void InvalidateLogical(CZqView* view, HWND window, CRect rect, int margin)
{
    view->RectToDevice(rect);
    // The mapping may flip an axis, and inflating an inverted rectangle would shrink it, so it is
    // normalized first.
    rect.NormalizeRect();
    rect.InflateRect(margin, margin);
    ::InvalidateRect(window, &rect, FALSE);
}
}  // namespace

void CrossHairLines::Invalidate(CZqView* view, int penWidth) const
{
    if (view == nullptr || x < 0)
        return;
    const HWND window = view->GetWindowHandle();
    if (window == NULL)
        return;
    // The margin is in device pixels, added after the conversion. A pen of width 1 gives 2, so a
    // one-pixel column at device x 100 marks 98 up to, but not including, 103.
    const int margin = penWidth + 1;
    InvalidateLogical(view, window, CRect(x, top, x + 1, bottom + 1), margin);
    if (y >= 0)
        InvalidateLogical(view, window, CRect(left, y, right + 1, y + 1), margin);
}

void CrossHairLines::Move(CZqView* view, const CrossHairLines& was, const CrossHairLines& now, int penWidth)
{
    if (was == now)
        return;
    was.Invalidate(view, penWidth);
    now.Invalidate(view, penWidth);
}
