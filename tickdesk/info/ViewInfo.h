// CViewInfo: a page view class of the page templates; its content comes with its page. The
// information browser drives its content pane through the content operations.
#pragma once
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
public:
    CViewInfo();

    void SetBrowserOption(int option) { m_nBrowserOption = option; }
    int GetBrowserOption() const { return m_nBrowserOption; }
    // The text (HTML when it starts with "<", else plain) under the title; mode as the caller's.
    void ShowContent(const CString& text, int mode, const CString& title);
    // The last content and whether it was HTML.
    CString GetContentText(BOOL* pIsHtml = nullptr) const;

private:
    int m_nBrowserOption = 0;
    CString m_strContent;
    CString m_strContentTitle;
    int m_nContentMode = 0;
};
