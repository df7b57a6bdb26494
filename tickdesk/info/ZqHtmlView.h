// CZqHtmlView: the browser view of the information pages. It holds one browser host window
// (CZqBrowseWnd) over its whole client area with the HTML control in it, and hears the
// control's navigations and titles through the host.
#pragma once
#include "tickdesk/pages/ZqBrowseWnd.h"
#include "tickdesk/pageviews/ZqBaseView.h"

class CHtmlCtrl;

class CZqHtmlView : public CZqBaseView, public CZqBrowseEvents {
    DECLARE_DYNCREATE(CZqHtmlView)
public:
    CZqHtmlView();
    ~CZqHtmlView() override;

    // Shows the address in the view's control; FALSE without a control or when cancelled.
    BOOL Navigate(LPCSTR lpszUrl);
    CZqBrowseWnd* GetBrowseWnd() const { return m_pBrowseWnd; }
    CHtmlCtrl* GetBrowserControl() const;

    // What a link does is the page's to decide; the plain view lets every navigation go on.
    void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD nFlags, LPCSTR lpszTargetFrame, CByteArray& postData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override {}
    void OnTitleChange(LPCSTR lpszText) override { m_strTitle = lpszText; }
    const CString& GetPageTitle() const { return m_strTitle; }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    CZqBrowseWnd* m_pBrowseWnd;  // owned
    CString m_strTitle;

    DECLARE_MESSAGE_MAP()
};
