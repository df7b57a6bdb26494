// CViewInfo: a page view class of the page templates; its content comes with its page. The
// information browser drives its content pane through the content operations, which show
// the content in a browser view over the client area, made when first needed.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CDlgZqInfoDataBrowse;
class CPtrArray;
class CZqHtmlView;
struct FavoriteList;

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

    // A list handed on by the browser's mode 1: shown in the page's own browser form (made
    // on first use over the client area). The extra value is the list's kind.
    void ShowInfoList(const CString& listName, const void* pPreselect, const void* pStockRecord, CPtrArray* pDayGroups,
                      CPtrArray* pGraded, const CString& title, const CString& text2, const CString& text3,
                      const CString& text4, const FavoriteList& favorites, int32_t extra);
    CDlgZqInfoDataBrowse* GetListBrowser() const { return m_pListBrowser; }

    void OnSize(UINT nType, int cx, int cy) override;

private:
    CZqHtmlView* EnsureHtmlView();

    int m_nBrowserOption = 0;
    CString m_strContent;
    CString m_strContentTitle;
    int m_nContentMode = 0;
    CZqHtmlView* m_pHtmlView = nullptr;  // a child view: deletes itself with its window
    CDlgZqInfoDataBrowse* m_pListBrowser = nullptr;  // cleared by the form when it goes
    int32_t m_nListKind = 0;
};
