// CExplorer_login: the browser window of the web login. There is no browser engine to embed, so
// it is the class library's HTML view with a page loader: http and https pages are fetched on
// a worker thread and shown when they arrive; every navigation, redirects included, is
// announced to the parent first (HTMLN_BEFORENAVIGATE), and the current address is the page
// already shown until the next one has arrived.
#pragma once
#include <string>
#include "platform/classlib/String.h"
#include "platform/html/HtmlCtrl.h"
#include "platform/html/HttpPageLoader.h"

class CExplorer_login : public CHtmlCtrl {
    DECLARE_DYNCREATE(CExplorer_login)
public:
    CExplorer_login();
    ~CExplorer_login() override;

    // The address of the page shown (GBK).
    CString GetLocationURL() const;
    // True while a fetched page has not arrived yet.
    bool IsLoading() const { return m_request != 0; }

protected:
    bool LoadRemotePage(const std::wstring& url) override;
    afx_msg LRESULT OnPageArrived(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    HttpPageLoader m_loader;
    std::wstring m_pendingUrl;
    int m_request = 0;
    int m_redirects = 0;
};
