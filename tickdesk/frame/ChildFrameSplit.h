// CChildFrameSplit: the page frame of the split page. Commands go to its active view first;
// a page that hides its view has that view made active again before the frame goes.
#pragma once
#include "tickdesk/frame/ChildFrame.h"

class CView;

class CChildFrameSplit : public CChildFrame {
    DECLARE_DYNCREATE(CChildFrameSplit)
public:
    CChildFrameSplit();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
    // The active view, the frame itself, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Lays the page out over the client rectangle once one is stored; whether nothing was done.
    virtual BOOL LayoutSplitter();
    // Answers go to the answer view list; so do the page-data requests.
    int RefreshPageData() override;
    // The two layout notices with the new client rectangle: no cell of the page is kept by
    // the frame, so neither moves anything.
    virtual void OnLayoutAnswerViews(int left, int top, int right, int bottom);
    virtual void OnLayoutCells(int left, int top, int right, int bottom);
    // Run at the end of WM_CREATE; 1.
    virtual int OnFrameCreated();
    // The split stock-pool command's file: no split page loads one yet; the frame.
    virtual CChildFrameSplit* OpenStockPool(LPCSTR lpszPath, int a, int b, int c);

    void SetHiddenView(CView* pView) { m_pHiddenView = pView; }
    CView* GetHiddenView() const { return m_pHiddenView; }
    void SetBackgroundName(LPCSTR lpszName) { m_strBackgroundName = lpszName; }
    const CString& GetBackgroundName() const { return m_strBackgroundName; }
    const CRect& GetStoredClientRect() const { return m_clientRect; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnIgnoredMessage(WPARAM wParam, LPARAM lParam);

    CString m_strBackgroundName;  // the bitmap frame's picture, less ".bmp"
    CRect m_clientRect;           // the client rectangle of the last layout
    CView* m_pHiddenView = nullptr;  // not owned

    DECLARE_MESSAGE_MAP()
};
