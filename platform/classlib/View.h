// CView: a child window of a frame that shows a document. It is created by the frame from
// the creation context, added to the document's view list when its window is made and
// removed (and deleted) when the window goes. Commands reach the view first, then its
// document.
#pragma once
#include "platform/classlib/Wnd.h"

class CDC;
class CDocument;
class CPrintInfo;
class CFrameWnd;

// The framework's child id of the first view in a frame.
#define AFX_IDW_PANE_FIRST 0xE900
// Sent to a frame's descendants after it is made: views run OnInitialUpdate.
#define WM_INITIALUPDATE 0x0364

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The nearest frame among the view's parents, or null.
    CFrameWnd* GetParentFrame() const;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;  // a view is a heap object of its frame

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnDraw(CDC* pDC);
    // Sets up the context before OnDraw (and before a view converts its units); nothing here.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Printing and its preview: OnPreparePrinting sets the pages (FALSE stops); OnPrint draws
    // page pInfo->m_nCurPage into the printing DC, here through OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return TRUE; }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // The print dialog, unless the information already holds a printer DC; FALSE when the
    // user cancelled or no DC could be had.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The standard print loop (ID_FILE_PRINT): the print dialog, printing to a file, a status
    // window, one OnPrepareDC / OnPrint pass per page, the abort procedure.
    afx_msg void OnFilePrint();
    // The loop itself over prepared information; FALSE when the job failed or was cancelled.
    BOOL PrintPages(CPrintInfo* pInfo);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument;

    DECLARE_MESSAGE_MAP()
};
