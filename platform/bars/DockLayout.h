// CDockLayout: the bars docked along the sides of one frame. Each side holds its bars in the
// order they were docked, the first nearest the edge; the top row of the frame (kDockBarTopId)
// goes before every other top bar. Layout places the visible bars and answers the rectangle
// that is left for the frame's main pane. Bars are not owned.
#pragma once
#include <vector>
#include "platform/bars/BarStyles.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"

class CArchive;
class CControlBar;
class CWnd;

// The rectangle a bar of size takes on side of the free area rest, which loses it; empty
// for no side.
CRect DockRectOnSide(BarSide side, CSize size, CRect& rest);

class CDockLayout {
public:
    explicit CDockLayout(CWnd* pFrame = nullptr) : m_pFrame(pFrame) {}
    ~CDockLayout();
    CDockLayout(const CDockLayout&) = delete;
    CDockLayout& operator=(const CDockLayout&) = delete;

    void SetFrame(CWnd* pFrame) { m_pFrame = pFrame; }
    // Sides on which the frame lets bars dock (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle) { m_dwEnabled = dwDockStyle; }
    DWORD GetEnabledSides() const { return m_dwEnabled; }

    // Docks the bar (a child of the frame) on a side; FALSE when the side is not enabled for
    // the frame or the bar, or the bar has no window. nDockBarId kDockBarTopId puts it first.
    BOOL DockBar(CControlBar* pBar, BarSide side, UINT nDockBarId = 0);
    void RemoveBar(CControlBar* pBar);
    BOOL IsDocked(const CControlBar* pBar) const;
    const std::vector<CControlBar*>& GetBars() const { return m_bars; }
    CControlBar* FindBar(UINT nID) const;

    // Places the visible docked bars inside rcClient (client coordinates of the frame) and
    // returns what is left.
    CRect Layout(const CRect& rcClient);
    // The strips the bars took in the last Layout (their dock areas), in client coordinates;
    // the frame paints its background there.
    const std::vector<CRect>& GetDockAreas() const { return m_areas; }
    // Asks the frame to lay out again (a WM_SIZE with its current client size).
    void RequestLayout();

    // The docking layout: for every docked bar its id, side, visibility and size.
    void SaveState(CArchive& ar) const;
    // Reads what SaveState wrote and applies it to the bars it knows (unknown ids are
    // skipped); FALSE when the record is malformed.
    BOOL LoadState(CArchive& ar);

private:
    CWnd* m_pFrame;
    DWORD m_dwEnabled = 0;
    std::vector<CControlBar*> m_bars;
    std::vector<CRect> m_areas;
};
