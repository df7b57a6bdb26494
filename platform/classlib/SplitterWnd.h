// CSplitterWnd: a grid of panes with bars between them. A static splitter is made once with
// CreateStatic and CreateView; a dynamic one (Create) starts with one pane and loses a row or
// column that a drag makes too small. Every row and column has an ideal and a minimum size:
// each but the last gets its ideal size (0 below the minimum, at most what is left), the last
// takes the rest. A bar is dragged with the left button; the release sets the ideal size.
#pragma once
#include <vector>
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/Wnd.h"

class CDC;
struct CCreateContext;

// Window style of a splitter whose rows and columns come and go.
#ifndef SPLS_DYNAMIC_SPLIT
#define SPLS_DYNAMIC_SPLIT 0x0001
#endif

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum ESplitType { splitBox = 0, splitBar = 1, splitIntersection = 2, splitBorder = 3 };
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = -1;  // -1 until the first layout
    };

    CSplitterWnd();
    ~CSplitterWnd() override;

    // A dynamic splitter of at most nMaxRows x nMaxCols (each 1 or 2) with one pane of the
    // context's view class.
    virtual BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, UINT nID = 0xE900);
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = 0xE900);
    // Makes a view of the class as the pane; the context names its document. The initial size
    // becomes the column's ideal width and the row's ideal height.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return 0xE900 + row * 16 + col; }
    // TRUE when the window is one of the panes (its row and column given back).
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    int GetRowIdeal(int row) const;
    int GetColumnIdeal(int col) const;
    // The pane holding the focus (or its frame's active view), null when none is a pane.
    CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    // The pane becomes its frame's active view.
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    virtual void RecalcLayout();
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    virtual void DeleteRow(int row);
    virtual void DeleteColumn(int col);
    // Dynamic splitters: a new last row (column) of panes of the first pane's class, the row
    // (column) before it cyBefore (cxBefore) high (wide). FALSE at the maximum or when a pane
    // cannot be made (nothing is added then).
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    BOOL IsTracking() const { return m_bTracking; }

    // Default width of the bars between panes.
    static constexpr int kSplitterGap = 4;

protected:
    // Bar hit codes: 0 none, kHitRowBar + r the bar below row r, kHitColBar + c the bar right
    // of column c.
    static constexpr int kHitRowBar = 100;
    static constexpr int kHitColBar = 200;
    int HitTest(CPoint pt) const;
    CRect GetInsideRect() const;
    virtual void StartTracking(int ht);
    virtual void StopTracking(BOOL bAccept);
    // One side's sizes (columns or rows) and what runs along it.
    std::vector<CRowColInfo>& Side(bool columns) { return columns ? m_pColInfo : m_pRowInfo; }
    int Gap(bool columns) const { return columns ? m_cxSplitterGap : m_cySplitterGap; }
    CWnd* PaneAt(bool columns, int along, int across) const
    {
        return columns ? GetPane(across, along) : GetPane(along, across);
    }
    void TrackSide(bool columns, int pos, int index);
    void DeleteSide(bool columns, int index);
    BOOL SplitSide(bool columns, int before);
    // Draws every bar, intersection and the border onto the DC.
    void DrawAllSplitBars(CDC* pDC);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnCancelModeMsg(WPARAM wParam, LPARAM lParam);

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    std::vector<CRowColInfo> m_pRowInfo;
    std::vector<CRowColInfo> m_pColInfo;
    // Metrics: bar size, gap between panes, border share and border.
    int m_cxSplitter = kSplitterGap;
    int m_cySplitter = kSplitterGap;
    int m_cxSplitterGap = kSplitterGap;
    int m_cySplitterGap = kSplitterGap;
    int m_cxBorderShare = 0;
    int m_cyBorderShare = 0;
    int m_cxBorder = 0;
    int m_cyBorder = 0;
    BOOL m_bTracking = FALSE;
    int m_htTrack = 0;
    int m_nTrackPos = 0;    // the bar's leading edge while dragging, client coordinates
    int m_nTrackOffset = 0; // where the bar was grabbed, from its leading edge
    CRuntimeClass* m_pDynamicViewClass = nullptr;
    CSize m_sizeMin;

    DECLARE_MESSAGE_MAP()
};
