// CZqTabManagerView: a page view that holds page views of its own and shows one at a time,
// switched by its tab strip at the bottom or top edge. The current tab view fills the drawing
// rectangle; the others are hidden and disabled. The analysis units derive from it.
#pragma once
#include <map>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CZqChildFrame;
class StockEntry;
struct CRuntimeClass;

// Tab-strip bits of the pane-host flag word.
constexpr DWORD kTabFlagAtTop = 8;
constexpr DWORD kTabFlagShown = 16;
// UpdateTabStrip's requests.
constexpr int kTabToggleEdge = 8;
constexpr int kTabShowOrHide = 16;
// Sent to itself when the last tab closed.
constexpr UINT kLastTabClosedMessage = WM_USER + 20;
// Keys of the strip's button tabs: "关" closes the current tab, "^" lists every tab.
constexpr int32_t kTabKeyClose = 0x2000;
constexpr int32_t kTabKeyList = 0x1000;
// The tab menu's own command.
constexpr UINT kTabAtTopCommand = 40520;

// A browser tab's full title when the window is a browser view (the browser view puts its
// source in place); the default knows browser views by their class name only.
using BrowserTitleSource = bool (*)(CWnd* pView, CString* pTitle);
void SetBrowserTitleSource(BrowserTitleSource source);
// Where a hovered tab's full title is shown (the main window's message tip by default).
using TabTipSink = void (*)(LPCSTR lpszCaption, LPCSTR lpszText);
void SetTabTipSink(TabTipSink sink);
// Whether the active page frame keeps its tabs (no double-click closing).
BOOL FrameKeepsItsTabs(const CZqChildFrame* pFrame);

class CZqTabManagerView : public CViewCutPage, public TabViewDataHook {
    DECLARE_DYNCREATE(CZqTabManagerView)
public:
    CZqTabManagerView();
    ~CZqTabManagerView() override;

    // --- the tabs
    // A hidden, disabled child view of the class, appended to the list; null when the class
    // makes no window.
    CWnd* CreateTabView(CRuntimeClass* pClass);
    CViewCutPage* AddTabView(CRuntimeClass* pClass, LPCSTR lpszText, BOOL bActivate, int nImage);
    // Adopts another window's view as a new, selected tab; 0 without a view.
    int AttachView(CWnd* pView, LPCSTR lpszText);
    virtual int AddTab(LPCSTR lpszText, CWnd* pView, int nImage, BOOL bActivate, UINT nMask, CVelCoolTab* pStrip);
    int SelectTab(int nIndex);
    void ActivateTabWindow(CWnd* pWnd);
    int RemoveTab(int nIndex);
    virtual int CloseCurrentTab();
    virtual int UpdateTabStrip(int nFlags);
    virtual int OnTabSelected(TabItem* pItem, int nIndex, int nCode);
    int SelectTabOfView(CWnd* pView);
    int MoveTabsTo(CZqTabManagerView* pTarget);
    void SetCurrentStockKey(const StockEntry* pStock);
    int SetTabTextForWindow(LPCSTR lpszText, CWnd* pWnd);
    // The strip, made on first use (a derived view makes its own kind).
    virtual CVelCoolTab* EnsureTabStrip();

    CWnd* GetActiveTabView() const { return m_pCurrentTabView; }
    virtual CViewCutPage* GetActiveTabPage();
    int GetTabCount() const { return static_cast<int>(m_tabViews.size()); }
    CWnd* GetTabView(int i) const { return m_tabViews.at(static_cast<size_t>(i)); }
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    CWnd* GetLastCreatedView() const { return m_pLastCreated; }
    int GetActiveNewWnd() const { return m_nActiveNewWnd; }
    // The insert command a tab view was made by (-1 for none); it goes into the page file.
    int GetInsertCommand(const CWnd* pView) const;
    void SetInsertCommand(CWnd* pView, int nCommand);

    // Every tab page gets the stock (index stocks only the current one); the current page's
    // answer.
    virtual int ChangeStock(const StockEntry* pStock, int nFlags, int a, CWnd* pWnd);
    int KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int QueryCommand(int a, int b) override;

    // --- strip notifications ("BCGM_ONCHANGE_ACTIVE_TAB", "BCGM_ONRBUP_ACTIVE_TAB")
    virtual LRESULT OnTabNotify(WPARAM wParam, const TabNotify* pRecord);
    virtual LRESULT OnTabRightClick(WPARAM wParam, const TabNotify* pRecord);

    // --- page file: the page-view record, the flag word, the strip byte and record
    void SerializeTabs(CArchive& ar);
    // A page view's own record: its pane-host record, its insert command, from page-file
    // version 4 a byte telling whether a table-window record follows (never, here).
    void SerializePageRecord(CArchive& ar, CViewCutPage* pPage, int* pInsertCommand);

    // The strip's page data: every tab's view goes with its tab.
    BOOL HasViewData(TabItem* pItem) override;
    void WriteViewData(CArchive& ar, TabItem* pItem) override;
    void ReadViewData(CArchive& ar) override;

    void OnDraw(CDC* pDC) override {}
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Moves the current tab view onto the drawing rectangle (empty: the current one).
    virtual void LayoutContent(const CRect& rect);

    afx_msg LRESULT OnTabNotifyEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabRightClickEntry(WPARAM wParam, LPARAM lParam);

protected:
    // A view class of a page file: a page-view class that can be made, else the archive's
    // exception (the records that follow have no reader).
    static CRuntimeClass* PageClassOfFile(const CString& className);
    // The tab text of an insert command: the one-character right-page name, else the entry's text.
    static CString InsertTabText(int nCommand);
    // Shows the tab menu (10114) at the cursor; 1 when shown.
    virtual int TrackTabMenu();
    CZqChildFrame* GetPageChildFrame() const;
    void ResetFrameActiveView();
    int IndexOfView(const CWnd* pView) const;
    void SendSizeToSelf();

    CWnd* m_pLastCreated = nullptr;
    CWnd* m_pCurrentTabView = nullptr;
    std::vector<CWnd*> m_tabViews;
    int m_nCurrentIndex = -1;
    int m_nActiveNewWnd = 1;
    std::map<const CWnd*, int> m_insertCommands;

    DECLARE_MESSAGE_MAP()
};
