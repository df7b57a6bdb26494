// CViewInfo: a page view class of the page templates; its content comes with its page. The
// information browser drives its content pane through the content operations, which show
// the content in a browser view over the client area, made when first needed.
#pragma once
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CZqHtmlView;

class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
public:
    CViewInfo();

    void SetBrowserOption(int option) { m_nBrowserOption = option; }
    int GetBrowserOption() const { return m_nBrowserOption; }
    // The text as "content.htm" of the html folder: HTML when it starts with "<", else a PRE
    // block with "&", "<" and ">" escaped; an empty text shows about:blank.
    void ShowContent(const CString& text, int mode, const CString& title);
    BOOL OpenUrl(LPCSTR lpszUrl);
    // The last content and whether it was HTML.
    CString GetContentText(BOOL* pIsHtml = nullptr) const;
    CZqHtmlView* GetHtmlView() const { return m_pHtmlView; }
    // The page of a plain text (the file's bytes).
    static CString MakeContentPage(const CString& text);

    void OnSize(UINT nType, int cx, int cy) override;

private:
    CZqHtmlView* EnsureHtmlView();

    int m_nBrowserOption = 0;
    CString m_strContent;
    CString m_strContentTitle;
    int m_nContentMode = 0;
    CZqHtmlView* m_pHtmlView = nullptr;  // a child view: deletes itself with its window
};
