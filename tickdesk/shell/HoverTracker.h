// CHoverTracker: follows the mouse into and out of a window (a mouse-leave request per entry)
// and repaints it, or recomputes its frame, when the hover state changes.
#pragma once
#include <windows.h>

class CHoverTracker {
public:
    static constexpr UINT kRepaint = 1;
    static constexpr UINT kRecalcFrame = 2;

    void Start(HWND hWnd, UINT nOptions)
    {
        m_hWatched = hWnd;
        m_nOptions = nOptions;
    }
    void OnMouseMove(HWND hWnd);
    void OnMouseLeave(HWND hWnd);
    BOOL IsInside() const { return m_bInside; }

private:
    void Apply() const;
    void TrackLeave(HWND hWnd);
    HWND m_hWatched = NULL;
    HWND m_hTracked = NULL;
    UINT m_nOptions = 0;
    BOOL m_bInside = FALSE;
};
