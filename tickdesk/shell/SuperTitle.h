// CSuperTitle: the title strip of a page view, a small skinned child dialog at the top of the
// view with the view's title and a few controls of its template, with tips for some of them.
#pragma once
#include <vector>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pageviews/PageTitleStrip.h"

class CDC;
struct StockKey;

constexpr UINT kDetailTitleTemplate = 30844;
constexpr UINT kAnalysisTitleTemplate = 30846;
constexpr UINT kTitleSpanControl = 10206;
// Title text rectangle: the whole strip, or only control 10206's span.
constexpr WORD kTitleWholeWidth = 0x0001;
constexpr WORD kTitleOverSpan = 0x0002;

class CSuperTitle : public CVelBaseDialog, public PageTitleStrip {
    DECLARE_DYNAMIC(CSuperTitle)
public:
    // Made from the template as a child of the owner and shown at once.
    CSuperTitle(CWnd* pOwner, UINT nTemplate, WORD wStyle);
    ~CSuperTitle() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override {}  // the view owns the strip

    virtual int GetTitleRect(CRect* pRect, CSize* pSize);
    void SetItemText(UINT nID, LPCSTR lpszText) override;
    void SetTitle(LPCSTR lpszText, const StockKey* pStock) override;
    CWnd* GetStripWindow() override { return this; }
    virtual void ShowItem(UINT nID, int nCmdShow);
    virtual void SetItemWidth(UINT nID, int nWidth);
    // This strip becomes the current one; a visible other current strip is hidden first.
    void ShowToolBar(int nToolBarId);
    static CSuperTitle* GetCurrent();
    // The strips alive now (the views own them).
    static int CountLive();

    const CString& GetTitle() const { return m_strTitle; }
    // Paints the strip as WM_PAINT does, onto any DC of the client's size.
    void Draw(CDC* pDC);
    CRect GetTextRect() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    WORD m_wStyle;
    CString m_strTitle;
    std::vector<UINT> m_tips;
    CWnd* m_pOwner;
    HBRUSH m_hBackground = NULL;
};

// Lets the page views make their title strips.
void ConnectPageTitleStrips();
