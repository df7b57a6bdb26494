// CSkinScrollBar: a scroll bar control whose arrows, thumb and track are drawn from one skin
// bitmap of 9 x 3 square cells (columns 0-3 the vertical first arrow, last arrow, thumb and
// track, 4-7 the same for a horizontal bar; rows normal, hot, pressed), with auto-repeat and
// thumb dragging of its own. Towards its parent it speaks as a standard scroll bar.
#pragma once
#include "platform/classlib/ScrollBar.h"
#include "shared/skin/SkinScrollGeometry.h"

class CDC;

class CSkinScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CSkinScrollBar)
public:
    static constexpr UINT_PTR kDelayTimer = 200;   // first repeat after 500 ms
    static constexpr UINT_PTR kRepeatTimer = 100;  // then every 100 ms
    static constexpr UINT kDelayMs = 500;
    static constexpr UINT kRepeatMs = 100;

    CSkinScrollBar() = default;

    // Stores the bitmap (not owned) and returns the bar's rectangle in its parent's client
    // coordinates with its thickness set to one cell; the caller moves the bar there.
    CRect SetSkinBitmap(HBITMAP hBitmap);
    int GetCellSize() const { return m_nCell; }
    BOOL IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
    // The part under a client point (kSkinPart*); -1 without a usable bitmap.
    int HitTest(POINT point) const;
    SkinScrollGeometry GetGeometry() const;
    // Paints the whole bar into a DC sized as the client area.
    void PaintBar(CDC* pDC);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The repeat clock; tests stand in for it.
    virtual void StartRepeatTimer(UINT_PTR nID, UINT nElapse);
    virtual void StopRepeatTimer(UINT_PTR nID);

    // Sends WM_VSCROLL or WM_HSCROLL to the parent.
    void SendScroll(int nCode, int nTrackPos = 0);

    HBITMAP m_hSkin = nullptr;
    int m_nCell = 0;
    int m_nLength = 0;
    int m_nMin = 0, m_nMax = 0, m_nPage = 0, m_nPos = 0;
    int m_nTrackPos = -1;
    BOOL m_bDragging = FALSE;
    int m_nDragStartX = 0, m_nDragStartY = 0;
    int m_nDragStartPos = 0;
    int m_nPressed = -1;
    BOOL m_bAutoRepeat = FALSE;
    int m_nHot = -1;
    BOOL m_bOutside = FALSE;
    BOOL m_bTrackingLeave = FALSE;
    CPoint m_ptLast{-1, -1};  // the pointer's last place, for the track's repeat

private:
    enum Row { kRowNormal = 0, kRowHot = 1, kRowPressed = 2 };
    int Along(POINT point) const { return IsVertical() ? point.y : point.x; }
    SkinScrollGeometry GeometryAt(int position) const;
    int ClampTrack(int64_t position) const;
    // A set position held to the range, the last whole page (a system bar's bound).
    int ClampPosition(int position) const;
    void OnSetScrollInfo(BOOL bRedraw, const SCROLLINFO* pInfo);
    void OnGetScrollInfo(SCROLLINFO* pInfo) const;
    void Repeat();
    // Drawing of one part from its cell into a DC of the bar; the track is tiled.
    void DrawPart(CDC* pDC, const SkinScrollGeometry& g, int part, int row);
    void DrawPartNow(int part, int row);
    void DrawTrackAndThumb(CDC* pDC, const SkinScrollGeometry& g, int thumbRow);
    void CopyCell(HDC hdc, HDC hSkin, int col, int row, int along, int extent, int cellFrom, int cellExtent);
    void TileCell(HDC hdc, HDC hSkin, int col, int row, int begin, int end, int cellFrom, int cellExtent);
    int Column(int part) const;
    int RowOf(int row) const;
};
