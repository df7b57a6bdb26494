#include "tickdesk/shell/HoverTracker.h"

void CHoverTracker::TrackLeave(HWND hWnd)
{
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_hTracked = hWnd;
}

void CHoverTracker::OnMouseMove(HWND hWnd)
{
    if (!m_bInside) {
        m_bInside = TRUE;
        Apply();
        TrackLeave(hWnd);
    } else if (hWnd != m_hTracked) {
        TrackLeave(hWnd);
    }
}

void CHoverTracker::OnMouseLeave(HWND hWnd)
{
    if (hWnd != m_hTracked || !m_bInside)
        return;
    m_bInside = FALSE;
    m_hTracked = NULL;
    Apply();
}

void CHoverTracker::Apply() const
{
    if (m_hWatched == NULL)
        return;
    if (m_nOptions & kRepaint)
        ::InvalidateRect(m_hWatched, NULL, TRUE);
    if (m_nOptions & kRecalcFrame)
        ::SetWindowPos(m_hWatched, NULL, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
