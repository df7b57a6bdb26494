// CZqIEView: one tab of the browser page (CZqHtmlManView). It turns the information pages'
// link keywords into actions (stock links, the stock pool, closing the tab, attachment and
// download tokens), blocks the addresses listed under "过滤地址", keeps its tab label,
// status text and back/forward state, and shows Setting\default.htm when a page cannot be
// shown. Keywords act only from the system's own pages (the information tokens also from the
// html\ content files); "CLOSEWINDOW" acts from any page, as it only closes its own tab.
#pragma once
#include "shared/market/StockKey.h"
#include "tickdesk/info/MoreHtmlView.h"

class CZqHtmlManView;

constexpr UINT kMsgNewTabRequest = WM_USER + 20;       // 1044
constexpr UINT kMsgDocumentFinished = WM_USER + 21;    // 1045
constexpr UINT kCmdStockPool = 40625;
constexpr int kTabLabelCharacters = 20;

class CZqIEView : public CMoreHtmlView {
    DECLARE_DYNCREATE(CZqIEView)
public:
    CZqIEView();

    CString m_strTitle;
    CString m_strStatus;
    BYTE m_bCanGoBack = 0;
    BYTE m_bCanGoForward = 0;

    // The local default page, "default.htm" of the Setting folder upper-cased, fixed at first use.
    static const CString& GetDefaultPagePath();
    // The label cut to 20 characters and "..." when longer.
    static CString CutTabLabel(const CString& text);
    // "BASEURL" of "DEFAULT", else "URL" of "InternetShortcut" (2048 characters at most).
    static CString ReadShortcutUrl(LPCSTR lpszFile);

    void SetTabLabel(const CString& text);
    // The input type of the page's field under the point (under the caret without one);
    // empty outside fields.
    CString GetInputTypeAtPoint(const POINT* pPoint);
    CZqHtmlManView* GetBrowserPage() const;

    void OnInitialUpdate() override;
    void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    void OnNavigateComplete2(LPCSTR lpszUrl) override;
    void OnTitleChange(LPCSTR lpszText) override;
    void OnStatusTextChange(LPCSTR lpszText) override;
    void OnCommandStateChange(long nCommand, BOOL bEnable) override;
    void OnDocumentComplete(LPCSTR lpszUrl) override;
    void OnNewWindow2(CHtmlView** ppTarget, BOOL* pbCancel) override;
    void OnNavigateError(LPCSTR lpszUrl, LPCSTR lpszFrame, DWORD dwError, BOOL* pbCancel) override;
    BOOL OnShowContextMenu(CPoint ptScreen) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // What the keywords ask of the program (tests record them).
    virtual void OpenStockPage(const StockKey& key);
    virtual void OpenStockPool();
    virtual void OpenDownload(LPCSTR lpszAddress, LPCSTR lpszFileName);
    virtual void SendCharToFrame(UINT nChar);
    // Whether links of the document in that address may run keywords; the html\ content files
    // count for the information tokens.
    bool IsOwnOrigin(LPCSTR lpszOrigin, bool contentFilesToo) const;
    bool InSkinnedDialog() const;
    // The default page when it exists: navigated, 1; else 0.
    LRESULT ShowDefaultPage();

private:
    bool RunKeywords(const CString& address, LPCSTR lpszTargetFrameName, BOOL* pbCancel);
    void Refuse(LPCSTR lpszUrl);
    CString m_strRefusedOrigin;
};

// The tab manager's hover tips show a browser tab's page title.
void InstallBrowserTabTitles();
