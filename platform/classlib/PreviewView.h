// CPreviewView: the print preview of another view. Each shown page is drawn through that
// view's own printing path into a page-sized memory DC and scaled into this window; one or
// two pages side by side, next and previous page, zoom, and printing through the system's
// print dialog.
#pragma once
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/View.h"

// The framework's preview commands.
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;    // 58112
constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;  // 58113
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;     // 58114
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;     // 58115
constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;    // 58116
constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;   // 58117
constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;  // 58118
// The preview bar's id in the frame.
constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;
// The frame's print command.
constexpr UINT ID_FILE_PRINT = 0xE107;           // 57607

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Previews the view: asks it for its pages (OnPreparePrinting, preview flag set); FALSE
    // when it refuses or has no window. Only the view's window is kept, so a view that goes
    // first leaves blank pages, never a dangling object.
    BOOL SetPrintView(CView* pPrintView);
    // The previewed view while its window exists, else null.
    CView* GetPrintView() const;
    CPrintInfo* GetPrintInfo() { return &m_info; }

    // The page in device pixels: the default printer's page when there is one, else A4 at
    // the screen's resolution.
    CSize GetPageSize() const { return m_pageSize; }
    void SetPageSize(CSize size);
    UINT GetCurrentPage() const { return m_info.m_nCurPage; }
    // Within the view's pages.
    void SetCurrentPage(UINT nPage);
    UINT GetPagesShown() const { return m_info.m_nNumPreviewPages; }
    // 0 shows whole pages; each step in enlarges by half a page.
    int GetZoomStep() const { return m_nZoom; }
    // Where shown page k (0 or 1) lies in the client area.
    CRect GetPageRect(int k) const;
    // Draws page nPage, page sized, into the DC through the previewed view's printing path;
    // FALSE when the view is gone.
    BOOL DrawPage(CDC* pTarget, UINT nPage);
    // The one-page/two-page rule of command 58113: enabled only while whole pages are shown
    // and the view has more than one page; the text names the layout it switches to.
    BOOL GetNumPageState(CString* pText) const;

    void OnDraw(CDC* pDC) override;

protected:
    // Command 58112: closes the frame the preview sits in.
    virtual void OnPreviewClose();
    // Command 58116: the system print dialog, then the chosen pages printed.
    virtual void OnPreviewPrint();

    afx_msg void OnClosePreview() { OnPreviewClose(); }
    afx_msg void OnPrintPreview() { OnPreviewPrint(); }
    afx_msg void OnNumPageChange();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CPrintInfo m_info;
    HWND m_hPrintView;
    CSize m_pageSize;
    int m_nZoom;

    DECLARE_MESSAGE_MAP()
};
