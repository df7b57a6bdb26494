// CViewCutPage: the page view. Every chart and every table is shown in one: a page is in
// table mode (it owns a live table window), in chart mode (its pane host has a current pane)
// or empty. It routes mouse, wheel and keys to whichever is active, hands every answer to its
// chart objects and to the other pages of its frame, runs the automatic paging timer and
// keeps its record in the page file.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "tickdesk/tools/PageStockDrop.h"
#include "tickdesk/pageviews/ZqBaseView.h"

class CFrameWnd;
class CPrintInfo;
class CStringArray;
class CTableBaseWnd;
class PageTitleStrip;
struct SavedViewState;
class StockEntry;
struct CommNotify;
struct TabNotify;
class CVelCoolTab;
class CVelMenu;
class CPtrArray;
class ContextMenuItems;
struct MenuListRecord;

// Timer of the automatic paging.
constexpr UINT_PTR kAutoSwitchTimer = 30013;
// The delay of a paged security's data request.
constexpr UINT kPagingRequestDelay = 150;
// Option "自动换页时间" (seconds, a decimal text).
constexpr int32_t kAutoSwitchOptionKey = 26165;
// A wheel message the page re-posted itself carries this in the high bits of its flags.
constexpr UINT kWheelRepostMarker = 0xF000;
// Page messages (WM_USER based).
constexpr UINT kPageAlarmKindMessage = WM_USER + 100;
constexpr UINT kPageStockDropMessage = WM_USER + 101;
constexpr UINT kPagePaneMessage = WM_USER + 102;
constexpr UINT kPageCollapseMessage = WM_USER + 103;
constexpr UINT kPageRequestDataMessage = WM_USER + 104;
constexpr UINT kPageIsActiveFrameMessage = WM_USER + 105;
// The drop record of WM_USER+101: {1, table, stock}.

// The repaired automatic paging period of an option text (seconds): in milliseconds, with
// the text to store back when it had to be repaired (empty when it stays).
struct AutoSwitchPeriod {
    UINT milliseconds;
    CString repairedText;
};
AutoSwitchPeriod AutoSwitchPeriodOf(LPCSTR text);

// The page last clicked (or dropped onto); null when none or when it went away.
class CViewCutPage;
CViewCutPage* GetLastClickedPage();
void SetLastClickedPage(CViewCutPage* pPage);

// After a page asked for its data, the right-hand columns beside it (the bars of the shell)
// ask with the same request sequence; nothing until the shell sets it.
using PageRequestFollower = void (*)(CViewCutPage* pPage);
void SetPageRequestFollower(PageRequestFollower follower);

// Where a page's title goes (the main frame's caption); nothing until the shell sets it.
using PageTitleSink = void (*)(CViewCutPage* pPage, const CString& title);
void SetPageTitleSink(PageTitleSink sink);

// The pane kind of an open type (1 quote table, 2 ranking table, 3 minute trend, 4 K-line,
// 5 index K-line, 6 and 9 index trends, 7 index ADM trend, 15 star field, 17 Gann; 0 else).
int PaneKindOfOpenType(int openType);
// Pane kinds shown as charts: 3 to 7, 9, 15 and 17.
bool IsChartPaneKind(int kind);
// The return command of an open type: 30863, 30864, 30862 or -1.
int ReturnCommandOf(int openType);
// The settings command of an alarm kind, -1 for an unknown kind.
int AlarmKindCommand(WPARAM kind);

class CViewCutPage : public CZqBaseView {
    DECLARE_DYNCREATE(CViewCutPage)
public:
    CViewCutPage();
    ~CViewCutPage() override;

    // The page file's record: the base view's, the split mode (16 bits), then for a leaf the
    // content's class name, from version 6 a byte and the content's request, the table view
    // and the unit index; for a split page the four cell sizes, the unit index and each unit
    // after its marker byte (1, 2; 0 for none).
    void Serialize(CArchive& ar) override;

    int GetUnitNumber() const { return m_nUnitNumber; }
    void SetUnitNumber(int n) { m_nUnitNumber = n; }
    BOOL IsUnitNumber() const { return m_nUnitNumber >= 0; }
    // The content category of the page's pane host (categories 4 and 5 are saved pages).
    virtual BOOL HasContentCategory(int category) const;
    // Links the view again with the pages its frame lists (after the view was read).
    virtual void RelinkFramePages();

    // The stock the page last showed (its ShowStock records it); null before any.
    const StockKey* GetLastShownStock() const { return m_bHasShownStock ? &m_lastShownStock : nullptr; }
    void SetLastShownStock(const StockKey& key);
    // The stocks handed with it (a report's list), for stepping through them.
    void SetStepStocks(std::vector<StockKey> stocks) { m_stepStocks = std::move(stocks); }
    const std::vector<StockKey>& GetStepStocks() const { return m_stepStocks; }
    // The text of the page's title: its window text unless a page names itself otherwise.
    virtual CString GetPageTitle() const;
    // The page asks for its data again and repaints.
    void Refresh() override;

    // --- message handlers and the page's virtual operations, in slot order
    afx_msg virtual int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg virtual void OnDestroy();
    afx_msg virtual void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg virtual void OnSize(UINT nType, int cx, int cy);
    afx_msg virtual void OnTimer(UINT_PTR nId);
    afx_msg virtual void OnRButtonDown(UINT nFlags, CPoint point);
    // A system key (F10, Alt combinations) as a page key with lParam 0xFFFF0000; its result.
    virtual int OnSysKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A chart menu's pick, which comes to the page as the menu's owner: what the page and its
    // document leave goes on to the page's frame, as the same item of the frame's menu would.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual int OnMouseActivate(CWnd* pTopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnMouseActivateEntry(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileDragData(WPARAM code, LPARAM data);
    // "Compile Update Data": a formula's definition or parameters changed; the current pane
    // re-feeds its figures, which recalculate their formulas.
    virtual LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    virtual void OnUpdateDetailCommand(void* pCmdUI) {}
    virtual void OnDetailCommand(UINT nId) {}
    virtual void OnUpdateBottomPaneCommand(void* pCmdUI) {}
    virtual void OnBottomPaneCommand(UINT nId) {}
    // The linked units follow a stock (codes 13, 34, 41); the number of linked indices.
    virtual int SyncLinkedPages(int nCode, const StockEntry* pStock = nullptr, BOOL bSend = TRUE);
    virtual int BroadcastToLinkedPages(UINT nCommand, WPARAM wParam, LPARAM lParam);
    virtual int OnLinkedCommand(UINT nCommand, LPARAM lParam);
    // The unit index kept by the page's owning split view (0xFFFF outside one).
    virtual BOOL IsUnitIndex(int nIndex) const;
    virtual int GetUnitIndex() const;
    virtual void SetUnitIndex(int nIndex);
    // A unit's content page; null for a page that is no unit.
    virtual CViewCutPage* GetContentPage() { return nullptr; }
    // The frame's focus view changed (code 2: to every listed page, 1: to the view's own page).
    virtual void OnFocusChanged(int nCode) {}
    // Lays out the page's own splitter, when it holds one.
    virtual void RelayoutInnerSplitter();
    // The page follows its master: the master's pane takes the kind and the stock (unless
    // noShow), the side bar and the frame are told; window becomes the frame's focus view.
    // 1 when the master's pane changed.
    virtual int FollowMasterPage(int nKind, const StockEntry* pStock, BOOL bNoShow, CWnd* pWindow);
    virtual int ShowStockInChildPages(const StockEntry* pStock, int nFlags);
    virtual int SplitWithSideColumn(int nMode);
    // Opens the stored request again through the pane host, relays out and repaints.
    virtual int ReopenChart();
    // Split the owning split view into two columns (rows); which: the half to activate.
    virtual int SplitUnitColumns(int nWhich);
    virtual int SplitUnitRows(int nWhich);
    virtual int RemoveUnit();
    virtual void EmptySlot29() {}
    virtual int PageFamilySlot(int nCode) { return 0; }
    // The parent frame when it is a page frame, or null.
    virtual CFrameWnd* GetChildFrame() const;
    void* GetPageFrame() const override;
    // One server answer: the table window's, else every chart object's of the answer list.
    virtual int ProcessAnswer(int nReserved, CommNotify* pNotify);
    virtual BOOL IsChartKind() const;
    virtual BOOL IsChartKindAlt() const { return IsChartKind(); }
    virtual BOOL IsIndependentPage();
    virtual BOOL HasNoContent();
    virtual BOOL AreAllPagesIndependent();
    // The splitter exists as a window; one whose window is gone is deleted and forgotten.
    virtual BOOL HasLiveSplitter();
    virtual BOOL IsCellAtMinimum();
    // Shows a stock on the page (flags: low 16 bits request data, high 16 bits mode; mode 1
    // keeps the open type when the stock does not fit it); 1 when shown.
    virtual int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList);
    // The table window's context menu at the screen point (selector 31906: the general menu).
    virtual int ShowTableContextMenu(CPoint point) { return ShowTableContextMenu(0, point, 0); }
    virtual int ShowTableContextMenu(int nSelector, CPoint point, int nExtra);
    // The chart area's context menu at the screen point (nTrade: the trade items may show).
    virtual int ShowChartContextMenu(CPoint point, int nTrade);
    virtual int RedrawPage(int x, int y);
    virtual void OnUpdatePageCommand(void* pCmdUI) {}
    virtual void OnUpdatePageCommand2(void* pCmdUI) {}
    // Removes the page whose self field is pPage from the array; the page, or null.
    virtual CViewCutPage* RemovePageFromList(std::vector<CViewCutPage*>& pages, CViewCutPage* pPage);
    // A unit's record: its request, class name, table view and unit index.
    virtual void SerializeUnit(CArchive& ar);
    // Reads a class name and yields the unit it names: this page for its own class, a unit the
    // page makes (none for a plain page), or null for an empty or unknown name.
    virtual CViewCutPage* CreateUnitFromArchive(CArchive& ar, BOOL bNoOpen, CString* pClassName);
    // The unit-creation operation of unit views; a plain page makes none.
    virtual CViewCutPage* CreateUnitOfClass(CRuntimeClass* pClass, LPCSTR lpszName, BOOL bOpen) { return nullptr; }
    virtual int Slot50() { return 0; }
    virtual void Slot51() {}
    virtual void UpdateFrameTitle();
    virtual void Slot53(int, int, int, int) {}
    virtual int Slot54() { return -1; }
    // The table window's grid while the page is its frame's active page.
    virtual CWnd* GetTableGrid();
    virtual int Slot56() { return 0; }
    virtual void Slot57() {}
    virtual int Slot58() { return 0; }
    virtual int Slot59() { return 0; }
    virtual int Slot60() { return 0; }
    // The indicator strip's click and right-button release (index: the tab's, or the
    // button's record for code -3; the notice: the code and the strip that sent it).
    virtual int OnTabItemClick(WPARAM nIndex, const TabNotify* pNotify);
    virtual int OnTabItemRightClick(WPARAM nIndex, const TabNotify* pNotify);
    // Appends an item to the strip (null: the page's own); 0 without one.
    virtual int AddTabItem(LPCSTR lpszText, void* pData, int nKind, BOOL bSelectLast, uint32_t nStyle,
                           CVelCoolTab* pStrip);
    virtual int Slot64() { return 0; }
    virtual int Slot65() { return 0; }
    virtual int Slot66() { return 0; }
    virtual void Slot67() {}
    virtual int GetContextMenuItems(void* pItems) { return 0; }
    virtual void Slot69() {}
    // Four values to the current pane (else the table grid); 0 when the last is 0 or nobody
    // takes them.
    virtual LRESULT ForwardToPane(WPARAM a, LPARAM b, WPARAM c, LPARAM d);
    virtual void Slot71() {}
    virtual int GetReturnCommand();
    virtual int Slot73() { return 0; }
    virtual int Slot74() { return 0; }

    // --- base-view overrides
    void OnInitialUpdate() override;
    // A chart opened: the frame's side bar follows the page's kind and stock.
    void AfterOpenChart(int nOpened) override;
    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // The release of the right button: help, the pane, then the table or chart menu.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnContextMenuHook(CWnd* pWnd, CPoint point) override;
    // The page-key slot of the base view: the table grid, the page frame, the hot-key table,
    // the function keys and the keyboard wizard's Enter, the chart objects; non-zero when taken.
    int OnPageKey(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The keyboard wizard's Enter on this page (a result code of the key operations).
    int ApplyWizardInput();
    // F12: 交易委托 to the page's frame; Insert: the self-selected block membership. 1024.
    int OpenTradeWindow();
    int ToggleSelfBlockMembership();
    // The lead index chart of 28467 (上证领先指标) or 28476 (深证领先指标); 1024.
    virtual int OnIndexChartCommand(int nCommand);
    // Gives the page's content the keyboard focus (a multi-chart page: its unit).
    virtual void FocusContent() {}
    // A unit page: style bit 2 or 0x1000000, or a multi-chart page.
    bool IsUnitPage() const;
    // Keys for the chart objects: the key list first, then the current pane.
    virtual int OnChartKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The wheel of the frames and views; 1 when re-posted to another page.
    virtual int RouteMouseWheel(UINT nFlags, short zDelta, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    CViewCutPage* GetTopPage();

    // --- pane-host overrides
    void InitPaneHost();
    void ReleasePaneHost();
    void SetOpenRequest(const ChartOpenRequest& request) override;
    ChartOpenRequest* GetOpenRequest() override;
    int IsKLineType(const ChartOpenRequest* request) const override { return 1; }
    // 150 ms after the last paging key the current pane asks for its data (the timer's id is
    // the pane's address); a page without a window asks at once.
    void RequestPagedData(CCutBase* pane) override;
    int ChartCommand(int command, LPARAM param) override;  // the chart objects' requests
    // "日线初始指标组合": the K-line figures a pane saved last, read anew for each new pane
    // (null when none are kept).
    void* GetIndicatorSet(LPCSTR name) override;
    virtual int ActivateTableWindow();
    void Relayout(int left, int top, int right, int bottom, int flags) override;
    void RelayoutAll() { Relayout(0, 0, 0, 0, -1); }
    // A table page's layout: its title strip across the top, the page's own layout below it.
    void RelayoutBelowTitleStrip(PageTitleStrip* pStrip, int left, int top, int right, int bottom, int flags);
    // The current pane sends its requests; in table mode the table refreshes; else a
    // request stays pending.
    virtual void RequestData();
    // The current pane's requests, else the table grid's, appended with their owners.
    virtual void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                 std::vector<int>& lengths);
    virtual void CollectChildRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                      std::vector<int>& lengths);
    virtual int GetPaneKind();
    virtual BOOL IsRightPane() const { return FALSE; }
    virtual BOOL IsActiveFramePage() const;
    // Escape: the first step that takes it; 1 when taken.
    virtual int OnKeyEscape();
    virtual void DetachTableWindow();
    virtual BOOL IsTableMode() const;
    virtual void* FindLinkedItem(int nId);
    virtual void ShowPaneWindow(int nShow);
    void InvalidateObject(CZqBase* pObject) override;
    void GetTitleText(CString* out) const override;
    virtual BOOL IsNotViewMode2() const { return GetViewMode() != 2; }
    // Linked pages: adding a child sets its owner; the master page is the owner, else null.
    void AddChildPage(CViewCutPage* pChild);
    virtual CViewCutPage* GetMasterPage() const;
    // The table window becomes the page's own (table mode while it is a live child).
    void AttachTableWindow(CTableBaseWnd* pTable, CObject* pAux = nullptr);
    CTableBaseWnd* GetTableWnd() const;

    // --- further page operations
    int OpenDailyChart(const StockEntry* pStock);
    int ShowFinanceChart();
    afx_msg void OnFinanceChartCommand() { ShowFinanceChart(); }
    int MaximiseUnit(CWnd* pChild, BOOL bMaximise);
    void MaximiseInParents();
    int EnableAutoSwitch(BOOL bOn);
    // Asks the worker to stop and waits for it to leave, pumping sent messages.
    void StopWorker();
    const std::vector<CViewCutPage*>* GetFramePageList() const;
    CWnd* GetMainFrame() const;
    int GetViewMode() const { return m_nViewMode; }
    // A data request waits for a pane or table to take it.
    bool IsRequestPending() const { return m_bRequestPending; }
    // The period the automatic paging timer was last started with (ms).
    UINT GetAutoSwitchPeriod() const { return m_nAutoSwitchPeriod; }
    void SetViewMode(int mode) { m_nViewMode = mode; }

    // --- chart commands' block
    // The table window's selected stock, null without one (a report page: its row).
    virtual const StockEntry* GetSelectedStock() const;

    afx_msg LRESULT OnAlarmKindMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStockDropEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaneMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCollapseMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRequestDataMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIsActiveFrameMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDragDataEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileUpdateDataEntry(WPARAM wParam, LPARAM lParam);
    // WM_USER+101 from this process: with bit 0x8000 the K-line pan mode toggles (codes 5 and
    // 6 to the current pane); otherwise a drop record.
    LRESULT OnStockDropMessage(WPARAM wParam, LPARAM lParam);
    // A drop record {kind, page, stock}: kinds 11-13 name a live page of this frame, the others
    // go to the frame's page under the cursor; kinds 1 and 2 show the stock here, the rest go
    // to the target's current pane. 0 for a record it cannot act on.
    virtual LRESULT OnStockDropMessage(const PageStockDrop* pDrop);
    LRESULT OnStockDropMessageWith(WPARAM wParam, const PageStockDrop* pDrop);
    // The live page of this frame whose window (or a child of it) lies under the screen point.
    CViewCutPage* FramePageUnder(CPoint screen);
    WPARAM m_nDropWParam = 0;

    // --- table windows: four slots, filled by open type, owned by the page
    enum TableSlot : int { kFirstReportSlot = 0, kSecondReportSlot, kDetailSlot, kAnalysisSlot, kTableSlotCount };
    // The slot of a table request (with its window class name and page type), -1 for others.
    static int TableSlotOfRequest(const ChartOpenRequest& request, LPCSTR* pClassName = nullptr,
                                  int* pPageType = nullptr);
    // Shows this page's request in the table window of the slot on the host page: 1 when shown,
    // the other page's result when handed on, 0 on failure.
    int ShowTableWindow(int nSlot, CRuntimeClass* pClass, int nPageType, int nExtra);
    int ShowTableWindow(int nSlot, CRuntimeClass* pClass, int nPageType, const ChartOpenRequest& request);
    // The same on a given host page, without the host rule.
    int ShowTableWindowOn(CViewCutPage* pHost, int nSlot, CRuntimeClass* pClass, const ChartOpenRequest& request);
    void DestroyTableWindows();
    CTableBaseWnd* GetTableSlot(int nSlot) const;
    // The record the page keeps of its table window's tabs (always present).
    virtual SavedViewState* GetSavedState();
    // The pane host's table requests go to the table windows.
    void* OpenPageWindow(int openType, const ChartOpenRequest& request) override;
    CTableBaseWnd* m_tableSlots[kTableSlotCount] = {};
    // The pane host's style bits that table windows read: 0x2 the page hosts its own table
    // windows, 0x1000000 its tables show no scroll bars.
    uint32_t m_nTableStyle = 0;
    std::unique_ptr<SavedViewState> m_pSavedState;

    CString m_strContentClass;

    // The page's fields, in their order.
    int32_t splitSizes[4] = {};
    CWnd* splitter = nullptr;  // owned
    CViewCutPage* self = nullptr;
    CViewCutPage* firstUnit = nullptr;
    CViewCutPage* secondUnit = nullptr;
    CViewCutPage* ownerPage = nullptr;
    CTableBaseWnd* tableWnd = nullptr;
    std::vector<CViewCutPage*> childPages;
    volatile LONG workerState = 0;  // 3, 4, -2 running; 2 stop requested; 0 idle
    HANDLE workerThread = NULL;
    CWnd* pageBox = nullptr;  // owned
    CObject* tableAux = nullptr;  // owned
    BYTE autoSwitch = 0;
    int32_t pageId = -1;

    // --- split pages and linked units
    // Cuts an empty page into two units (mode 1 two rows, 2 two columns); 0 when the page has
    // content or a splitter, or for another mode.
    int SplitUnit(int nMode);
    // The unit's own command 30197: every splitter above the page's split view zooms the cell
    // holding it.
    afx_msg void ToggleUnitZoomWalk();
    // newPage takes this page's place (a splitter cell or the frame's main page); this page
    // is destroyed. 1 when replaced.
    int ReplaceInParent(CViewCutPage* pNewPage);
    // The frame's page list again from the page's tree: units in pre-order, indices from 2.
    void RebuildFramePageList();
    int CollectLinkedIndices(std::vector<int>& indices);
    CViewCutPage* FindPageByUnitIndex(int nIndex);
    CViewCutPage* FindPageByUnitIndex(LPCSTR lpszIndex);
    // The first split view from the window up (the window itself first); null for none.
    static CViewCutPage* GetOwnerSplitView(CWnd* pWnd);
    int GetSplitMode() const { return m_nSplitMode; }
    // The live units of a split page, by the splitter's cells (never by stale fields).
    CViewCutPage* GetLiveUnit(int nWhich);
    virtual void BroadcastStockToUnits(int nKind, int* pCounter);
    void OnStockChanged(const StockEntry* pStock);
    CZqView* GetMasterHost();
    CZqView* GetHostForSide();
    // The frame hears of the page's kind (0: the page's pane kind); with onlyWhenEnabled only
    // while the display flag 0x20000000 is set.
    void NotifyFrameOfKind(BOOL bOnlyWhenEnabled, int nReserved, int nKind);
    // The owning split view's pane host receives (a, b) as a command; 0 outside a split view.
    LRESULT ForwardToSplitView(WPARAM a, LPARAM b);
    // The market group the page last followed (-1 before any).
    int GetFollowedMarketGroup() const { return m_nFollowedGroup; }

    // --- the indicator tab strip (null strip: the page's own)
    // Creates the page's strip on first use, shows (flags 0x10) or hides it with its companion.
    virtual CVelCoolTab* ShowTabStrip(int nFlags, CVelCoolTab* pStrip);
    void FillDayTab(CVelCoolTab* pStrip, BOOL bClear);
    void FillMinuteTab(CVelCoolTab* pStrip, BOOL bClear);
    int FillTemplateTab(LPCSTR lpszSection, CVelCoolTab* pStrip, BOOL bClear);
    afx_msg LRESULT OnTabChangeEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabRightButtonUpEntry(WPARAM wParam, LPARAM lParam);
    // --- the chart menu as a flat item list
    // The item-list chart menu of the pane kind loaded (its first sub-menu, the indicator and
    // block sub-menus filled; the block sub-menus made go to pSubMenus); null without one.
    HMENU LoadChartMenu(CVelMenu& menu, CPtrArray* pSubMenus);
    // The records of the chart menu at a client point; null (count 0) when the current pane
    // takes the click or shows a menu of its own, or no menu loads. The page keeps the array
    // until the next call.
    const MenuListRecord* GetContextMenuItems(CPoint point, int* pCount);
    std::shared_ptr<ContextMenuItems> m_pMenuItems;
    // --- report commands, the page archive, printing, export, pan mode and the page box
    // One command of 26202-27868 (block, market-category and market reports) on the page.
    void OpenReportCommand(UINT nCommand);
    // 27321-27331: the table window's grid source again as open type 272 with sub-kind + 0x100.
    void ReopenGridSource(int nSubKind);
    // The request in a page of another kind (page type 0: 26201, 26023): 1 when a page took it.
    virtual int OpenInReportPage(const ChartOpenRequest& request, int nPageType, BOOL bRedraw);
    virtual int OpenInDetailPage(const ChartOpenRequest& request, int nPageType, BOOL bRedraw);
    // The pane host that took the request (the information page's, or this page's); null for none.
    virtual CZqView* OpenInInfoPage(const ChartOpenRequest& request);
    // The composite ranking grids for the request: on this page when it is a ranking page, else
    // on the multi-chart page frame's page; 1 when a page took it.
    virtual int OpenInRankingPage(const ChartOpenRequest& request);
    // Finds or opens the multi-stock page frame (30066); 0.
    virtual int EnsureMultiStockFrame();
    // A page of the class named, or of a class derived from it (classes above this folder are
    // known by name only).
    static bool IsPageOfClass(const CObject* pPage, LPCSTR lpszClassName);
    // The page id and, from page-file version 4, the table window's grid record (read into a
    // window of its own when the page has none, so the archive stays aligned).
    virtual void SerializeTableView(CArchive& ar);
    // Printing: in table mode the table grid prints, otherwise the base view.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // " name-code kind " of the current stock; the base view's title without one.
    virtual void GetDisplayTitle(CString& out);
    // The export command: the export dialog's path and kind, the prompt, then the table, the
    // base view (kind 2) or the current pane writes the file. 1 when a file was written.
    virtual int OnExportData();
    // The page's floating box: made on the first show; the box update of the pane host.
    int ShowPageBox(CWnd* pOwner, BOOL bShow);
    void UpdatePageBox(const CStringArray* pList, int a, int nKind, const StockEntry* pSource, CWnd* pOwner);
    // Rebuilds a split page's splitter and units while a page file is read.
    void RestoreSplit(CArchive& ar, int nSplitMode);
    // A stored split size: the ratio of its bit pattern (0.5 when no number within 0..1), and a
    // packed cell size as current (low 16 bits) and minimum (high 16 bits).
    static float RatioOfBits(int32_t bits);
    static void UnpackCell(int32_t packed, int& current, int& minimum);

    // --- the page view family's operations for every page
    // The active document of the page's frame; null without a frame.
    CDocument* GetFrameDocument() const;
    // In table mode the table window's companion (its HTML view), else the frame's; null
    // without a frame.
    CWnd* GetCompanionWindow() const;
    // The two views point at each other; null clears this view's link. Links stay mutual:
    // whoever pointed back at either view is let go, so no view keeps a page gone away.
    void SetLinkedView(CViewCutPage* pOther);
    CViewCutPage* GetLinkedView() const { return linkedView; }
    CViewCutPage* linkedView = nullptr;

    DECLARE_MESSAGE_MAP()

protected:
    // The base view's record and the split mode; for a split page also its sizes and units
    // (true then: nothing more of the page follows).
    bool SerializeSplitRecord(CArchive& ar);
    // The request a leaf page keeps of itself (with the stock it shows).
    void SerializeUnitData(CArchive& ar);
    void StoreSplitSizes();

    // The pane's coordinates of a client point.
    CPoint ToPanePoint(CPoint point);
    // A page of the frame's list is reached only while its window is still that object.
    static bool IsLivePage(const CViewCutPage* pPage, HWND hWnd);
    void ActivateInFrame();

    bool m_bRequestPending = false;
    int m_nFollowedGroup = -1;
    bool m_bFirstClickSeen = false;
    CPoint m_ptLastMove{-1, -1};
    int m_nViewMode = 0;
    UINT m_nAutoSwitchPeriod = 0;
    UINT_PTR m_nPagingTimer = 0;

private:
    void LeavePageLists();

    int m_nUnitNumber;
    StockKey m_lastShownStock;
    bool m_bHasShownStock;
    std::vector<StockKey> m_stepStocks;
    // Split pages: 0 none, 1 two rows, 2 two columns.
    int m_nSplitMode = 0;
    void ClearSplit();
    int SplitOwningView(int nMode, int nWhich);
};
