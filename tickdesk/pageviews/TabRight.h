// CTabRight: the vertical tab strip of the right-hand view: a column of one-character tabs
// down the view's right edge, beside the panel. Each tab's key is a panel id; the tabs follow
// the page kind and the market group of the stock shown.
#pragma once
#include <cstdint>
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pageviews/VelCoolTab.h"

// The view that keeps the panel windows by id.
class RightPanelOwner {
public:
    virtual ~RightPanelOwner() = default;
    virtual CWnd* FindPanelWindow(int id) = 0;
    // The strip's tabs were rebuilt: the column may have come, gone or changed its width.
    virtual void OnPanelTabsChanged() {}
};

constexpr uint32_t kTabRightStyle = 0x80000;
constexpr uint32_t kTabRightStripFlag = 0x8000;
// Each tab starts this many pixels above the previous tab's end.
constexpr int16_t kTabRightGap = 3;

// The option "选项" / "右边小图只显示ie页面" of the menu filter file; the shell sets the reader.
using RightIeOnlyReader = bool (*)();
void SetRightIeOnlyReader(RightIeOnlyReader reader);
bool ReadRightIeOnly();

class CTabRight : public CVelCoolTab {
    DECLARE_DYNCREATE(CTabRight)
public:
    CTabRight();

    virtual int FindPanelTab(int id) const;
    // Rebuilds the tabs for the page kind and market; 0 with nothing changed for the same kind
    // and market group, else 0 or 1 as the choice of panels answers.
    virtual int SetStock(BOOL indexFlag, int pageKind, MarketType market);
    // The column's rectangle into rect; the other rectangle loses its width and a pixel at
    // its right, where the column stands.
    virtual void AdjustRect(CRect* rect, CRect* other);
    // (0, 0, column width, the cells' height); empty and FALSE without tabs.
    BOOL CalcColumnRect(CRect& rect);
    // The widest caption with its margins, at least a Chinese character's.
    int GetColumnWidth() const;
    // A tab's height; each further tab adds this less the gap.
    int GetCellHeight();
    int EnsureVisible(int index) override;
    void DrawTabs(CDC* pDC) override;
    void AddPanelTab(int id, int position);
    void HidePanels();
    void SetOwner(RightPanelOwner* owner) { m_owner = owner; }
    int GetPanelId(int index) const;

private:
    // How many tabs the column's height shows at once (at least 1).
    int VisibleCells();
    void DrawCell(CDC* pDC, TabItem* tab, bool emphasised);

    RightPanelOwner* m_owner = nullptr;
    int m_pageKind = -1;
    MarketType m_market = 0;
};
