// CZqHtmlManView: the browser page: a browser tab (CZqIEView) under an optional address bar.
// Its association string is an address in which "%s" stands for the current stock's code;
// the page follows the stock its open request names ("600000" without one), and learns the
// string back from an address that holds that code.
#pragma once
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ZqBaseView.h"

class CArchive;
class CHtmlAddressBar;
class CZqIEView;

constexpr UINT kBrowserTabId = 1;
constexpr UINT kAddressBarId = 30878;
constexpr int kAddressBarHeight = 30;

// The browser part of a page definition.
struct HtmlPageInfo {
    char address[256];
    char relationName[128];
    char relationString[256];
};
static_assert(sizeof(HtmlPageInfo) == 640, "three zero-terminated fields");

// The browser menu's items.
enum BrowserMenuItem : UINT {
    kBrowserBack = 1,
    kBrowserForward = 2,
    kBrowserStop = 3,
    kBrowserRefresh = 4,
    kBrowserPrint = 6,
    kBrowserSaveAs = 7,
    kBrowserClose = 10,
    kBrowserLargest = 11,   // text size 15 - id: 11 is size 4, 15 size 0
    kBrowserSmallest = 15,
    kBrowserActiveNewWnd = 16,
    kBrowserCopy = 17,
    kBrowserRelation = 100,  // 设置关联字串...
};

class CZqHtmlManView : public CZqBaseView {
    DECLARE_DYNCREATE(CZqHtmlManView)
public:
    CZqHtmlManView();
    ~CZqHtmlManView() override;

    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }

    // Shows (1) or removes (0) the address bar and lays the page out again.
    void SetShowAddressBar(int show);
    BOOL IsAddressBarShown() const;
    CHtmlAddressBar* GetAddressBar() const { return m_pAddressBar.get(); }
    const CString& GetRelationString() const { return m_strRelationString; }
    const CString& GetRelationName() const { return m_strRelationName; }
    void SetRelation(const CString& name, const CString& relation);
    // Keeps the address as the association string and opens it: an empty one is the current
    // address (home without one), the current address is not loaded again, "%s" becomes the
    // stock's code and a configured partner login page gets the user name.
    BOOL NavigateUrl(LPCSTR lpszUrl, DWORD dwFlags = 0, LPCSTR lpszTarget = nullptr, LPCSTR lpszHeaders = nullptr,
                     void* pPost = nullptr, DWORD dwPostSize = 0);
    // A stored page address: taken as address and association and opened when not empty.
    BOOL SetPageInfo(const CString& text);
    BOOL SetPageInfo(const HtmlPageInfo& info);
    void FillPageInfo(HtmlPageInfo& info);
    // Opens the address in the browser tab, made first (captioned "请稍候……") when missing.
    BOOL OpenInCurrentTab(const CString& address);
    CZqIEView* GetCurrentTab() const { return m_pTab; }
    // The tab, made when missing (message 1044 answers it).
    CZqIEView* EnsureTab();
    const CString& GetTabCaption() const { return m_strTabCaption; }
    void SetTabCaption(CZqIEView* pView, const CString& caption);
    // The address with "%s"/"%S" replaced as text by the stock code (never used as a format).
    CString ExpandTemplate(const CString& url) const;
    const CString& GetAddress() const { return m_strAddress; }
    CString GetCurrentUrl() const;
    // A tab has navigated: the address box shows the address (not the local default page).
    void UpdateAddressBox(const CString& address);
    // Learns the association from an address holding the stored stock's code; 1 when learned.
    int LearnRelationString(const CString& address);
    // A tab's link the page takes: the close request, or a download into OutTxt\ shown as a
    // page. 1 when taken.
    LRESULT OnClickUrl(const CString& address);
    // The file a "ZQINFOZQURL" link downloads into, empty for a name that is no plain name.
    static CString DownloadFileOf(const CString& name);
    void CloseCurrentTab();
    // The association dialog on this page's pair; on OK the pair and the tab label change.
    void EditRelation();
    void RelayoutPage() { RecalcLayout(); }

    // The browser menu for that state (the caller destroys it).
    static HMENU BuildBrowserMenu(int zoom, BOOL canBack, BOOL canForward, BOOL activeNewWnd, BOOL withClose);
    void ShowBrowserMenu(CPoint ptScreen);
    void RunBrowserMenuItem(UINT id);
    BOOL GetActiveNewWnd() const;

    // The favourites pop-up: every visible *.url file of the folder an item (its name less
    // ".url", sorted), ids first + 1, + 2, ... with its address at the same place of the list;
    // before them each sub-folder that yields an item as a sorted pop-up. The items made.
    static int BuildFavoritesMenu(const CString& folder, int first, HMENU menu, std::vector<CString>& addresses);
    // 33161: the favourites menu at the cursor; a chosen item opens in the current tab.
    void ShowFavoritesMenu();
    // 33162: the shell's add-favourite for the current page and its title.
    void AddCurrentToFavorites();
    // The shell browser library's organise-favourites dialog; nothing when it is missing.
    static void OrganizeFavorites(CWnd* pWnd);
    // The address box's text in the current tab (33165, Enter).
    void GoToAddressBoxText();

    void Serialize(CArchive& ar) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC*) override {}
    // The partner login page address (a setting, empty by default) and the quote user name.
    virtual CString GetPartnerLoginPage() const;
    virtual CString GetQuoteUserName() const;

private:
    void RecalcLayout();
    CString StockCode() const;

    CString m_strName;
    CString m_strRelationName;
    CString m_strRelationString;
    CString m_strHelpKey;
    CString m_strAddress;
    CString m_strTabCaption;
    int m_nShowAddressBar = 1;
    std::unique_ptr<CHtmlAddressBar> m_pAddressBar;
    CZqIEView* m_pTab = nullptr;  // a child view: deletes itself with its window
};

// The browser page's start-up services: the tab tips show a browser tab's page title, the
// favourites dialog's 整理收藏 opens the shell's organiser.
void InstallBrowserPageServices();
