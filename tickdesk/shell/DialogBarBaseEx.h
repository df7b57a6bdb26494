// CDialogBarBaseEx: the information tab bar, bar 4097 of the main frame. Its one child is a
// split view whose tabs are information pages about the current stock: always "信息地雷"
// and "分类资料", then the pages the "InfoTabPage" section of the profile lists.
#pragma once
#include <cstdint>
#include "tickdesk/shell/DlgToolBarBase.h"

class CMapWordToPtr;
struct ChartOpenRequest;
class CVelSplitViewInfo;
class StockEntry;

class CDialogBarBaseEx : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDialogBarBaseEx)
public:
    CDialogBarBaseEx();
    ~CDialogBarBaseEx() override;

    CVelSplitViewInfo* GetSplitView() const { return m_pSplitView; }
    CSize GetDefaultSize() override { return CSize(200, 200); }
    // Mode 0: the square of side nThickness in the top right corner; 1: the bar base's sizing
    // strip; 2: one pixel off the side that faces the frame's client area; others: unchanged.
    CRect GetEdgeRect(const CRect& rc, int nThickness, int nMode, HCURSOR* pCursor = nullptr) const override;
    // The split view over the client area less its edge.
    void LayoutContent() override;
    void DestroyContent() override;
    // The information tree bar's font for the bar, then the layout again.
    void ApplyFont();
    // The split view's request (length 0 and null without it).
    uint8_t* BuildRequest(int16_t* pLength);
    // The stock for the split view's pages.
    int ShowStock(const StockEntry* pStock, int nData);
    // The 信息地雷 tab made the current one, the focus left where it was; FALSE without it.
    BOOL ShowInfoMineTab();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AddConfiguredPages(const ChartOpenRequest& base);

    CVelSplitViewInfo* m_pSplitView = nullptr;
};

// Bar 4097 comes from here.
void InstallInfoTabBar();
// The information tab bar of the frame's map, made when missing, shown on its 信息地雷 tab;
// null when it cannot be made.
CDialogBarBaseEx* OpenInfoTabBar(CMapWordToPtr* pBarMap, CWnd* pFrame);
