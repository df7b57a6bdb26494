// CMainFrame: the program's one top-level window, the MDI frame of the page frames. It makes
// its bars (status bar, main tool bar, menu bar, top title bar, HTML bar) in a fixed order,
// draws its own border when maximised, runs the start-up timer, relays the system's registered
// messages to the active page frame, routes commands and keys, keeps the boss key and closes
// the program after saving what it keeps.
#pragma once
#include "platform/bars/DockLayout.h"
#include "platform/bars/MenuBar.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/MapWordToPtr.h"
#include "tickdesk/shell/Maindialogbar.h"

class CCmdUI;
class CDockToolBar;
class CToolBarEx;
class CMainFrmTopTitle;
class CMDIChildWnd;

// The product title; also the frame's resource id.
constexpr UINT kMainFrameResource = 128;
// The main menu's base id; each market group has its variant (24101 for stocks).
constexpr int kMainMenuBase = 24100;
constexpr UINT kMainMenuResource = 24101;
constexpr UINT kMainToolBarId = 59423;
constexpr UINT kMainToolBarResource = 26151;
constexpr UINT kDrawToolBarResource = 10162;
constexpr UINT kMenuBarId = 59398;
constexpr UINT kMainIconResource = 10111;
constexpr int kBossHotKeyId = 99998;
// Outside programs show a stock with this plain message (wParam: the code's digits in hex).
constexpr UINT kShowStockMessage = 1030;
constexpr UINT kCmdContextHelp = 57669;
constexpr UINT kCmdHelpFile = 30658;
constexpr UINT kCmdAppAbout = 57664;  // "帮助 -> 关于(&A)..."
// The kind of DragStockInfo that carries a stock, also the wParam it is sent with.
constexpr int kDragKindStock = 4096;
// Shell flag bits: the frame draws its own maximised border when 8 is set or 2 is clear.
constexpr WORD kShellFlagNativeFrame = 0x2;
constexpr WORD kShellFlagOwnBorder = 0x8;
constexpr WORD kShellFlagsAtCreation = 5;
// Option keys of the display settings read here.
constexpr int kOptionConfirmExit = 26211;
constexpr int kOptionBossKeyPrompt = 26213;
constexpr int kOptionBossKey = 26228;
constexpr int kOptionTipMaxLines = 26175;
constexpr int kOptionTipDelay = 26176;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // Window class "CZqMainFrame", registered once.
    static BOOL RegisterFrameClass();
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;
    // A given menu resource is replaced by the stock-market main menu.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCSTR lpszMenuName = NULL,
                DWORD dwExStyle = 0, CCreateContext* pContext = NULL) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    virtual BOOL CreateMdiClient(LPCREATESTRUCT lpcs, HMENU hWindowMenu);
    virtual void UpdateCaptionText(LPCSTR lpszDocName);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;

    // The frame title from string resource 128, set as the caption (WM_SETTEXT with wParam
    // 12, the only caption change the frame lets through).
    void SetTitleFromResource();
    int InitCaptionAndHotKeys();
    int CreateMainToolBar();
    int CreateMenuBar();
    int CreateTopTitleBar();
    // Stores the flag word and makes the page-tab manager again.
    void SetShellFlags(WORD wFlags);
    WORD GetShellFlags() const { return m_wShellFlags; }
    void RecreateTabManager();
    // The drawing-tools bar: made on first use, floating only; shown when hidden, hidden
    // when shown.
    void ToggleDrawingToolBar();
    // Writes the docking layout to the application's UI-state file (through a temporary
    // file, so a failed write leaves the last one whole); failures are ignored.
    void SaveBarState();
    // Hot key 99998 from option 26228 (Ctrl+F11 without it).
    void RegisterBossKey();
    // The boss key and the data tip's most lines (option 26175) and delay (26176; 0 keeps
    // the delay) from the display options; a running page turn of the active page restarts
    // with option 26165's period.
    void ApplySystemOptions();
    // The active MDI child when it is a live frame, else null (and *pbFlag cleared).
    CMDIChildWnd* GetVisibleActiveChild(BOOL* pbFlag = nullptr);
    // WM_CLOSE to every other frame window but pKeep; 1.
    BOOL CloseOtherWindows(CWnd* pKeep);

    // Registered-message relays (the message goes to the active page frame unchanged).
    virtual LRESULT OnCommDataRelay(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnWindowDataExchange(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDownloadMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetMainWindow(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMenuSelectMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam);
    // Activates the page frame named by the tab data (1), or for code -8 hides it and saves
    // and closes its page when a page may close (1); 0 for a window that is no page frame.
    virtual LRESULT ActivatePageFromTab(HWND hPageFrame, int nIndex, int nCode);
    // The active page frame's operations, nothing without one (or when it is this frame).
    virtual void ForwardToPageRelogin();
    virtual void ForwardToPageReconnect();
    virtual void ForwardToPageQuery(WPARAM a, LPARAM b, LRESULT* pOut, WPARAM c, LPARAM d, WPARAM e, LPARAM f);
    virtual void ForwardToPageSink(WPARAM a, LPARAM b, WPARAM c, LPARAM d);
    LRESULT OnAllMenuMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDownloadDataOtherMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInfoDataRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnDownloadDataMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowStockMessage(WPARAM wParam, LPARAM lParam);

    CMenuBar& GetMenuBar() { return m_wndMenuBar; }
    CDockToolBar* GetDrawingToolBar() const { return m_pDrawToolBar; }
    CMainFrmTopTitle* GetTopTitleBar() const { return m_pTopTitle; }
    CMaindialogbar& GetHtmlBar() { return m_wndHtmlBar; }
    CMapWordToPtr& GetBarMap() { return m_barMap; }
    CDockLayout& GetDockLayout() { return m_dockLayout; }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // 热门板块分析 and 强弱分析报表 of the 分析 menu.
    afx_msg void OnReportAnalysis(UINT nID);
    afx_msg void OnPaint();
    // The skin's menu background over the dock areas of the last layout.
    void PaintDockAreas(HDC hdc);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitMenu(WPARAM wParam, LPARAM lParam);
    // The pop-ups filled when they open.
    afx_msg void OnUpdateTemplates(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOutsidePrograms(CCmdUI* pCmdUI);
    afx_msg void OnUpdateWindowList(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInfoTree(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInfoMain(CCmdUI* pCmdUI);
    afx_msg void OnUpdateServiceNotice(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGenerated(CCmdUI* pCmdUI);
    afx_msg LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextHelp();
    afx_msg void OnHelpFile();
    afx_msg void OnAppAbout();

    DECLARE_MESSAGE_MAP()

protected:
    void RecalcLayout(BOOL bNotify = TRUE) override;

private:
    bool UsesOwnBorder() const;
    void PaintMaximisedBorder();
    LRESULT RelayToActivePage(WPARAM wParam, LPARAM lParam);
    BOOL ConfirmClose();

    CDockLayout m_dockLayout;  // first: the bars below leave it as they go
    CMenuBar m_wndMenuBar;
    CDockToolBar* m_pDrawToolBar;
    CMapWordToPtr m_barMap;
    CMainFrmTopTitle* m_pTopTitle;
    CMaindialogbar m_wndHtmlBar;
    WORD m_wShellFlags;
};

// The main window as a CMainFrame, or null.
CMainFrame* GetMainFrame();
// The kit tool bar of CreateMainToolBar (one per process), or null.
CToolBarEx* GetMainToolBar();
// The status bar window made at creation, or null.
CWnd* GetMainStatusWindow();

// The page-tab manager: made by RecreateTabManager through the factory that the tab manager's
// code installs, when AdvanceFile.cfg [Tab设置] "页面管理是否显示" is set.
using TabManagerFactory = CWnd* (*)(CMainFrame* pFrame);
void SetTabManagerFactory(TabManagerFactory factory);
CWnd* GetTabManager();
// The workspace manager dialog of the tab-group menu (modal); the pages' dialogs put theirs
// in place (none: the entry does nothing).
using WorkspaceManagerDialog = int (*)(CWnd* pParent);
void SetWorkspaceManagerDialog(WorkspaceManagerDialog dialog);

// The main window's shell flag word (and a new page-tab manager); nothing without it.
void SetMainFrameShellFlags(WORD wFlags);
// The main frame's shell flag word AND the mask; 0 without a main window.
WORD TestMainFrameShellFlags(WORD wMask);
// Shows the text as the active page's caption (its page name first); with bKeep 0 an empty
// text is the active page view's title. Nothing without an active page frame.
void UpdateMainFrameTitle(LPCSTR lpszText, BOOL bKeep);
// Puts the main frame's side of the page frames in place, or takes it away.
void ConnectPageFrameShell(bool bConnect);
// Puts the main frame's side of the tab strips' actions in place, or takes it away.
void ConnectTabStripServices(bool bConnect);
// The key goes to the active page view (made the frame's active view first): 1, else 0.
int SendKeyToActiveView(UINT nChar, UINT nRepCnt);
// nCmdShow SW_HIDE on a hidden window or SW_SHOW on a visible one is answered without a
// call; 0 for no window; else the window's ShowWindow.
int ShowWindowIfNeeded(CWnd* pWnd, int nCmdShow);
