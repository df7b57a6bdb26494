// CViewRight: the right-hand page view beside a stock's chart pages. Beside a vertical tab
// strip it shows either the right-hand pane group or one of its own panel windows, kept by
// panel id; keys and the wheel go to the selected panel.
#pragma once
#include <map>
#include "tickdesk/pageviews/TabRight.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CCutRMainManager;

constexpr int kRightPaneKind = 10;

// Makes the panel window of an id (40030, 40032, 40034) as a child of the view; null for
// none. The panel classes live above this folder and put their maker in place.
using RightPanelMaker = CWnd* (*)(CWnd* view, int id);
void SetRightPanelMaker(RightPanelMaker maker);

// What the view asks of a panel window the maker made: show the page's stock for the panel
// id, refresh with a stock, drop its grid before the window goes. Each may be null.
struct RightPanelCalls {
    void (*showStock)(CWnd* panel, int id, const StockEntry* stock) = nullptr;
    void (*refresh)(CWnd* panel, const StockEntry* stock) = nullptr;
    void (*release)(CWnd* panel) = nullptr;
};
void SetRightPanelCalls(const RightPanelCalls& calls);

// The active page's cost distribution again (40008); the information pages put it in place.
using RightCostRecalc = void (*)();
void SetRightCostRecalc(RightCostRecalc recalc);

// The option "右边小图只显示ie页面": the right-hand page opens on the web page alone.
constexpr DWORD kRightWebOnlyStyle = 0x2000000;
// The code a stock change is announced to the linked pages with.
constexpr int kRightStockAnnounce = 34;

class CViewRight : public CViewCutPage, public RightPanelOwner {
    DECLARE_DYNCREATE(CViewRight)
public:
    CViewRight();
    ~CViewRight() override;

    CWnd* FindPanelWindow(int id) override;
    // The column of tabs and the panels follow the strip's new tabs.
    void OnPanelTabsChanged() override;
    // 1 when registered; a second window for an id is destroyed and deleted (0).
    int AddPanelWindow(int id, CWnd* window);
    void DeletePanels();
    // The value, rights-issue and finance panels made and registered (hidden), so that a tab
    // click finds them.
    void CreatePanels();
    // The panel of the id: its window made when none is and its tab added.
    CWnd* CreatePanelById(int id, int position);
    CTabRight* GetRightTab() const;
    // The client area less the column of tabs at its right: where a panel stands.
    CRect GetPanelRect();
    int GetCurrentPanel() const { return m_currentPanel; }
    // The right-hand pane group's requests with the sequence of the page beside the view.
    void RequestPanels(uint8_t sequence);
    // The right-hand pane group: the pane host's, else the one the view holds as an object.
    CCutRMainManager* FindRightManager() const;
    void SetCreateManager(bool create) { m_createManager = create; }
    // Text-mode scroll sizes 0 x 0; with a kind the right-hand pane manager of that kind.
    void InitRightManager(int kind);
    // The request of the stock the right-hand bottom pane shows, else the linked page's.
    ChartOpenRequest* GetStockRequest();
    // The pane host's opening, then the panel of the request's sub-type on the strip (unless
    // keepPanel); the strip is hidden either way.
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int keepPanel, int forceTrend) override;

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnInitialUpdate() override;
    CVelCoolTab* ShowTabStrip(int nFlags, CVelCoolTab* pStrip) override;
    // Selects a panel or page of the right-hand group (40000-40040).
    void SelectPanel(int id);
    // 40008 when the strip has the cost tab (selected), else -1.
    int AcceptBottomCommand(int id);
    int OnTabItemClick(WPARAM nIndex, const TabNotify* pNotify) override;
    int OnTabItemRightClick(WPARAM nIndex, const TabNotify* pNotify) override;
    int KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Code 4096 as the quote page answers it.
    int HandleStockCommand(int nCode, const StockEntry* pStock) override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    BOOL IsRightPane() const override { return TRUE; }
    // The panel requests of the right-hand pane group (40030-40035) and 40008.
    int ChartCommand(int command, LPARAM param) override;
    void Relayout(int left, int top, int right, int bottom, int flags) override;
    // The strip shown as a page's (with a choice of tabs), then placed as the column.
    void RecalcTabLayout() override;
    // The main pane's room: beside the column, as a panel's.
    void GetDrawRect(CRect& rect) override;
    // The stock notice goes to the main pane alone, never on to other units.
    void BroadcastStockToUnits(int nKind, int* pCounter) override;
    int FollowMasterPage(int nKind, const StockEntry* pStock, BOOL bNoShow, CWnd* pWindow) override;
    void SerializeTableView(CArchive& ar) override;
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    afx_msg void OnBottomPageCommand(UINT nId) { SelectPanel(static_cast<int>(nId)); }

    DECLARE_MESSAGE_MAP()

private:
    CWnd* SelectedPanelWindow();
    // The panels this view makes itself when no maker is in place (the rights-issue list).
    CWnd* MakeOwnPanel(int id);
    // The column of tabs down the right edge; the view's own panels fill the rest.
    void LayoutStrip();
    void ShowOnlyPanel(int id, bool tellStock = true);
    void ShowPanelStock(CWnd* window, int id);
    void ShowInMainPane(const StockEntry* stock);
    // The right-hand pane manager (made for the kind when the host has none).
    CCutBase* CreateRightManager(int kind);
    // Enter, Esc, Page Up and Page Down of a page that keeps its own box.
    int OwnBoxKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    int PanelRequest(int id, const struct PageNotice* notice);

    std::map<int, CWnd*> m_panels;  // owned
    int m_currentPanel = 40000;
    bool m_createManager = true;
};
