/*
 * Runs a modal drag of a rectangle with its own message loop. DragCapture holds the cursor clip,
 * the mouse capture and the DC for as long as the loop lasts, NextDragMessage decides whether the
 * loop may go on, and RunDragLoop moves the inverted rectangle and returns the result.
 */
#include "chartlib/objects/DragLoop.h"

DragCapture::DragCapture(HWND window, const RECT& limits) : m_window(window)
{
    ::ClipCursor(&limits);
    ::SetCapture(window);
    m_dc = ::GetDC(window);
}

DragCapture::~DragCapture()
{
    if (m_dc != NULL)
        ::ReleaseDC(m_window, m_dc);
    // Capture that has already passed to another window is left alone.
    if (::GetCapture() == m_window)
        ::ReleaseCapture();
    ::ClipCursor(NULL);
}

namespace {

// Inverts the whole rectangle, so a second call with the same rectangle restores the screen.
void InvertFrame(HDC dc, const CRect& rect)
{
    if (dc != NULL)
        ::PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
}

CRect Moved(const CRect& start, int dx, int dy, uint8_t dragMode)
{
    CRect rect(start);
    if (dragMode == 0)
        rect.OffsetRect(dx, 0);
    else if (dragMode == 1)
        rect.OffsetRect(0, dy);
    else
        rect.OffsetRect(dx, dy);
    return rect;
}

}  // namespace

// Capture is tested before GetMessage, which could otherwise block after the drag has been lost.
bool NextDragMessage(HWND window, MSG* msg)
{
    if (::GetCapture() != window)
        return false;
    const BOOL got = ::GetMessageA(msg, NULL, 0, 0);
    if (got == 0)
        ::PostQuitMessage(static_cast<int>(msg->wParam));
    return got != 0 && got != -1;
}

CRect RunDragLoop(HWND window, const CRect& limits, const CRect& start, CPoint from, uint8_t dragMode)
{
    if (window == NULL || !::IsWindow(window))
        return start;
    DragCapture resources(window, limits);
    CRect frame(start);
    InvertFrame(resources.Dc(), frame);
    bool done = false;
    bool cancelled = false;
    while (!done) {
        MSG msg;
        if (!NextDragMessage(window, &msg)) {
            cancelled = true;
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            const int dx = static_cast<short>(LOWORD(msg.lParam)) - from.x;
            const int dy = static_cast<short>(HIWORD(msg.lParam)) - from.y;
            InvertFrame(resources.Dc(), frame);
            // Computed from start, not from the last frame, so rounding or missed moves cannot add
            // up.
            frame = Moved(start, dx, dy, dragMode);
            InvertFrame(resources.Dc(), frame);
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
            done = true;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                cancelled = true;
                done = true;
            }
            break;  // other keys are dropped while dragging
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            break;
        }
    }
    // Every exit from the loop passes here, which removes the last frame drawn.
    InvertFrame(resources.Dc(), frame);
    return cancelled ? start : frame;
}
