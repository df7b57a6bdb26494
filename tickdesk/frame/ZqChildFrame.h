// CZqChildFrame: the page frame, an MDI child holding one page's views. It keeps the page's
// type, name and definition and its part of the page file; the first frame of the process
// runs the one-time start-up (local data store, connection channels, start-up loads); every
// frame is the end of the answer road: the "VEL Comm Data" notices the main window relays
// come through the frame's data sink, and each complete answer is inflated, split, handled
// or distributed to the frame's views, its docked bar and the registered notify windows.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include "shared/market/MarketType.h"
#include "shared/market/StockKey.h"
#include <utility>
#include <vector>
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/MapWordToPtr.h"
#include "shared/market/CommDataSink.h"
#include "shared/market/CommNotify.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/pageviews/PageDefinition.h"
#include "tickdesk/pageviews/PageFrameHost.h"

class CArchive;
class CMenu;
class CDC;
class SideColumnSplitter;
class StockEntry;
class OrnDlgSrvCondition;
struct ChartOpenRequest;
struct DragStockInfo;
struct StockPickRequest;
class CPtrArray;
class CViewCutPage;
class CZqBaseView;
class CZqSplitViewBase;
class CommConnection;
class MainDataObject;
struct MarketInitJob;
struct DataJobRequest;

// The state word's bit of a page switch in progress.
constexpr DWORD kPageStateSwitching = 0x1;
// Bar-map id of the frame's docked dialog bar, which receives every answer.
constexpr WORD kDockedDialogBarId = 4097;
// Command the frame runs after a failed login (connect again).
constexpr UINT kReconnectCommand = 30256;
// The home page ("主页"), run when a login has brought its initialisation.
constexpr UINT kHomePageCommand = 29004;
// "重新初始化数据(&R)" of the active page frame, the home page's first step.
constexpr UINT kReinitialiseDataCommand = 30104;
// The main window's command the home page sends when the web home page is enabled.
constexpr UINT kHomePageMainCommand = 26203;

class CZqChildFrame : public CMDIChildWnd, public PageFrameHost {
    DECLARE_DYNCREATE(CZqChildFrame)
public:
    CZqChildFrame();
    ~CZqChildFrame() override;

    // Copies the definition and takes the page name from it; with bRegister the name first
    // enters the page-name map (where it stays with a frame that holds it already).
    virtual void SetPageDefinition(const PageDefinition& definition, BOOL bRegister = FALSE);
    const PageDefinition& GetPageDefinition() const { return m_pageDefinition; }
    // The definition of the frame's page kind: the kind's page name, the kind as page id,
    // the rest read by that name from the page settings. 1.
    int LoadPageDefinitionForKind(PageDefinition& definition) const;
    // The requester value of the frame's own requests (its id among the live requesters).
    uint32_t GetRequesterId() const { return m_requesterId; }

    // The split frames keep several views, each of which receives every answer.
    BOOL IsSplitFrame() const override;
    // What the pages ask of their frame.
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &m_pageList; }
    CViewCutPage* GetActiveFramePage() override { return GetActiveCutPage(); }
    CViewCutPage* GetMainFramePage() const override { return m_pMainCutPage; }
    void ActivateFramePage(CViewCutPage* pPage) override;
    void RegisterMainPage(CViewCutPage* pPage) override { SetMainCutPage(pPage, FALSE); }
    void ForgetFramePage(CViewCutPage* pPage) override;
    int RefreshFrameRequests() override { return RefreshPageData(); }
    // Made on the first request, kept for the frame's life.
    MainDataObject* GetFrameDataObject() override;
    void RunSettingsCommand(int nCommand) override;
    int OpenRequestInPageType(int nPageType, const ChartOpenRequest& request, BOOL bRequestData) override;
    // Split pages rebuild the page list from their tree and replace the main page.
    std::vector<CViewCutPage*>* GetRebuildablePageList() override { return &m_pageList; }
    void ResetFrameActiveView() override { SetActiveViewQuiet(nullptr); }
    void ReplaceMainFramePage(CViewCutPage* pPage) override;
    // The market variant of a page's context menu.
    int MapMarketMenuId(int nBaseId, int nClass) override;
    // A page's command 29036 (设置常用指标) opens the settings sheet here.
    void ShowSettingsSheetAt(int nStartPage) override { ShowSystemSettingsSheet(nStartPage); }
    // A page's common-indicator command: this frame's stock shown in the default chart frame.
    CViewCutPage* HandStockToDefaultChartPage() override;
    // --- the page view family: the docked bar or window registered under the id.
    CWnd* GetFrameBar(UINT nId) override;
    // Code 2: the docked side bar (4096) follows the page's kind and stock.
    void TellSideBar(int nCode, int nKind, const StockEntry* pStock) override;
    // --- the multi-chart view's first cell becomes the focus view.
    CWnd* GetFrameFocusView() override;
    void SetFrameFocusView(CView* pView) override;
    // Frames whose page is never written when it closes.
    virtual BOOL IsNeverSavedOnClose() const;

    // The frame's part of the page file, after the views (nothing of its own so far).
    void Serialize(CArchive& ar) override;
    // The two page-state members cleared before a page file is read.
    void ResetPageState();
    // The active page view asks for its data again and repaints; nothing while a page file
    // is read (PageOpenMode 0) or without a page view. 1 when a page was refreshed.
    // The page asks for its data again: nothing while a page file is opened; the multi-page
    // kind refreshes its active page or collects and sends its pages' requests; the others
    // let the active page's pane host refresh. 1 when something was asked.
    virtual int RefreshPageData();
    virtual void RefreshActiveView();
    // Clears the global current page frame when it is this one.
    void ForgetCurrentFrame();
    // The page templates' call once a page is shown: the one-time start-up of the first
    // shown page (OnFirstPageShown). The channels are made with their timers off, so this is
    // the one place that starts the servers.
    void RunOneTimeStartup() { OnFirstPageShown(); }
    // The multi-chart operation with a copy of the command word.
    virtual void ShowPage(const int* pCommandWord, int nShowCmd);
    void LayoutAfterActivate();
    // A frame shown for the first time opens maximised while the active page frame is.
    void ActivateFrame(int nCmdShow = -1) override;

    // Once per process, on the first frame's creation: the start-up loads, the local data
    // store, the six connection channels of the main window. 1 the first time, 0 after.
    static int InitOnce(CZqChildFrame* pFrame);

    // --- answer road ---
    // "VEL Comm Data": the communication data manager's dispatch with this frame's sink.
    virtual LRESULT OnCommMessage(WPARAM wParam, LPARAM lParam);
    // The sink's notice of the quote channels: events 1, 2, 4, 8, 16, 32 and 512 (wParam 0
    // only). The login reply's result for event 4, 1 for event 512 when it pumped a message.
    int OnCommNotify(WPARAM wParam, CommNotify* pNotify);
    // An answer a transfer relay passed on: taken as one of its kind's channel (the relay's
    // own login family dropped); anything else of a relay's session is dropped.
    int OnRelayedNotice(const CommNotify& notify, int nKind);
    // One complete received answer (sub-kind 4): inflated, split, handled by type.
    void OnCommData(CommNotify* pNotify);
    // Sends the answer to the frame's views, its docked dialog bar and the notify windows.
    void DistributeCommData(CommNotify* pNotify);
    // A view that receives every answer while the frame keeps several views.
    void AddAnswerView(CWnd* pView);

    // Handlers of the answers the frame consumes itself; the login, notice, default-reply,
    // shared-quote-area and local-store parts build on these.
    virtual int OnLoginReply(CommNotify* pNotify);
    virtual void OnServerNotice(const uint8_t* pPacket, CommNotify* pNotify);
    virtual void OnDefaultReply(CommNotify* pNotify, int nReceived, uint32_t session);
    virtual void RelayAnswerToLocalStore(const uint8_t* pPacket, int nLength, int nLength2);
    // Records of the shared quote area (0x8000, count > 0); FALSE while the area cannot be
    // opened, and the answer is then dropped.
    virtual BOOL WriteSharedQuoteRecords(const uint8_t* pPacket, int nLength);
    // The login-failure message box ("请重新登录") and the reconnect command afterwards.
    virtual void ReportLoginFailure(const CString& message);

    // --- login replies and the initialisation batch ---
    // Hands the job to the market-initialisation worker; the frame gets it back through
    // OnInitJobDone once the worker has applied the reply's markets.
    virtual void StartMarketInitWorker(MarketInitJob* pJob);
    // The worker's completion: confirms the channel and asks for the served kinds' batches.
    virtual void OnInitJobDone(MarketInitJob* pJob);
    // Builds and sends the initialisation batch of one server kind (mode 2: everything anew).
    virtual int SendInitRequests(int nMode, int nServerKind);
    // Packs the initialisation requests (taken) into one composite and queues it on the
    // transfer relay of the channel; sent on the channel itself when the relay refuses it.
    void HandInitRequestsToRelay(uint8_t sequence, int nChannel, std::vector<uint8_t*>& requests,
                                 std::vector<uint16_t>& lengths);
    // Fills the batch (the caller owns the packets); the number of requests in it. With the
    // second pair, the push requests go there (and are counted) apart from the others.
    int BuildLoginRequests(uint8_t sequence, int* pOutLength, std::vector<uint8_t*>& requests,
                           std::vector<uint16_t>& lengths, int nMode, int nServerKind,
                           std::vector<uint8_t*>* pPushRequests = nullptr, std::vector<uint16_t>* pPushLengths = nullptr);
    // The message a login reply carries instead of market data.
    virtual void ShowOpenPrompt(const CString& text);
    // The worker's "applied" notice for this frame's window.
    afx_msg LRESULT OnDataInitApply(WPARAM wParam, LPARAM lParam);
    // A login reply with the server's settings block: filed by its worker.
    virtual void StartServerSettings(const uint8_t* pBlock, int nLength, int nServerKind);
    // The settings worker's notice: acts only on a job this frame handed out; 1 when taken.
    afx_msg LRESULT OnServerSettingsDone(WPARAM wParam, LPARAM lParam);
    // What the last settings block handed back, for its readers.
    const CString& GetServerHomePage() const { return m_strServerHomePage; }
    const std::vector<CString>& GetServerExpressList() const { return m_serverExpress; }
    const std::vector<CString>& GetServerGroupList() const { return m_serverGroups; }
    int GetServerUserClass() const { return m_nServerUserClass; }
    // The home page: the active page frame re-initialises its data; with the web home page
    // enabled ("启用网站", default "1") the main window gets its command and the active page
    // frame comes forward and asks for its page's data again.
    afx_msg void OnHomePage();
    // The home page without the web home page: the menu page (30331) shows webmenu.htm of
    // the SelfMenu folder in its information view.
    void OpenMenuHomePage();

    // --- connecting ---
    // Stops the timers, lets the library ask for the settings and login, then connects the
    // site's main server. A cancel closes the program the normal way.
    virtual void ConnectToServers();
    void ConnectConnection(int nFlag, CommConnection* pConnection);
    // The library's settings and login pages; 0 when the user cancelled.
    virtual int AskCommSettings(CommConnection* pConnection);
    // The program's normal close (the main window's close, with its shut-down saves).
    virtual void CloseProgram();

    // --- download notices, data jobs, the version check and the update start ---
    // "VEL_DOWNLOADDATA_MSG" of a sender of this process: progress notices (2), data jobs
    // (4, 5, 10), prompt texts (8) and the version list's arrival (9).
    virtual LRESULT OnDownloadDataMessage(WPARAM wParam, LPARAM lParam);
    // Runs the request on a worker thread of its own; returns once the worker has its copy
    // (or has ended). A request while a job runs is dropped after the stop question.
    virtual void RunDataJobRequest(DataJobRequest* pRequest);
    // The stop question while a job runs ("当前正在处理...，是否终止？"); true for Yes.
    virtual bool AskStopRunningJob();
    // Compares the version list with what is installed (flag 0x4000: the user asked, so
    // the outcome is told); sets the done mark first.
    virtual void CheckClientVersion(uint32_t optionFlags);
    // The version check's outcome for the user (text, caption).
    virtual void ShowVersionMessage(LPCSTR lpszText, LPCSTR lpszTitle);
    // Commands 30226 (silent, once after start-up) and 30231 (asked for, always).
    void RunVersionCheckCommand(UINT nCommand);
    // Starts the program folder's installer once the staged update's signed manifest holds,
    // then closes the program; without a verified update nothing starts and it stays open.
    virtual void LaunchSetupProgram();
    // Command 26106 (Ctrl+Alt+Shift+F11): writes Setting\HqVersion.dat and says so.
    afx_msg void OnWriteVersionFile();
    // The graded information service's prompt; at start-up only while the profile's
    // AutoUpdatePrompt is 0 or missing.
    virtual void ShowServiceGradePrompt(BOOL bAtStartup);
    // "VEL_GET_VELMAIN" 109: the timed notice before the prompt (null: the prompt alone);
    // the record is freed.
    void ShowServiceGradeNotice(struct ServiceNoticeRecord* pRecord);

    // "VEL_GET_VELMAIN": the frame's start-up operation (sub-command in wParam).
    virtual LRESULT OnServiceMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnInitData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    // The page views of the frame.
    // The active view as a base view: itself when it is one, else the fallback view, the
    // main page, null.
    virtual CZqBaseView* GetFrameActiveView();
    // GetFrameActiveView as a page view, null when it is none.
    virtual CViewCutPage* GetActiveCutPage();
    // Appends the StockEntry pointers of the request's range, in display order: a named block
    // (kind & 0x0F00 0x200, 0x300), a list of category words (0x100), every market (0x700) or
    // the category of the key's market word. The number appended, also in *pCount.
    int GetRangeStocks(const StockPickRequest* pRequest, int* pCount, CPtrArray* pArray, int nReserved = 0);
    // The frame's own base view: its first child window when that is a base view.
    CZqBaseView* FindOwnerBaseView() const;
    // With replace the page first joins the document of the current main page, which is
    // then forgotten; the page becomes the main page (and enters the page list) only when
    // no main page is set.
    void SetMainCutPage(CViewCutPage* pPage, BOOL bReplace);
    CViewCutPage* GetMainCutPage() const { return m_pMainCutPage; }
    void AddPageToList(CViewCutPage* pPage);
    int GetPageListCount() const { return static_cast<int>(m_pageList.size()); }
    CViewCutPage* GetPageAt(int i) const { return m_pageList.at(static_cast<size_t>(i)); }
    void SetFallbackView(CZqBaseView* pView) { m_pFallbackView = pView; }
    // Ignored for a view that is not a child of this frame; a null view forgets the
    // remembered focus view.
    void ActivateView(CView* pView, BOOL bNotify);
    // The active view written directly (no activation messages); the focus view forgotten.
    void SetActiveViewQuiet(CView* pView);
    // Remembers the view, activates and focuses it; on the multi-page kind every listed page
    // (or, without a list, the view's parent page) hears of the change. The remembered view
    // again only activates and focuses.
    void SetFocusView(CView* pView);
    // The remembered focus view while it is still a view window, else null.
    CView* GetFocusView() const;
    // The keyboard focus goes to the main window first, then to this frame.
    void FocusFrame();
    // The MDI activation's step: the frame's active view becomes the focus view.
    void OnFrameActivated();
    // Turns both page-settings flags over and says so ("打开页面设置！" when they were off).
    void TogglePageSettingsMode();
    // The caption the main frame's bars show for this page.
    void SetCaptionText(const CString& text) { m_strCaptionText = text; }
    const CString& GetCaptionText() const { return m_strCaptionText; }

    // What the main frame forwards: log in again, connect every channel again, a query
    // for the active page's pane host (*pOut is the answer) and the page's four-value sink.
    virtual void Relogin();
    virtual void ReconnectAll();
    virtual void QueryActivePage(WPARAM a, LPARAM b, LRESULT* pOut, WPARAM c, LPARAM d, WPARAM e, LPARAM f);
    virtual void PassToPageSink(WPARAM a, LPARAM b, WPARAM c, LPARAM d);

    // --- keyboard codes ---
    // The page request of a typed code: open type, sub-type and market word; 0 and the
    // record untouched for a code the table does not hold.
    static int MapKeyToCommand(int nCode, ChartOpenRequest* pOut);
    // The page type that shows a keyboard choice's text (or drag code); -1 for none.
    static int ResolveKeyCodePage(LPCSTR lpszText, int nCode);

    // --- the page's side column and the frame's parts ---
    // The side page (bar 4096's, else the splitter's right pane), the splitter's main page.
    CViewCutPage* GetSidePage();
    CViewCutPage* GetSplitterMainPage();
    // The unit nearest to the active view: the view or a parent up to the first splitter.
    CZqSplitViewBase* GetEnclosingSplitView();
    // The unit menu's commands and the insert commands, handed to that unit.
    afx_msg void OnUnitCommandRange(UINT nId);
    // 锁定单元, 锁定宽度, 锁定高度 and 代码联动 are checked while the unit's flag is set.
    afx_msg void OnUpdateUnitCheck(class CCmdUI* pCmdUI);
    BOOL CanResizePage() const;
    int GetAutoZoom() const;
    // Whether the quote-alarm list window says alarms are on.
    BOOL IsAlarmOn() const;
    // The frame's menu as a context menu at the cursor; 1 when shown.
    virtual int ShowFrameContextMenu(int nUnused);
    // Shows (1) or hides (0) the side column of a split page, 2 applies the current mode.
    // The splitter's layout result, 0 without a splitter.
    virtual int SetSideColumn(int nMode, int nArgument);
    void SetSplitter(SideColumnSplitter* pSplitter) { m_pSplitter = pSplitter; }
    SideColumnSplitter* GetSplitter() const { return m_pSplitter; }
    // Once per program, after the first page is shown: the bar layout and the automatic
    // connection (the reconnect timers), else the reconnect command posted.
    void OnFirstPageShown();

    // The frame's floating page box, made on the first call; null when it cannot be.
    static CWnd* GetCutPageBox(CZqChildFrame* pFrame);

    // --- the data-object operations of the page ---
    StockEntry* GetNextSecurity(const StockKey* pStock, MarketType word, int nFlags);
    StockEntry* GetPrevSecurity(const StockKey* pStock, MarketType word, int nFlags);
    // Appends the requests the page's charts ask for, with the objects that asked; 0.
    virtual int CollectPageRequests(std::vector<void*>& owners, uint8_t sequence, std::vector<uint8_t*>& packets,
                                    std::vector<int>& lengths);
    int CollectPageRequests(std::vector<void*>& owners, uint8_t sequence, std::vector<uint8_t*>& packets,
                            std::vector<int>& lengths, void* pRequester);
    // The active page's attached object, null without an active page.
    void* GetPageObject();
    // The multi-chart operation: page 0 opens the menu page, 26202-28401 go to the frame as
    // commands, the others show the dragged (or a default) security on the active page.
    virtual void RunChartCommand(int* pCommand, int nFlag, int nArgument, DragStockInfo* pDrag);

    // --- typing and keys ---
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnQuickHelp();
    afx_msg void OnNothingCommand() {}
    afx_msg LRESULT OnAllMessageData(WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The gate of an address-carrying registered message being handled: false for one that no
    // sender of this process entered.
    bool AcceptCurrentMessage(WPARAM wParam, LPARAM lParam);
    // --- drag codes, keyboard lists and frame messages ---
    // "Compile Drag Data" (only from a sender of this process): a code and a drag record
    // that open a security, a page, a link, a chart period or a dragged item.
    afx_msg LRESULT OnCompileDragDataEntry(WPARAM wParam, LPARAM lParam);
    virtual int OnCompileDragData(int nCode, DragStockInfo* pRecord);
    // The home page's own handling first: > 0 taken, 0 go on.
    virtual int PreHandleHomePageDrag(int nCode, DragStockInfo* pRecord);
    // 1 the handler's own cases, 0 the code runner, 30007 the drawing tool bar.
    virtual int ClassifyDragCode(int nCode, DragStockInfo* pRecord);
    // Carries a drag or keyboard code out on this frame's page.
    virtual int RunDragCode(int nCode, void* pRecord);
    // The information-section codes 71-76 (as -71 to -76) and the information menu.
    virtual void OnInfoCommand(int nId);
    // The keyboard wizard's ordered categories (see KeyboardLists.h).
    static void BuildKeyboardLists();
    // The post-start-up loading step: the keyboard lists.
    virtual void RunLoadingStep();
    // "DOWNLOAD_ZQ_MESSAGE", relayed by the main frame.
    afx_msg LRESULT OnDownloadMessageEntry(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDownloadMessage(WPARAM wParam, LPARAM lParam);
    // Sends a request on a quote channel (0: the packet's own): 0 while a page file is
    // opened, -1 when no channel can be derived.
    virtual int SendRequest(const void* pPacket, int nLength, uint32_t flags, int nChannel);
    // The service message's other sub-commands (k = wParam - the message's number); false
    // for one it does not know, *pResult then stays the result word.
    virtual bool RunServiceSubCommand(int k, LPARAM lParam, LRESULT* pResult);
    // k = 2, 100 and 102: every request of the page again, in one batch.
    void RequestEverythingAgain(int k);
    // The data object's service commands (3089, 30068, 3344, the formula tools 28719-28735):
    // 1 when carried out.
    virtual int OnDataServiceCommand(int nCommand, void* pArgument);
    // The font zoom by steps of 0.1 within 0.7 to 1.3; 1 when it changed.
    virtual int ZoomFonts(int nSteps);
    // --- request and connection services ---
    // SendRequest with flags 4 on the packet's own channel.
    virtual int SendInfoDataRequest(const void* pPacket, int nLength, int nUnused);
    // "VEL_ZiXun_Data_Request" (length, packet) and "VEL WINDOW DATA EXCHANGE".
    afx_msg LRESULT OnZiXunDataRequestEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowDataExchangeEntry(WPARAM wParam, LPARAM lParam);
    // 0 for null, 1 for a record of another group, the wizard's answer for 0x10001.
    virtual int OnWindowDataExchange(WPARAM wParam, const struct WindowDataExchangeRecord* pRecord);
    // Every channel closed and kept closed (timers off and marked); connecting again.
    virtual void Disconnect();
    virtual void Reconnect();
    void DisconnectConnection(CommConnection* pConnection);
    // The record came from the local data store (without one: channel 1 has no live link).
    bool IsLocalData(const CommNotify* pRecord);
    // The 0x0105 answer: stocks whose two values both differ take them; 1 (0 for null).
    int ApplyStockUpdates(const uint8_t* pPacket, size_t nLength);
    // Every view of the active page's document hands the record to its chart objects (those
    // showing the stock repaint); 0 without a page document.
    int OnStockRecordChanged(StockEntry* pStock);
    // The default chart page shows the page's security; that page, or null.
    CViewCutPage* OpenInDefaultChartPage(CViewCutPage* pPage);
    afx_msg void OnUpdatePageViewCommand(class CCmdUI* pCmdUI);
    // --- information items, help, settings and small frame commands ---
    // Runs one information item (value, section, key) through the active page frame.
    void ExecuteInfoItem(CString value, CString section, CString key);
    // 30658 "帮助主题(&H)", 30659 "网上帮助" (and its caption), 30660 the service forum.
    afx_msg void OnHelpTopics();
    afx_msg void OnOnlineHelp();
    afx_msg void OnUpdateOnlineHelp(class CCmdUI* pCmdUI);
    afx_msg void OnServiceForum();
    // The sheet "系统设置" on a page index (0-8) or page id; its modal result.
    virtual INT_PTR ShowSystemSettingsSheet(int nStartPage);
    // 1 when the colour and font templates were loaded anew.
    static int ApplyStyleTemplate(LPCSTR lpszPrevious, BOOL bRefresh, BOOL bFont);
    // The current page style's default page, on the shown security (else the style's);
    // the frame that shows it, or null. Every other frame is closed first.
    CZqChildFrame* OpenStyleDefaultPage();
    // The page to open for the stock: the page of the name's group that suits its market.
    static CString ResolvePageForStock(const CString& pageName, const StockKey* pStock);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    // The previous MDI child becomes active.
    void ActivatePreviousWindow();
    afx_msg void OnMarketAnalysisCommand(UINT nId);
    afx_msg void OnPageViewCommand(UINT nId);
    // 30232 "通讯设置...": the main server channel's settings pages, then the site record
    // of Communication.ini read again (the reader's result); 0 without that channel.
    int OnCommSettings();
    afx_msg void OnCommSettingsCommand() { OnCommSettings(); }
    // The library's settings sheet of the connection (option 2).
    virtual int ShowConnectionOptions(CommConnection* pConnection);
    // Whether any server channel is connected (the help download needs one).
    virtual bool HasServerConnection();
    // The run-time menus' placeholders: the builder of the item's command fills its pop-up.
    afx_msg void OnUpdateRunTimeMenu(class CCmdUI* pCmdUI);
    // --- menu state, page commands 40500-40820, frame commands 28752-30003 and 40821-41121 ---
    afx_msg void OnUpdatePrintCommands(class CCmdUI* pCmdUI);
    afx_msg void OnUpdateToolsMenu(class CCmdUI* pCmdUI);
    afx_msg void OnUpdateUserFunctionMenu(class CCmdUI* pCmdUI);
    afx_msg void OnUpdateFrameMenus(class CCmdUI* pCmdUI);
    // The page commands act on the active page frame, not necessarily this one.
    afx_msg void OnPageCommand(UINT nId);
    afx_msg void OnFrameCommand(UINT nId);
    // The page style of the list's index: written as current, its default page opened.
    void SwitchPageStyle(int nIndex);
    void SaveActivePage();
    void SaveActivePageAs();
    void CloseActivePage();
    void OpenMarketReport(UINT nId);
    void RunTechListMenu(UINT nId);
    void RunNewTechListCommand(UINT nId);
    void RunStockMenuItem(UINT nId);
    void ChooseStyleTemplate(UINT nId);
    void RunFirstExternalProgram();
    // Commands 29112 to 29121 run their own entry of "外部程序", 29122 the first one.
    void RunOutsideProgram(UINT nId);
    void OpenListedPage(UINT nId);
    void ActivateListedWindow(UINT nId);
    void ShowChartPopup(UINT nId);
    void SendHongKongIndex(UINT nId);
    void OpenHomeView();
    void SendNamedFormula(LPCSTR lpszName, int nKind, bool bSwitchChart);
    // Hidden and shown again, so that everything repaints.
    virtual void RepaintMainWindow();
    // The frame's message boxes (text, caption, MB_ type); tests answer them.
    virtual int FrameMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);
    // The shell's "open" of a local file with the frame as owner.
    virtual void OpenFileInShell(LPCSTR lpszPath);

    // --- the main command handler 30004-30504 and the block commands 26201-28401 ---
    afx_msg void OnMainCommand(UINT nId);
    afx_msg void OnUpdateMainCommand(class CCmdUI* pCmdUI);
    afx_msg void OnBlockCommand(UINT nId);
    afx_msg void OnUpdateBlockCommand(class CCmdUI* pCmdUI);
    afx_msg LRESULT OnAllMenuMessage(WPARAM wParam, LPARAM lParam);
    // 41223-41225 take the names of block.1-block.3; the range's commands the pages handle.
    afx_msg void OnUpdateBlockMenus(class CCmdUI* pCmdUI);
    afx_msg void OnBlockMenuCommand(UINT) {}
    // The ex-rights mode: 0 none, 1 forward, 2 backward (the data source's flags tell).
    static int GetExRightsMode();
    static void SetExRightsMode(int nMode);
    // The self-selected block's name, "自选板块" when none is set.
    static CString GetSelfSelectedBlockName();
    // 30207: the page's stock joins or leaves the self-selected block (1 added, 2 removed).
    int ToggleSelfSelected(CViewCutPage* pPage);
    // 30273: the ".bak" colour and font templates over the live ones; 1 when both were.
    int RestoreDefaultTemplates();
    // 30267: the account record of the password dialog to the quote server; the send's result.
    int ChangePassword();
    // 30104: the program's own InitDat folder deleted and the initialisation asked anew.
    int ReinitialiseData();
    // 30276: a block text file into "自选股" or the current tab's block; the stocks added,
    // -1 when the file could not be read.
    int ImportBlockFile(LPCSTR lpszUnused);
    int ImportBlockFromPath(const CString& path, const CString& block);
    // The frame hears "Compile Drag Data" 4101 naming the block.
    void OpenBlockByName(LPCSTR lpszName);
    static CString GetCommonBlockName(int nIndex);
    // 30259: the Hong Kong categories of 0x2100 and 0x2200 as a pop-up at the cursor.
    void BuildHongKongCategoryMenu();
    // 30334-30337: every "新增菜单" item of STockMenu.ini of kinds 1-5 runs; the number run.
    int RunUserStockMenuItems();
    // The pop-up of 30334 rebuilt; 26263's pop-up given the system blocks.
    static void RebuildUserStockMenu(class CCmdUI* pCmdUI);
    static void FillSystemBlockMenu(class CCmdUI* pCmdUI);
    // --- the formula library's services ("Compile Data" and the frame's own calls); the
    // argument and the result may be addresses.
    virtual LRESULT OnFormulaService(int nCode, LPARAM lParam);
    // The alert text of a fired alert, shown as a prompt.
    virtual void ShowAlertText(const CString& text);
    LRESULT BuildBlockGroups(int nGroup);
    LRESULT RunBlockStatistics(int nGroup);
    LRESULT AddBlockStatResult(const struct BlockStatResult* pResult);
    // Code 25: the quote requests of the shared area for the stocks of the alerts' lists
    // (a CPtrArray of AlertRecord*), one composite on channel 1.
    LRESULT PrepareLiveScreening(const class CPtrArray* pLists);
    // Code 27: a hit of the alert scan, handed to the alert manager; the scan keeps the alert
    // only when the answer keeps its watch bit (8).
    LRESULT OnAlertFired(class AlertHit* pHit);
    // Code 26 with 0: the scan is asked to stop and has left the tasks when this returns.
    void StopAlertScanAndWait();
    LRESULT RunScreening(int nCode, struct CalcRequest* pRequest);
    // 30077: a quote request for the stocks of the range, sent on the packet's channel.
    LRESULT UpdateRangeQuotes(const struct CalcRequest* pRange);
    void ShowCalcProgress(int nMode);
    void CloseCalcProgress();
    static void ShowDataJobText(LPCSTR lpszText, double fraction);
    // The report-analysis table of the active page, null without one.
    CWnd* GetAnalysisTable();
    // The update rules of the frame-wide items, and those of the page's items.
    bool UpdateFrameWideCommand(class CCmdUI* pCmdUI);
    void UpdatePageRule(class CCmdUI* pCmdUI, CViewCutPage* pPage);

    // --- server dialogue: default replies, notices and the files answers bring ---
    // The system stock pool's block file (0x0408 of 27190), then "Compile Drag Data" 4101.
    void SaveStockPoolBlock(const uint8_t* pPacket, int nLength);
    // A file for the external folder (0x0708): formula files imported, others split.
    void SaveExternalFile(const uint8_t* pPacket, int nLength);
    void OnInfoListReply(CommNotify* pNotify);
    void OnFloatingCommentary(CommNotify* pNotify);
    void OnAccountNotice(const uint8_t* pPacket, CommNotify* pNotify);
    // Market initialisation data (0x0101) for the worker, which owns the item from then on.
    virtual void QueueInitData(struct InitPacketItem* pItem);

    // The result word the service message answers with.
    int32_t m_nResultWord = 0;

    void SetFrameFlags(DWORD bits) { m_dwFrameFlags |= bits; }
    void ClearFrameFlags(DWORD bits) { m_dwFrameFlags &= ~bits; }
    DWORD GetFrameFlags() const { return m_dwFrameFlags; }

    int m_nPageType;
    CString m_strPageName;
    DWORD m_dwPageState;
    CMapWordToPtr m_barMap;  // docked bars and auxiliary windows (CWnd*) by id
    int m_nSplitterMode;     // layout mode of the search page's splitter, -1 none
    int m_nLayoutFlag;       // cleared for the home page and the information-tree page
    int m_nMenuId;
    int m_nToolBarMenuId;
    int m_nBlockCommand;     // the block command last chosen (its item is checked)

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnMdiActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServiceMessageEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitDataEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileUpdateDataEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadDataEntry(WPARAM wParam, LPARAM lParam);
    // The calculation services (see FrameCalcServices.h).
    afx_msg LRESULT OnCompileDataEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReturnZero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClosePage(WPARAM wParam, LPARAM lParam);
    // Posted by the server's close-page notice; the frame destroys itself when it comes.
    static UINT GetClosePageMessage();

    // --- information requests over HTTP, the graded information service, the information and
    // link menus and the service items ---
    // A request packet as one download job for the information service; nothing for a null
    // packet or no length.
    virtual void SendInfoRequest(const uint8_t* pPacket, int nLength);
    // The 0x0D04 step: asks the information server on the answer's connection whether the
    // left page is current.
    virtual void SendLeftPageCheck(uint32_t session);
    // The graded service's verified reply table: the left page, InfoTree.ini's system
    // section and the graded-service tables built anew.
    virtual void OnGradedServiceReply(TextTableColumns& columns);
    // A 0x0C0A answer of this frame: its text table verified, then the graded reply.
    void RunGradedServiceReply(const uint8_t* pPacket, int nLength);
    // The information-tree bar of the main frame loads InfoTree.ini again (when it exists).
    virtual void ReloadInfoTreeBar();
    afx_msg void OnInfoCommandRange(UINT nId) { OnInfoCommand(static_cast<int>(nId)); }
    afx_msg void OnServiceCommand(UINT nId);
    afx_msg void OnStockInfoCommand(UINT nId);
    // Runs one item of ServiceTree.ini (value, section, key).
    void ExecuteServiceItem(CString value, CString section, CString key);
    // "express" items: the page's technical analysis, then the formula named (field 2 "Tech"),
    // the screening tool ("Select") or, with two fields, the formula manager.
    void RunServiceFormulaTool(CZqChildFrame* pActive, const std::vector<CString>& fields);
    // The pop-up menu of the "网上个股资料" items tracked at the cursor; the chosen command
    // (from 1), 0 for none. Tests answer it.
    virtual UINT TrackStockInfoMenu(CMenu& menu);
    // The chat assistant of ruvar.dll with the quotes site's saved login; a failure shows the
    // library's text and discards the binder.
    void RunChatAssistant();
    // 28495/28497: the split page of that type (opened when none is) gets the command with
    // the stock of this frame's page, then comes to the front.
    void ShowInSplitPage(int nPageType, StockEntry* pStock);

protected:
    // The interface handed to the communication data manager with every notice.
    class FrameDataSink : public CommDataSink {
    public:
        explicit FrameDataSink(CZqChildFrame* pFrame) : m_pFrame(pFrame) {}
        int OnQuoteNotify(WPARAM wParam, CommNotify* pNotify) override;
        // The information channel's events are not the page frame's.
        int OnInfoNotify(WPARAM wParam, CommNotify* pNotify) override;

    private:
        CZqChildFrame* m_pFrame;
    };

    // A plain message box; the checks replace it.
    virtual void ShowFrameMessage(LPCSTR lpszText);
    void OnLoginFailed(CommNotify* pNotify, const CString& sitePrefix);
    int KeepInterfaceAlive();
    void SplitComposite(const uint8_t* pPacket, int nLength, CommNotify* pNotify, int nDepth);
    void HandleAnswer(CommNotify* pNotify, int nDepth);
    void HandleDefaultAnswer(const uint8_t* pPacket, int nLength, CommNotify* pNotify);
    void ReleaseBars();
    void RunExRightsCommand(UINT nId, CViewCutPage* pPage);
    void RunPeriodCommand(UINT nId, CViewCutPage* pPage);
    void RunBarCommand(UINT nId);
    bool RunFirstRangeCommand(UINT nId, CViewCutPage* pPage);
    bool RunTableCommand(UINT nId, CViewCutPage* pPage);
    void ForwardToPage(UINT nId, CViewCutPage* pPage);
    // The formula library's tools and the formula manager; false for another id.
    bool RunFormulaTool(UINT nId);
    void ToggleFullScreen();
    // The do-not-ask-again notice before full screen.
    virtual void AskFullScreen();
    static CWnd* GetMainStatusBar();
    void SendSystemStockPoolRequest();
    // 27189: the one 系统选股 dialog, made when there is none, else brought up.
    void OpenServerConditionDialog();

    FrameDataSink m_sink;
    // Non-zero while an answer a transfer relay passed on is handled (its composite pieces
    // included); a notice of the frame's own channels handled meanwhile runs with 0.
    int m_nRelayedAnswer = 0;
    CViewCutPage* m_pMainCutPage;
    std::vector<CViewCutPage*> m_pageList;  // the pages linked to this frame
    CZqBaseView* m_pFallbackView;
    CView* m_pFocusView;
    HWND m_hFocusView = NULL;  // the focus view's window, to tell a destroyed view
    SideColumnSplitter* m_pSplitter = nullptr;  // not owned
    std::unique_ptr<CWnd> m_pPageBox;
    DWORD m_dwFrameFlags;
    PageDefinition m_pageDefinition;
    CString m_strCaptionText;
    int m_nLoadedPage;  // page-state members reset before a load
    int m_nLoadedView;
    std::vector<std::pair<CWnd*, HWND>> m_answerViews;
    std::deque<MarketInitJob*> m_initJobs;  // handed to the worker, in hand-over order
    std::vector<void*> m_settingsJobs;      // handed to the settings worker, not yet back
    CString m_strServerHomePage;
    std::vector<CString> m_serverExpress;
    std::vector<CString> m_serverGroups;
    int m_nServerUserClass = 0;
    uint32_t m_lastInitJobTag = 0;
    uint32_t m_requesterId;
    std::unique_ptr<MainDataObject> m_pDataObject;

    DECLARE_MESSAGE_MAP()
};

// The 系统选股 dialog of command 27189 while it is open; null otherwise.
OrnDlgSrvCondition* GetServerConditionDialog();

// The last active page frame, or null.
CZqChildFrame* GetCurrentPageFrame();
void SetCurrentPageFrame(CZqChildFrame* pFrame);
// The window as a page frame, or null when it is none.
CZqChildFrame* AsPageFrame(CWnd* pWnd);
// The page frame registered under the name in the page-name map, or null.
CZqChildFrame* FindPageFrameByName(LPCSTR lpszPageName);
int GetPageFrameCount();
// The number of names in the page-name map.
int GetNamedPageCount();
// TRUE while the program closes, while all pages are being closed or while more than one
// named page is open: the last named page stays open otherwise.
BOOL CanCloseChildFrame();
// "上下文相关帮助\tShift+F1" and the command that does nothing.
constexpr UINT kQuickHelpCommand = 57669;
constexpr UINT kNothingCommand = 32737;
// The multi-page kind whose pages hear of focus changes and collect requests together.
constexpr int kMultiPageKind = 26043;
// The menu page ("主页").
constexpr int kMenuPageType = 30331;

// Set while every page is closed at once (the main frame's closing of the others).
extern BOOL g_bClosingAllPages;

// The main frame's way of handing a key to the active page view (1 when it took it); the
// page frame's key handler calls it, nothing before the main frame sets it.
using ActiveViewKeySender = int (*)(UINT nChar, UINT nRepCnt);
void SetActiveViewKeySender(ActiveViewKeySender sender);
// Opens (or activates) the page of a page type; the page templates set it.
using PageFrameOpener = CZqChildFrame* (*)(int nPageType);
void SetPageFrameOpener(PageFrameOpener opener);
// Makes the page box ("CCutPageBox") bound to a frame; the page box's folder sets it.
using PageBoxMaker = CWnd* (*)(CZqChildFrame* pFrame);
void SetPageBoxMaker(PageBoxMaker maker);
// Set by a window that has already acted on the key of the next WM_CHAR.
extern BOOL g_bSwallowNextChar;

// The session handle of the local data store the first frame opened (0 before).
uint32_t GetLocalStoreSession();
// The communication activity shown to the user: the received fraction of the answer in
// transfer, -1.0 when no transfer runs.
float GetCommActivity();
void SetCommActivity(float value);
// Whether the first frame has run its start-up (the one-time work and "VEL_GET_VELMAIN").
bool IsFirstFrameCreated();

// The program-exit teardown the main frame's close calls: what the page frames' start-up
// made, each only when it exists.
void CloseGlobalObjects();
// Commands of the version check, the hidden version-file command and the program's exit.
constexpr UINT kAutoVersionCheckCommand = 30226;
constexpr UINT kVersionCheckCommand = 30231;
constexpr UINT kWriteVersionFileCommand = 26106;
constexpr UINT kProgramExitCommand = 57665;
// The option flag of a version check the user asked for.
constexpr uint32_t kVersionCheckAsked = 0x4000;
// Whether a version check ran since start-up (0 before, 1 after); tests set it back.
int GetVersionCheckDone();
void SetVersionCheckDone(int value);
// The service-grade dialog of the graded information service (modal, no parent); the
// service's folder sets it, and without it the prompt shows nothing.
using ServiceGradeDialogRunner = void (*)();
ServiceGradeDialogRunner SetServiceGradeDialogRunner(ServiceGradeDialogRunner runner);
// The timed notice before the service-grade prompt: (text, time value, in/out state of its
// do-not-show box) -> IDOK or IDCANCEL; the tools' timed prompt sets it, without it the
// notice counts as cancelled.
using TimedPromptRunner = int (*)(const CString& text, int nTime, int* pDontShow);
TimedPromptRunner SetTimedPromptRunner(TimedPromptRunner runner);
// The record of "VEL_GET_VELMAIN" 109, made with new by the sender and freed by the frame.
struct ServiceNoticeRecord {
    CString text;
};

// The channel 1-6 of the main server chosen in Communication.ini's site record; 1 when it
// cannot be read.
int GetMainServerChannel();

// The site name a channel's link was made to, as the progress lines and saved settings show it.
CString SiteNameOf(CommConnection* pConnection);
