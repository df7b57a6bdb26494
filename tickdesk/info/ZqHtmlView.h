// CZqHtmlView: the browser view of the information pages. It holds one browser host window
// (CZqBrowseWnd) over its whole client area with the HTML control in it, and hears the
// control's navigations and titles through the host.
#pragma once
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/pages/ZqBrowseWnd.h"
#include "tickdesk/pageviews/ZqBaseView.h"

class CHtmlCtrl;
class LinkCommandHost;

class CZqHtmlView : public CZqBaseView, public CZqBrowseEvents {
    DECLARE_DYNCREATE(CZqHtmlView)
public:
    CZqHtmlView();
    ~CZqHtmlView() override;

    // Shows the address in the view's control; FALSE without a control or when cancelled.
    BOOL Navigate(LPCSTR lpszUrl);
    CZqBrowseWnd* GetBrowseWnd() const { return m_pBrowseWnd; }
    CHtmlCtrl* GetBrowserControl() const;

    // The link filter: command links of the system's own pages become program actions and are
    // not navigated; the same links in any other document are cancelled.
    void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD nFlags, LPCSTR lpszTargetFrame, CByteArray& postData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    // The address of the document a link was clicked in; empty for a navigation the program
    // asked for through Navigate.
    CString GetNavigationOrigin() const;
    void OnTitleChange(LPCSTR lpszText) override { m_strTitle = lpszText; }
    const CString& GetPageTitle() const { return m_strTitle; }
    const ChartOpenRequest& GetLastOpenRequest() const { return m_lastOpenRequest; }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    // Where the command links act: the program's page frames (tests put recorders in place).
    virtual LinkCommandHost& GetLinkCommandHost();
    void RunLinkFilter(LPCSTR lpszUrl, BOOL* pbCancel);
    // A chart link "<file>?<type>;<argument>" clicked in a main-menu page of SelfMenu\.
    bool IsMenuChartLink(LPCSTR lpszUrl) const;
    // A command link in a document that may not run one: logged once per page.
    void RefuseForeignCommand(LPCSTR lpszUrl);

    CZqBrowseWnd* m_pBrowseWnd;  // owned
    bool m_bProgramNavigation = false;
    alignas(8) ChartOpenRequest m_lastOpenRequest;  // the request of the last chart link opened
    CString m_strRefusedOrigin;  // the page whose refusal was logged
    CString m_strTitle;

    DECLARE_MESSAGE_MAP()
};
