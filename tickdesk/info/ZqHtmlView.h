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
    // The owner hears of a finished document: "HTML_MSG_CLICKURL" with the message's own number twice.
    void OnDocumentComplete(LPCSTR lpszUrl) override;
    const CString& GetPageTitle() const { return m_strTitle; }
    const ChartOpenRequest& GetLastOpenRequest() const { return m_lastOpenRequest; }

    // Owned: the start address; unowned: the start address becomes the home address of every
    // unowned view, else "首页超文本" of the profile, else SelfMenu\webmenu.htm.
    void OnInitialUpdate() override;
    // The home address of unowned views (empty until the first one navigated).
    static CString& HomeAddress();
    // Function keys to the page, Esc back, arrows between fields, typed characters to the
    // keyboard wizard.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands 30004-30504 of the page menus.
    void OnPageCommand(UINT nID);
    void FocusBrowser();

    // The view draws no border of its own; without a browser control it is not made at all.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    int m_bNavigated = 0;
    CWnd* m_pOwner = nullptr;
    BYTE m_bKeysToPage = 0;
    CString m_strStartUrl;

protected:
    // Where the command links act: the program's page frames (tests put recorders in place).
    virtual LinkCommandHost& GetLinkCommandHost();
    void RunLinkFilter(LPCSTR lpszUrl, BOOL* pbCancel);
    // A chart link "<file>?<type>;<argument>" clicked in a main-menu page of SelfMenu\.
    bool IsMenuChartLink(LPCSTR lpszUrl) const;
    // A command link in a document that may not run one: logged once per page.
    void RefuseForeignCommand(LPCSTR lpszUrl);
    // The HTML command dialog's routines, run for an owned view's express and add-account links.
    virtual void OnExpressCommand(const CString& value);
    virtual void OnAddUserCommand(const CString& query);
    // Where typed characters go: the active page frame (the keyboard wizard).
    virtual void SendCharToFrame(UINT nChar);

    CZqBrowseWnd* m_pBrowseWnd;  // owned
    bool m_bProgramNavigation = false;
    alignas(8) ChartOpenRequest m_lastOpenRequest;  // the request of the last chart link opened
    CString m_strRefusedOrigin;  // the page whose refusal was logged
    CString m_strTitle;

    DECLARE_MESSAGE_MAP()
};
