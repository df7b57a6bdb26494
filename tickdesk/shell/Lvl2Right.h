// CLvl2Right: the docked bar (4104) that hosts one right-hand view beside the pages, for
// example next to the Level-2 quote pages. Its extent follows the market group of the stock
// it shows (the program's one size store, written at close) and it draws a one-pixel border
// on the side facing its docking edge.
#pragma once
#include "tickdesk/pageviews/Lvl2RightSizes.h"
#include "tickdesk/shell/DlgToolBarBase.h"

class CViewRight;

constexpr UINT kLvl2RightViewId = 0xE900;
constexpr int kLvl2RightViewKind = 18;

class CLvl2Right : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CLvl2Right)
public:
    CLvl2Right();
    ~CLvl2Right() override;

    CSize GetDefaultSize() override { return CSize(kLvl2RightWidth, kLvl2RightHeight); }
    void LayoutContent() override;
    void DestroyContent() override;
    void ShowForPage(int nShow, int nPageType, const StockKey* pStock) override;
    void OnSecurityChanged(MarketType word) override;
    // Mode 0: the border-sized square at the bottom right; 2: one pixel off the edge facing
    // the docking side; other modes as the base.
    CRect GetEdgeRect(const CRect& rc, int nThickness, int nMode, HCURSOR* pCursor = nullptr) const override;

    // Group 0 takes the group of the stock the view's main pane shows; 0 when there is none.
    int StoreSize(uint16_t group, CSize size);
    CSize GetSizeForGroup(uint16_t group);
    // The market group of the main pane's stock (0: none).
    uint16_t GetShownGroup() const;
    uint16_t GetCurrentGroup() const { return m_sizes.currentGroup; }
    CViewRight* GetView() const { return m_pView; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void SyncExtent(bool fromBar);
    void ReleaseView();

    CViewRight* m_pView = nullptr;
    Lvl2RightSizes m_sizes;
};
