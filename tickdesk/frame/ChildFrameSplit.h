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

    void SetHiddenView(CView* pView) { m_pHiddenView = pView; }
    CView* GetHiddenView() const { return m_pHiddenView; }
    void SetBackgroundName(LPCSTR lpszName) { m_strBackgroundName = lpszName; }
    const CString& GetBackgroundName() const { return m_strBackgroundName; }
    const CRect& GetStoredClientRect() const { return m_clientRect; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();

    CString m_strBackgroundName;  // the bitmap frame's picture, less ".bmp"
    CRect m_clientRect;           // the client rectangle of the last layout
    CView* m_pHiddenView = nullptr;  // not owned

    DECLARE_MESSAGE_MAP()
};
