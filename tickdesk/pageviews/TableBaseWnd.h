// CTableBaseWnd: the table window of a page in table mode. It owns one report grid at a time
// and surrounds it with a report-tab strip, two skinned scroll bars that the grid uses instead
// of its own, a five-pixel splitter between the strip and the horizontal bar and, on demand,
// an HTML view. Each tab is a ReportTabItem (name, request, source text); choosing a tab
// re-targets the grid, opening a request finds or adds its tab.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/Wnd.h"
#include "shared/skin/SkinScrollBar.h"
#include "tickdesk/grid/GridScrollHost.h"
#include "tickdesk/pageviews/ReportTabItem.h"
#include "tickdesk/pageviews/ReportTabTable.h"
#include "tickdesk/pageviews/VelCoolTab.h"

class CArchive;
class CDC;
class CViewCutPage;
class CZqGridTable;
struct CommNotify;
struct ReportTabSetting;
struct SavedViewState;
class StockEntry;

// The HTML view of HTML tabs and of the quote side page; the information pages (a folder
// above this one) set the maker. Without one, HTML tabs show nothing.
using TableHtmlViewMaker = CWnd* (*)(CWnd* pParent, UINT nId, LPCSTR lpszPath);
void SetTableHtmlViewMaker(TableHtmlViewMaker maker);
TableHtmlViewMaker GetTableHtmlViewMaker();
// The page-tab manager dialog in the mode that edits a table's tabs: true on OK, with the
// edited lines. Set by the dialog's folder; without one a click on the empty window does nothing.
using TableTabManager = bool (*)(CWnd* pOwner, CStringArray& lines);
void SetTableTabManager(TableTabManager manager);
TableTabManager GetTableTabManager();

// Tab images (the strip's keys) and item kinds of the report-tab files.
constexpr int32_t kTabImageGroup = 0x100;
constexpr int32_t kTabImageHtml = 0x400;
constexpr int32_t kTabImageHtmlPage = 0x800;
constexpr int32_t kTabImageLink = 0x40000000;
constexpr int32_t kTabImageScratch = 49;
// Ids of the children.
constexpr UINT kTableHorzBarId = 257;
constexpr UINT kTableVertBarId = 258;
constexpr UINT kTableHtmlViewId = 10163;
constexpr UINT kTableBarBitmap = 10300;
constexpr int kTableSplitterWidth = 5;
constexpr int kTableMaxTabs = 4096;

// The request's market list for the outer markets 0x5110 and 0x5210 (their twelve
// sub-markets), cleared for every other market word.
void FillOuterMarketList(ChartOpenRequest& request);
// Clears the list unless the market word is 0x5110 or 0x5210.
void KeepOuterMarketList(ChartOpenRequest& request);
// The window's parent as a page, or null.
CViewCutPage* GetParentCutPage(const CWnd* pWnd);
// Asks the page frame that holds the window to activate the page (the window's parent page
// when none is given); 0 without a page or frame.
int ActivatePageOfWindow(CWnd* pWnd, CViewCutPage* pPage, int nFlag);

class CTableBaseWnd : public CWnd, public GridScrollHost, public ReportTabTable {
    DECLARE_DYNCREATE(CTableBaseWnd)
public:
    CTableBaseWnd();
    ~CTableBaseWnd() override;

    // --- what the page view asks of its table window
    // A server answer; the table's result (-2 when it took none).
    virtual int ProcessAnswer(CommNotify* pNotify);
    // Asks for the table's data again.
    virtual void RefreshData();
    // The table's request packets, appended with the object that asked.
    virtual void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                 std::vector<int>& lengths);
    // The table window's grid, null without one.
    virtual CWnd* GetGrid();
    // Lays the grid out again in the table window and resets its view.
    virtual void RelayoutTable();
    virtual void ResetGridView();
    // The table takes the page as its parent again.
    virtual void ReparentTo(CWnd* pPage);
    // Escape in the table (a grid's own state); non-zero when it took it.
    virtual int OnKeyEscape() { return 0; }
    virtual CString GetTitle() const;
    virtual const StockEntry* GetSelectedStock() const;

    // --- the table window's own operations, in slot order
    afx_msg virtual int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg virtual void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg virtual void OnRButtonUp(UINT nFlags, CPoint point);
    // "BCGM_ONCHANGE_ACTIVE_TAB": wParam the tab index (or tab entry), lParam the TabNotify.
    virtual LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
    // "BCGM_ONRBUP_ACTIVE_TAB": wParam the new index, the TabNotify's code the old one.
    virtual LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam);
    virtual CWnd* SetParentWindow(CWnd* pParent);
    virtual void RelayoutAndReset(int a, int b);
    virtual LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    virtual int ReservedSlot() { return 0; }
    virtual void RequestData(int a, int b, void* pData);
    virtual const StockEntry* GetSelectedStockRecord();
    virtual int BeginPrinting(CDC* pDC, void* pInfo);
    virtual int PrintPage(CDC* pDC, void* pInfo);
    virtual int EndPrinting(CDC* pDC, void* pInfo);
    virtual int ExportText(LPCSTR lpszFile, int nKind);
    virtual int SaveList(LPCSTR lpszFile, int nKind, int nReserved);
    virtual BOOL IsGridValid(CWnd* pWnd) const;
    virtual CZqGridTable* CreateGrid(LPCSTR lpszName, ChartOpenRequest* pRequest, ReportTabItem* pItem, int a, int b,
                                     int c);
    virtual void GetTabCaption(CString& text, const ChartOpenRequest* pRequest, int a, int b);
    virtual int OpenRequest(ChartOpenRequest* pRequest, int nReloadTabs, int nExtra);
    virtual void SaveTabsToPage(int nFlag);
    virtual void SerializeGrid(CArchive& ar);
    virtual BOOL HidesScrollBars() const;
    virtual ReportTabItem* FindOrAddTab(LPCSTR lpszName, const ChartOpenRequest* pRequest, int* pIndex,
                                        CZqGridTable* pGrid);
    virtual ReportTabItem* FindTabForRequest(const ChartOpenRequest* pRequest, int* pIndex, LPCSTR lpszName);
    virtual int LoadTabs(ChartOpenRequest* pRequest, int nMode, LPCSTR lpszKey, const CStringArray* pSaved,
                         const SavedViewState* pState);
    virtual CString GetGridTitle() const;
    virtual int ExecuteTableCommand(UINT nId);
    virtual int ShowDetail() { return 0; }
    virtual void PrepareForRequest(const ChartOpenRequest* pRequest, int nFlag) {}
    virtual void SetTabText(const ChartOpenRequest* pRequest, int nIndex);
    virtual uint8_t* MakeReportRequest(uint32_t* pRequester, uint8_t sequence, int* pLength, int nMode,
                                       std::vector<const StockEntry*>* pStocks, std::vector<uint8_t*>* pPackets,
                                       std::vector<int>* pLengths);

    // --- non-virtual operations
    BOOL Create(const ChartOpenRequest* pRequest, const RECT& rect, CWnd* pParentPage, UINT nId);
    CZqGridTable* GetGridTable() const { return m_pGrid; }
    const ChartOpenRequest* GetGridSource() const;
    CSkinScrollBar* GetScrollBar(int nKind, CWnd* pGrid);
    int CollectStocks(std::vector<const StockEntry*>& stocks, int nMode);
    ReportTabItem* GetCurrentTabItem() const;
    int RemoveSelectionFromTabBlock(int nUnused);
    ReportTabItem* GetTabItem(int nIndex) const;
    void ClearTabs(BOOL bDeleteGrid);
    // The tabs emptied, then the one tab of the request (the detail and analysis windows).
    ReportTabItem* ResetTabs(LPCSTR lpszName, const ChartOpenRequest* pRequest, int* pIndex);
    ReportTabItem* AddTabFromEntry(LPCSTR lpszKey, LPCSTR lpszValue, ReportTabItem* pParent);
    BOOL IsTabNameUsed(LPCSTR lpszName) const;
    void ShowHtmlPage(ReportTabItem* pItem, BOOL bShow);
    CWnd* CreateHtmlView(LPCSTR lpszPath);
    int ShowFirstHtmlTab(ReportTabItem* pItem, int nFlag);
    BOOL UsesHtmlReport() const;
    // The tabs' archive: the count, then per tab its text and its item's request.
    void Serialize(CArchive& ar) override;

    // Layout of the children for the client size (the splitter's width given); run by WM_SIZE.
    void LayoutChildren(int cx, int cy);
    void PaintContent(CDC* pDC);

    // --- state the page and the tests read
    CVelCoolTab& GetTabStrip() { return m_strip; }
    const CStringArray& GetTabLines() const { return m_tabLines; }
    const std::vector<std::unique_ptr<ReportTabItem>>& GetTabItems() const { return m_items; }
    const CRect& GetSplitterRect() const { return m_splitter; }
    int GetHorzBarWidth() const { return m_nHorzBarWidth; }
    BOOL IsTabsOnTop() const { return m_bTabsOnTop; }
    void SetTabsOnTop(BOOL bTop);
    BOOL IsHtmlShown() const { return m_bHtmlShown; }
    CWnd* GetHtmlView() const { return m_pHtmlView; }
    ReportTabItem* GetLastTabOfGroup(uint16_t group) const;
    CViewCutPage* GetParentPage() const { return m_pParentPage; }

    // --- GridScrollHost
    CWnd* GetVerticalBar() override;
    CWnd* GetHorizontalBar() override;
    void RecalcLayout() override;

    // --- ReportTabTable (the strip's sub-item menus and the tab actions)
    CWnd* GetTableWindow() override { return this; }
    int OpenTabRequest(ChartOpenRequest& request, ReportTabItem* pItem, int nFlags) override;
    void RefreshTable() override { RequestData(-1, -1, nullptr); }
    bool AcceptsReportTabSettings() override { return true; }
    CStringArray& GetReportTabList() override { return m_tabLines; }
    CString GetReportTabKey() override;
    void LoadReportTabs(int nMode, LPCSTR lpszText, const CStringArray* pList, int nSelect) override;

    // The request the window shows (the page's current request in table mode).
    ChartOpenRequest m_request;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnTabChangedEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabRightButtonUpEntry(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The default grid setting (flags 0x10000, 1, 1, 1, 3, 0, no heading).
    static void DefaultSetting(ReportTabSetting& setting);
    // A grid made for the open type (the report types here), or null.
    virtual CZqGridTable* MakeGridForType(int nOpenType);
    void DestroyGrid();
    static void SetGridRequest(CZqGridTable* pGrid, const ChartOpenRequest& request);
    // The grid's name, and its column heading (the "缺省" template) into the setting and the tab item.
    static void NameGridAndItem(CZqGridTable* pGrid, LPCSTR lpszName, const ChartOpenRequest& request,
                                ReportTabItem* pItem, ReportTabSetting& setting);
    // The notice came from this process and from this window's own strip.
    bool IsOwnStripNotice(UINT message, WPARAM wParam, LPARAM lParam);
    int StripHeight();
    // The market group of a request's market word.
    static uint16_t GroupOf(const ChartOpenRequest& request) { return request.stock.type & 0xF000; }
    static bool IsBlockKind(uint32_t subType);
    // Selects the matched tab, gives its item the request and reports its index.
    ReportTabItem* SelectMatchedTab(int nIndex, ReportTabItem* pItem, const ChartOpenRequest& request, int* pIndex);

    CZqGridTable* m_pGrid = nullptr;  // owned
    CViewCutPage* m_pParentPage = nullptr;
    CWnd* m_pParentWnd = nullptr;
    CStringArray m_tabLines;
    CWnd* m_pHtmlView = nullptr;  // owned
    CVelCoolTab m_strip;
    BOOL m_bTabsShown = TRUE;
    BOOL m_bTabsOnTop = FALSE;
    BOOL m_bHtmlShown = FALSE;
    std::vector<std::unique_ptr<ReportTabItem>> m_items;
    CSkinScrollBar m_horzBar;
    CSkinScrollBar m_vertBar;
    HBITMAP m_hBarBitmap = NULL;
    uint32_t m_nMarketTabFlags = 0;
    ReportTabItem m_scratch;
    CRect m_splitter;
    CPoint m_dragOrigin;
    int m_nDragging = 0;
    int m_nHorzBarWidth = 120;
    std::map<uint16_t, ReportTabItem*> m_lastTabOfGroup;
};
