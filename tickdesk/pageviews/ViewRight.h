// CViewRight: the right-hand page view beside a stock's chart pages. Under a vertical tab
// strip it shows either the right-hand pane group or one of its own panel windows, kept by
// panel id; keys and the wheel go to the selected panel.
#pragma once
#include <map>
#include "tickdesk/pageviews/TabRight.h"
#include "tickdesk/pageviews/ViewCutPage.h"

constexpr int kRightPaneKind = 10;

// Makes the panel window of an id (40030, 40032, 40034) as a child of the view; null for
// none. The panel classes live above this folder and put their maker in place.
using RightPanelMaker = CWnd* (*)(CWnd* view, int id);
void SetRightPanelMaker(RightPanelMaker maker);

class CViewRight : public CViewCutPage, public RightPanelOwner {
    DECLARE_DYNCREATE(CViewRight)
public:
    CViewRight();
    ~CViewRight() override;

    CWnd* FindPanelWindow(int id) override;
    // 1 when registered; a second window for an id is destroyed and deleted (0).
    int AddPanelWindow(int id, CWnd* window);
    void DeletePanels();
    // The panel of the id: its window made when none is and its tab added.
    CWnd* CreatePanelById(int id, int position);
    CTabRight* GetRightTab() const;
    int GetCurrentPanel() const { return m_currentPanel; }
    void SetCreateManager(bool create) { m_createManager = create; }

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnInitialUpdate() override;
    CVelCoolTab* ShowTabStrip(int nFlags, CVelCoolTab* pStrip) override;
    // Selects a panel or page of the right-hand group (40000-40040).
    void SelectPanel(int id);
    // 40008 when the strip has the cost tab (selected), else -1.
    int AcceptBottomCommand(int id);
    int OnTabItemClick(WPARAM nIndex, const TabNotify* pNotify) override;
    int OnTabItemRightClick(WPARAM nIndex, const TabNotify* pNotify) override;
    int KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    BOOL IsRightPane() const override { return TRUE; }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    CWnd* SelectedPanelWindow();
    // The panels this view makes itself when no maker is in place (the rights-issue list).
    CWnd* MakeOwnPanel(int id);
    CRect GetPanelRect();
    void ShowOnlyPanel(int id);

    std::map<int, CWnd*> m_panels;  // owned
    int m_currentPanel = 40000;
    bool m_createManager = true;
};
