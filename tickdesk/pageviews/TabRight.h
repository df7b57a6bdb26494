// CTabRight: the vertical tab strip of the right-hand view. Each tab's key is a panel id; the
// tabs follow the page kind and the market group of the stock shown.
#pragma once
#include <cstdint>
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pageviews/VelCoolTab.h"

// The view that keeps the panel windows by id.
class RightPanelOwner {
public:
    virtual ~RightPanelOwner() = default;
    virtual CWnd* FindPanelWindow(int id) = 0;
};

constexpr uint32_t kTabRightStyle = 0x80000;
constexpr uint32_t kTabRightStripFlag = 0x8000;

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
    // The bar rectangle into rect; the other rectangle loses the bar's height and a pixel.
    virtual void AdjustRect(CRect* rect, CRect* other);
    void AddPanelTab(int id, int position);
    void HidePanels();
    void SetOwner(RightPanelOwner* owner) { m_owner = owner; }
    int GetPanelId(int index) const;

private:
    RightPanelOwner* m_owner = nullptr;
    int m_pageKind = -1;
    MarketType m_market = 0;
};
