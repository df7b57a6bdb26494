// CZqHtmlManView: the browser page: browser tabs (CZqIEView) under an optional address bar,
// switched by the tab manager's strip; a link asking a new window opens a tab of its own.
// Its association string is an address in which "%s" stands for the current stock's code;
// the page follows the stock its open request names ("600000" without one), and learns the
// string back from an address that holds that code.
#pragma once
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/pages/ZqTabManagerView.h"

class CArchive;
class CHtmlAddressBar;
class CZqBaseView;
class CZqChildFrame;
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

// The page's help-tip mode (display option of the shared display data).
constexpr uint32_t kHelpTipModeBit = 0x10000000;
// The tab menu's association item and its kinds.
constexpr UINT kTabMenuRelation = 100;
constexpr int kTabMenuFull = 0;
constexpr int kTabMenuSplit = 1;
constexpr int kTabMenuBackOnly = 2;

class CZqHtmlManView : public CZqTabManagerView {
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
    // The active tab when it is a browser tab.
    CZqIEView* GetCurrentTab() const;
    // The active browser tab, made (and activated) when there is none.
    CZqIEView* EnsureTab();
    // Message 1044: a new browser tab labelled "请稍候……", activated when asked or when the
    // newest tab is always activated; otherwise the tab selected before stays selected.
    CZqIEView* OpenNewTab(BOOL bActivate);
    // The active tab's label.
    CString GetTabCaption() const;
    void SetTabCaption(CZqIEView* pView, const CString& caption);
    void SetHelpKey(const CString& key) { m_strHelpKey = key; }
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
    // Closes the current tab; the last one stays and shows a blank page.
    int CloseCurrentTab() override;
    // The association dialog on this page's pair; on OK the pair and the tab label change.
    void EditRelation();
    void RelayoutPage() { RecalcLayout(); }
    // The tab strip's menu: 10114 with the association item (split frames without their
    // page items), only "返回" in other frames; the chosen id (0 for none).
    HMENU BuildTabMenu(int* pKind);
    // Which menu a frame gets: no frame or an insertable page (26043) the full one, a
    // split-page frame the one without its page items, any other only "返回".
    static int TabMenuKindOf(const CZqChildFrame* pFrame);
    // With a view, the frame's page items of that view come before the association item.
    static HMENU BuildTabMenuOfKind(int kind, BOOL bTabsAtTop, CZqBaseView* pFrameItemsOf = nullptr);
    int RunTabMenuItem(UINT id, int kind);
    // The shell's Internet options panel; where the system has none, the user is told that
    // this browser keeps no Internet options. TRUE when the panel was opened.
    BOOL ShowInternetOptions();

    // The browser menu for that state (the caller destroys it).
    static HMENU BuildBrowserMenu(int zoom, BOOL canBack, BOOL canForward, BOOL activeNewWnd, BOOL withClose);
    void ShowBrowserMenu(CPoint ptScreen);
    void RunBrowserMenuItem(UINT id);

    // The favourites pop-up: every visible *.url file of the folder an item (its name less
    // ".url", sorted), ids first + 1, + 2, ... with its address at the same place of the list;
    // before them each sub-folder that yields an item as a sorted pop-up. The items made.
    static int BuildFavoritesMenu(const CString& folder, int first, HMENU menu, std::vector<CString>& addresses);
    // 33161: the favourites menu at the cursor; a chosen item opens in the current tab.
    void ShowFavoritesMenu();
    // 33162: the shell's add-favourite for the current page and its title.
    virtual void AddCurrentToFavorites();
    // The shell browser library's organise-favourites dialog; nothing when it is missing.
    static void OrganizeFavorites(CWnd* pWnd);
    // The address box's text in the current tab (33165, Enter).
    void GoToAddressBoxText();

    // The page's back action (Esc, "返回"): its own history, else the page behind it.
    int RunPageBack();

    void Serialize(CArchive& ar) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC* pDC) override;
    void OnTimer(UINT_PTR nId) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void LayoutContent(const CRect& rect) override;
    int TrackTabMenu() override;
    LRESULT OnTabRightClick(WPARAM wParam, const TabNotify* pRecord) override;
    // The help tip of the page's key (Setting\HelpID.cfg) in help-tip mode; 1 when shown.
    int ShowHelpTip(CPoint point);
    // What the user is told (tests record it).
    virtual void Say(LPCSTR lpszText);
    // The shell's ControlPanelItem for the applet; FALSE when the shell cannot do it.
    virtual BOOL OpenControlPanelApplet(LPCWSTR lpszApplet);
    // The partner login page address (a setting, empty by default) and the quote user name.
    virtual CString GetPartnerLoginPage() const;
    virtual CString GetQuoteUserName() const;

private:
    void RecalcLayout();
    CString StockCode() const;
    // A click released over the address bar's favourites spot.
    bool IsOverFavoritesSpot(const MSG& msg) const;

    CString m_strName;
    CString m_strRelationName;
    CString m_strRelationString;
    CString m_strHelpKey;
    CString m_strAddress;
    int m_nShowAddressBar = 1;
    std::unique_ptr<CHtmlAddressBar> m_pAddressBar;
};

// The browser page's start-up services: the tab tips show a browser tab's page title, the
// favourites dialog's 整理收藏 opens the shell's organiser.
void InstallBrowserPageServices();
