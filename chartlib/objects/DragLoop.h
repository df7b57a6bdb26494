// The drag of a chart object by its own message loop: the cursor is kept inside the limits,
// an inverted frame follows the mouse and the final rectangle is returned.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/Point.h"
#include "platform/classlib/Rect.h"

// Owns what a drag takes from the system (cursor clip, capture, device context), so that
// every way out gives it back.
class DragCapture {
public:
    DragCapture(HWND window, const RECT& limits);
    ~DragCapture();
    DragCapture(const DragCapture&) = delete;
    DragCapture& operator=(const DragCapture&) = delete;
    HDC Dc() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc = NULL;
};

// The next message of a drag loop into msg; false when the loop must end: the capture left
// window, WM_QUIT arrived (posted again for the outer loop) or the queue failed.
bool NextDragMessage(HWND window, MSG* msg);

// dragMode 0 moves horizontally only, 1 vertically only, 2 both. Left-button up and
// right-button down end the drag where the frame is; Escape, a lost capture and WM_QUIT
// (posted again for the outer loop) end it at the start. The cursor clip, the capture and
// the device context are released on every way out.
CRect RunDragLoop(HWND window, const CRect& limits, const CRect& start, CPoint from, uint8_t dragMode);
