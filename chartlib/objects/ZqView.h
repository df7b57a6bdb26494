// CZqView: the pane host, the side of a page view that its chart objects see. It holds the
// object list and the selection, the mouse mode and flag word of the page, and the unit
// conversions and redraw calls that the view implements.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/Point.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"

class CArchive;
class CDC;
class CPrintInfo;
class CDocument;
class CString;
class CWnd;
class CCutBase;
class CZqBase;
class MainDataObject;
class StockEntry;
struct DispatchArgs;
struct PaneOpening;

// The market core's information request (type 0x0502 for an information-path key of
// "infopath.ini"): a new[] packet and its length, or null. Set where it is built; none
// yet, and the charts then ask for no information lists.
using InfoRequestBuilder = uint8_t* (*)(const StockKey* key, uint8_t sequence, int16_t* length, int type,
                                        LPCSTR pathKey, LPCSTR iniFile);
void SetInfoRequestBuilder(InfoRequestBuilder builder);
// The information-path key of a chart's open type (105, 96, 80, 130); null for others.
LPCSTR InfoPathKeyOf(int openType);

// Mouse modes of the pane host: none, pan, the command id of a drawing tool (30292 to
// 30310), or a drag state in the high half (0x7667 << 16).
constexpr int kZqMouseNone = 0;
constexpr int kZqMousePan = 3;
constexpr int kZqFirstDrawTool = 30292;
constexpr int kZqLastDrawTool = 30310;
constexpr int kZqDragState = 0x76670000;
// Page flags set by Reset.
constexpr DWORD kZqInitialPageFlags = 0x30;
constexpr DWORD kZqFlagSpecialPage = 2;
constexpr DWORD kZqFlagIndexStaysIndex = 0x10000;
// The lower figure of a futures trend pane: the open interest.
constexpr int kLowerFigureOpenInterest = 51;

// The pane slots of a host: seven kinds kept in pairs (own and shared) and single slots.
enum ZqPaneSlot {
    kPaneKLine,
    kPaneTrend,
    kPaneIndexTrend,
    kPaneAdlBbi,
    kPaneMulIndex1,
    kPaneMulIndex2,
    kPaneShSzIndex,
    kPanePairCount,
    kPaneStarField = kPanePairCount,
    kPaneGann,
    kPaneRightGroup,
    kPaneBasicInfo,
    kPaneSlotCount
};

// One opened chart: its request (the stock key is the truth, tables may be reloaded), the
// pane it showed in and whether the entry owns that pane.
struct ZqHistoryEntry {
    int32_t key = 0;
    ChartOpenRequest request;
    CCutBase* pane = nullptr;
    bool ownsPane = false;
};
using ZqHistory = std::vector<ZqHistoryEntry>;
// Pane-host flag bits used by the base view.
constexpr DWORD kZqFlagTabAtTop = 8;
constexpr DWORD kZqFlagHasTab = 16;
constexpr DWORD kZqFlagBarsAtTop = 32;
constexpr DWORD kZqFlagTopBand = 256;
constexpr DWORD kZqFlagConfineDrag = 0x100000;
constexpr DWORD kZqFlagConfineDone = 0x200000;
constexpr DWORD kZqFlagInSplit = 0x1000000;

class CZqView {
public:
    // Makes the pane hosts' data objects reachable through GetMainDataObject.
    CZqView();
    virtual ~CZqView();
    CZqView(const CZqView&) = delete;
    CZqView& operator=(const CZqView&) = delete;

    // Flags.
    DWORD TestFlag(DWORD dwMask) const { return m_dwFlags & dwMask; }
    void SetFlag(DWORD dwMask, BOOL bRedraw);
    void ClearFlag(DWORD dwMask, BOOL bRedraw);

    // The active pane's pan state.
    BOOL IsPanMode() const;
    BOOL IsSelected(const CZqBase* pObject) const { return m_selection.Find(const_cast<CZqBase*>(pObject)) != NULL; }
    // Adds to the selection (emptied first unless bKeep); nothing when already selected.
    void SelectObject(CZqBase* pObject, BOOL bKeep);

    // Painting the page background over a rectangle; the fill does nothing while printing.
    virtual void PaintBackground(CDC* pDC, LPCRECT lpRect);
    virtual void FillBackground(CDC* pDC, LPCRECT lpRect);
    virtual void PreDraw(CDC* pDC, LPCRECT lpRect) {}
    // The colour of the page background.
    virtual COLORREF GetBackgroundColor() const;

    // Unit conversions, drawing area and redraws (the view's).
    virtual void PointToLogical(CPoint& point) = 0;
    virtual void RectToLogical(CRect& rect) = 0;
    virtual void PointToDevice(CPoint& point) = 0;
    virtual void RectToDevice(CRect& rect) = 0;
    virtual void GetDrawRect(CRect& rect) = 0;
    virtual void InvalidateObject(CZqBase* pObject) = 0;
    virtual void BlitLastFrame(CDC* pDC) = 0;
    virtual void SetTotalSize(int cx, int cy, int nMode) = 0;
    virtual void RedrawHost() = 0;
    virtual CDocument* GetPageDocument() = 0;
    // The window the host draws in (chart objects capture the mouse and draw drag frames on it).
    virtual HWND GetHostWindow() const { return NULL; }

    // Drawn-line operations of the page (the drawn-line list, delete all, properties, a
    // fourth, delete); 0 where the page has none.
    virtual int ListDrawnLines() { return 0; }
    virtual int DeleteAllDrawnLines() { return 0; }
    virtual int EditDrawnLine() { return 0; }
    virtual int DrawnLineOperation() { return 0; }
    virtual int DeleteDrawnLine() { return 0; }

    // Asks for the page's data again and repaints it; the base host has nothing to ask for.
    virtual void Refresh() {}
    // The data object of the page frame the host belongs to; the frame sets it. The first
    // host of a data object becomes its default host until it goes away.
    virtual MainDataObject* GetDataObject() const { return m_pDataObject; }
    void SetDataObject(MainDataObject* pData);

    // The pane host's record of the page file; the base host has none.
    virtual void SerializeHost(CArchive& ar) {}
    virtual void ReleaseAuxiliary() {}

    // --- entries the page views override; the base host's answers
    virtual void RedrawObject(CZqBase* object) {}
    // Scrolls a scrolling page so that the rectangle (page units) is in view.
    virtual void ScrollToRect(const RECT&) {}
    virtual void PrepareDC(CDC* pDC, CPrintInfo* info) {}
    virtual void GetLayoutRect(RECT* out);
    virtual HWND GetWindowHandle() const { return GetHostWindow(); }
    virtual CWnd* GetWindowObject() { return nullptr; }
    // Shows menu at the host point (the cursor position when another window is named);
    // 1, or 0 without a menu.
    virtual int ShowPopupMenu(HMENU menu, int x, int y, HWND window, UINT flags, int a, int b) { return 0; }
    virtual int IsEmbeddedView() const { return 0; }
    virtual int IsActivePage() const { return 0; }
    virtual int OnCurrentStock(StockEntry*) { return 0; }
    virtual int RunParamDialog(int code, void* block) { return 0; }
    virtual void OnOpenedByHost(int) {}
    virtual int ChartCommand(int command, LPARAM param) { return 0; }
    virtual int EditLineProperties(void* items) { return 0; }
    virtual StockEntry* GetEmbeddedStock() const { return nullptr; }
    // The view this one is linked to (a split page's master or the frame's main page); null for none.
    virtual CZqView* GetMasterHost() { return nullptr; }
    virtual int OnEnterFallback(int code) { return 0; }
    virtual void GetTitleText(CString* out) const;
    // Stores a rectangle that differs from the stored one and repaints the host.
    virtual void SetViewRect(const RECT& rect);
    const CRect& GetViewRect() const { return viewRect; }

    // --- state and page flags
    void Reset();
    int GetViewState() const { return static_cast<int>(static_cast<uint32_t>(drawTool) >> 16); }
    DWORD TestPageFlags(DWORD mask) const { return pageFlags & mask; }
    void SetPageFlags(DWORD bits, BOOL bRedraw) { SetFlag(bits, bRedraw); }
    void ClearPageFlags(DWORD bits, BOOL bRedraw) { ClearFlag(bits, bRedraw); }
    virtual int TestViewOption(DWORD) const { return 0; }
    int IsSpecialPage() const { return TestPageFlags(kZqFlagSpecialPage | 0x1000000) != 0 ? 1 : 0; }

    // --- registrations: the objects that take answers and repaint requests
    virtual void* GetPageFrame() const { return nullptr; }
    // Once per object; the object's owner reference becomes the page frame.
    int Register(CZqBase* object);
    int Unregister(CZqBase* object);
    void UnregisterAll();
    bool IsRegistered(const CZqBase* object) const;
    // Hands an answer to every registered object and to every own object that is not
    // registered, each once; the count of objects that took it.
    int DispatchUpdate(void* pNewData);
    bool IsOwnObject(const CZqBase* object) const;

    // --- pane kinds, periods and the request
    int PaneKindOf(const ChartOpenRequest* request) const;
    void SetPaneKind(int kind) { paneKind = kind; }
    int IsPaneKind(int kind) const { return PaneKindOf(nullptr) == kind ? 1 : 0; }
    void SetPageType(int type) { pageType = type; }
    int IsPageType(int type) const { return pageType == type ? 1 : 0; }
    virtual int IsKLineType(const ChartOpenRequest* request) const;
    int IsCurrentPane(const CCutBase* pane) const;
    int IsOneOf(const CCutBase* a, const CCutBase* b, const CCutBase* pane) const;
    // The period code in the low 16 bits, 1 (special page) or 3 in the byte above.
    int SetPeriod(int period);
    int GetPeriod() const { return static_cast<int>(openRequest.subType & 0xFF); }
    // The period after or before code (-1: the current one); the minute periods 5 and 7
    // and every unknown code lead to the day period 6.
    int NextPeriod(int period) const;
    int PreviousPeriod(int period) const;
    // Pages may answer with another request (a table window's).
    virtual void SetOpenRequest(const ChartOpenRequest& request) { openRequest = request; }
    virtual ChartOpenRequest* GetOpenRequest() { return &openRequest; }
    // The current chart's history entry (its key refreshed), else the open request with
    // the current stock's key.
    ChartOpenRequest* GetCurrentRequest();
    const CPtrArray* GetRegistered() const { return &registered; }
    int IsPageType1(int, int, int) const { return IsPageType(1); }
    int IsDisplayMode0() const { return displayMode == 0 ? 1 : 0; }
    int IsDisplayMode1() const { return displayMode == 1 ? 1 : 0; }
    int IsDisplayMode2() const { return displayMode == 2 ? 1 : 0; }
    void SetDisplayMode(int mode) { displayMode = mode; }
    int GetDisplayMode() const { return displayMode; }
    CCutBase* GetActivePane() const { return activePane; }
    CCutBase* GetRightGroup() const { return singlePanes[kPaneRightGroup - kPanePairCount]; }
    CCutBase* GetKLinePane(int kind) const;
    CCutBase* OwnPane(int slot) const;
    CCutBase* SharedPane(int slot) const;

    // --- opening charts
    // Virtual: a page that holds no chart pane (the top page) opens its own way.
    virtual int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend);
    virtual void BeforeOpen(const ChartOpenRequest&, int, int, int) {}
    virtual void OnOpenRequest(const ChartOpenRequest&) {}
    virtual void OnAfterOpen() {}
    virtual void AfterOpenChart(int) {}
    virtual void OnChartOpened() {}
    virtual int HasEmbeddedWindow() const { return 0; }
    virtual void* OpenPageWindow(int openType, const ChartOpenRequest&) { return nullptr; }
    virtual void Relayout(int, int, int, int, int) {}
    virtual void OnWentBack() {}
    virtual void OnPanesRemoved(int) {}
    // The pane openers: each re-uses the own pane of its kind, else the shared one, else
    // makes one, attaches it, gives it the stock and makes it active; 0 when no pane of
    // that kind can be made.
    int OpenTrendPane(StockEntry* stock);
    int OpenKLinePane(StockEntry* stock, int a);
    // The technical-analysis pane of a K-line request (36, 105); the "[图形分析]" pages show
    // it their own way. activate: the caller makes it the current pane.
    virtual int OpenTechnicalPane(StockEntry* stock, int activate) { return OpenKLinePane(stock, activate); }
    int OpenGannPane(StockEntry* stock);
    int OpenIndexPane(int slot, StockEntry* stock);
    int OpenIndexTrendPane(StockEntry* stock) { return OpenIndexPane(kPaneIndexTrend, stock); }
    int OpenAdlBbiPane(StockEntry* stock) { return OpenIndexPane(kPaneAdlBbi, stock); }
    int OpenMulIndexPane(int slot, StockEntry* stock) { return OpenIndexPane(slot == 0 ? kPaneMulIndex1 : kPaneMulIndex2, stock); }
    int OpenShSzIndexPane(StockEntry* stock) { return OpenIndexPane(kPaneShSzIndex, stock); }
    int OpenStarField(StockEntry* stock) { return OpenIndexPane(kPaneStarField, stock); }
    int OpenBasicInfoPane(StockEntry* stock) { return OpenIndexPane(kPaneBasicInfo, stock); }
    // The page's indicator set of a name; null on a host without page.
    virtual void* GetIndicatorSet(LPCSTR name) { return nullptr; }
    void RemovePanes(int keep);
    // Deletes the panes and tells the hosts sharing them.
    void ReleaseAll();
    StockEntry* GetCurrentStock(int mode = 0) const;
    StockEntry* GetCurrentStock0() const { return GetCurrentStock(0); }
    // The active pane's request packet; without one the out length 0 and null. A host that
    // holds its panes in another view (an analysis unit) asks that view.
    virtual uint8_t* BuildRequest(int a, int b, int16_t* length, int c, int d, int e, int f);
    // A byte 1 and the active pane's record, or a byte 0.
    void SerializeActivePane(CArchive& ar);
    int SetPaneStock(int a, StockEntry* stock);
    int CollectStocks(CPtrArray* out) const;
    int RefreshStockRecords(const StockEntry* rec);
    void SetPaneMode(int value);
    void ShowFloatingBox(int show);
    int RightPageCommand(int n);
    void AddStyle(uint32_t bits, int activeOnly);
    void ClearStyle(uint32_t bits, int activeOnly);
    uint32_t TestActiveStyle(uint32_t mask) const;
    void SerializeState(CArchive& ar, int pageVersion);
    // With a data object: value becomes the open type and the key that of the market's
    // leading index of that number (unchanged when the tables lack it).
    void SetRequestStock(int value);
    // The active pane's layout snapshot into the page's layout record.
    void ForwardToPane(void* record, int a);
    // Appends the information-list request of the chart's kind to the caller's batch; 1
    // when a packet was appended.
    int AddInfoListRequest(const StockEntry* source, uint8_t sequence, int openType, DispatchArgs& batch);

    // --- sharing, history and going back
    int ShareFrom(CZqView* other);
    ZqHistoryEntry* FindHistory(ZqHistory* list, int32_t key, const ChartOpenRequest* request);
    // Removes and returns (in out) the entry after (mode 0), before (1) or at (2) key's.
    bool TakeHistory(ZqHistory* list, int32_t key, ZqHistoryEntry* out, int mode);
    int DropActiveHistory();
    virtual int GoBack();
    int32_t CurrentHistoryKey() const { return currentHistory; }

    // --- paging
    std::vector<StockKey>* GetPagingList();
    int BuildPagingList(const ChartOpenRequest& request, const std::vector<StockKey>* list, int index);
    // The data object's stock list of the request's market or category; the count.
    virtual int FillPagingList(const ChartOpenRequest& request, std::vector<StockKey>& out);
    StockEntry* NextPagingStock(const StockEntry* stock, int forward);
    void FreePagingList();

    // Opens a chart from a list (a report's rows): the list becomes the paging list with
    // index as the position (-1: the request's stock).
    int OpenChartWithPaging(const ChartOpenRequest& request, const std::vector<StockKey>* list, int index);
    // The chart's next (forward) or previous stock of the paging list, else of the market
    // list, in the active pane; 1 when the pane took it.
    int PageStock(int forward);
    // The paged pane's data after PageStock: at once here; a page with a window delays it,
    // so that holding the key asks once for the security it stops at.
    virtual void RequestPagedData(CCutBase* pane);
    // Back goes back in the history, Page Up and Page Down page; 1 when the key was taken.
    int OnChartNavigationKey(UINT key);

    // --- keys: actions 0 to 15 of the hot-key table (8 calls nothing)
    int32_t OnKeyAction(UINT key, int32_t first, int32_t second);
    int32_t RunKeyAction(int32_t type, int32_t value, int32_t first, int32_t second);
    virtual int32_t KeyAction(int32_t type, int32_t value, int32_t first, int32_t second) { return 0; }
    // Told after the price-volume chart built its tick-list request; pages give it no work yet.
    virtual void AfterTickListRequest() {}

    CPtrList m_objects;    // CZqDrawObj*, owned by the view
    CPtrList m_selection;  // CZqDrawObj*, members of m_objects
    union {
        int drawTool = kZqMouseNone;
        int m_nMouseMode;
    };
    UINT m_nLastMouseMessage = 0;
    union {
        DWORD pageFlags = 0;
        DWORD m_dwFlags;
    };
    WORD m_wHostWord = 0;
    CZqBase* m_pCurrentFigure = nullptr;
    CZqBase* m_pSpecialFigures[2] = {};
    MainDataObject* m_pDataObject = nullptr;

    ChartOpenRequest openRequest;
    CPtrArray registered;   // CZqBase*, not owned
    CPtrArray registered2;  // CZqBase*, not owned
    int mouseState = 0;
    std::vector<StockKey>* pagingList = nullptr;
    int pagingIndex = -1;
    CCutBase* ownPanes[kPanePairCount] = {};
    CCutBase* sharedPanes[kPanePairCount] = {};
    CCutBase* singlePanes[kPaneSlotCount - kPanePairCount] = {};
    ZqHistory history;
    ZqHistory* sharedHistory = nullptr;
    int displayMode = 0;
    int paneKind = 0;
    int pageType = 0;
    CCutBase* activePane = nullptr;
    ChartOpenRequest lastRequest;
    int enabled = 1;
    CRect viewRect;

private:
    void OnSharedReleased(CZqView* other);
    void ForgetPane(CCutBase* pane);
    void DetachPaneObjects(CCutBase* pane);
    bool HoldsPane(const CZqBase* object) const;
    bool HoldsPaneInSlots(const CCutBase* pane) const;
    void DeletePane(CCutBase* pane);
    void DropPaneReferences(CCutBase* pane);
    void AddHistory(const ChartOpenRequest& request);
    int OpenForType(ChartOpenRequest& request, StockEntry* stock);
    CCutBase* ExistingPane(int slot) const;
    CCutBase* MakeOwnPane(const PaneOpening& opening);
    void ActivatePane(CCutBase* pane, StockEntry* stock);

    CZqView* sharedFrom = nullptr;
    std::vector<CZqView*> sharers;
    int32_t currentHistory = 0;
    int32_t historySerial = 0;
    bool goingBack = false;
};
