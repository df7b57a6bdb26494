// CDlgToolBarRight: the right information bar (4096): a strip of buttons (dialog 10312) over
// the right-hand view, sized per market group in the program's one size store.
#pragma once
#include "platform/classlib/Dialog.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/shell/DlgToolBarBase.h"

constexpr UINT kRightStripDialog = 10312;
constexpr int kRightBarWidth = 238;
constexpr int kRightBarHeight = 200;

// The view the bar hosts (id 0xE900); subsystems that bring their own right-hand view set a
// maker, else the bar makes a plain one. The security it shows, when it knows one.
class RightBarView {
public:
    virtual ~RightBarView() = default;
    virtual CWnd* GetWindow() = 0;
    virtual bool GetShownStock(StockKey&) { return false; }
    // The page type and market word of ShowForPage with show flag 2.
    virtual void OnPageShown(int, int, MarketType) {}
    // The page the view shows, when it is one.
    virtual CViewCutPage* GetPage() { return nullptr; }
    // The stock of the frame's page beside the bar.
    virtual void ShowPageStock(const StockEntry*) {}
};
using RightBarViewMaker = RightBarView* (*)(CWnd* pBar, UINT nID);
void SetRightBarViewMaker(RightBarViewMaker maker);

// The strip of the right bar, for the rest of the program (null without one).
CDialog* GetRightBarStrip();

class CDlgToolBarRight : public CDlgToolBarBase, public SidePageBar {
    DECLARE_DYNAMIC(CDlgToolBarRight)
public:
    CDlgToolBarRight();
    ~CDlgToolBarRight() override;

    CSize GetDefaultSize() override { return CSize(kRightBarWidth, kRightBarHeight); }
    void LayoutContent() override;
    void DestroyContent() override;
    int ShowBar(int nMode) override;
    void ShowForPage(int nShow, int nPageType, const StockKey* pStock) override;
    void OnSecurityChanged(MarketType word) override;
    // The frame's page changed: the view shows its stock, its strip the kind and market.
    void ShowSidePage(int nPageKind, const StockEntry* pStock) override;
    // The page frame's side column: 1 opens the bar, 0 closes it, 2 toggles; 1 when it changed.
    int SetSideColumn(int nMode, int nArgument, int nReserved) override;
    CViewCutPage* GetSidePage() override { return m_pView != nullptr ? m_pView->GetPage() : nullptr; }

    // The size of a group (the current size stored for a group not yet known).
    CSize GetMarketSize(uint16_t group);
    void SetMarketSize(uint16_t group, CSize size);
    uint16_t GetCurrentGroup() const { return m_nGroup; }
    RightBarView* GetView() const { return m_pView; }
    CDialog* GetStrip() const { return m_pStrip; }

    // Reads the sizes from the settings file (once for the program).
    static void LoadMarketSizes();
    // Writes them (the main frame's close does it once).
    static void SaveMarketSizes();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

private:
    RightBarView* m_pView = nullptr;
    CDialog* m_pStrip = nullptr;
    uint16_t m_nGroup = 0;
};
