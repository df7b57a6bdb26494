// CZqSplitterWnd: the pages' splitter. One-pixel bars in the display colours, a style (2 to 5)
// that chooses how bars are painted and where keys and clicks go, a proportional layout for
// style 5 that keeps the split when the page is resized, and key navigation between panes.
#pragma once
#include "platform/classlib/Rect.h"
#include "platform/classlib/SplitterWnd.h"

class CView;
class CZqChildFrame;

class CZqSplitterWnd : public CSplitterWnd {
    DECLARE_DYNCREATE(CZqSplitterWnd)
public:
    CZqSplitterWnd();

    BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) override;
    void RecalcLayout() override;
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
    // 0 for style 5 (its owner lays it out); otherwise lays out and answers 1.
    virtual int RecalcIfAllowed(int nReason);
    // WM_SIZE: lays out unless minimised or empty, then default processing.
    virtual void OnSizeHook(UINT nType, int cx, int cy);
    // After a bar drag ends; nothing here.
    virtual void OnTrackEnd(int a, int b, int c, int d) {}

    // The style (2 to 5) and, when given, the colour of style-4 bars; the third argument is
    // kept for callers and not read.
    void SetSplitterStyle(int nStyle, COLORREF* pBarColor = nullptr, int nUnused = 0);
    int GetSplitterStyle() const { return m_nStyle; }
    float GetSplitRatio() const { return m_fSplitRatio; }
    void SetSplitRatio(float fRatio) { m_fSplitRatio = fRatio; }
    const CRect& GetLastLayoutRect() const { return m_rcLastLayout; }
    // The pane after (or before) pPane: 'R' next in row order, 'B' next in column order, 'L'
    // and 'T' the previous ones; the ends wrap. Null for a null pane or an empty grid.
    CWnd* FindNeighbourPane(CWnd* pPane, char direction);
    // Makes pWnd the pane at pPane's place (a child with its id); 0 when pPane is no pane.
    BOOL ReparentToPane(CWnd* pPane, CWnd* pWnd);

protected:
    // The page frame whose page this splitter shows: the nearest page frame above it, else the
    // program's active one; null when there is none.
    virtual CZqChildFrame* GetPageFrame() const;
    BOOL PageForbidsResize() const;
    BOOL PageLetsScale() const;
    // Proportional sizes of style 5 from the last layout rectangle to the current one.
    void RescaleToClient();
    // Sends a key on to the frame's active page view (activated first); FALSE without one.
    BOOL PassToActivePage(UINT message, WPARAM wParam);
    LRESULT NavigatePanes(WPARAM wParam, const MSG& record);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnSysCharMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDestroy();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) {}
    afx_msg LRESULT OnParentMsg(WPARAM wParam, LPARAM lParam);

    int m_nStyle;
    COLORREF* m_pBarColor;
    CRect m_rcLastLayout;
    float m_fSplitRatio;

    DECLARE_MESSAGE_MAP()
};
