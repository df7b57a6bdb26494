// The right information bar's view: a CViewRight under the bar's strip, following the stock,
// the page kind and the market of the frame's page beside it.
#pragma once
#include "tickdesk/shell/DlgToolBarRight.h"

class CViewRight;

class RightBarViewRight : public RightBarView {
public:
    // The view as the bar's child with the id, initialised at once; GetWindow() is null when
    // it could not be made.
    RightBarViewRight(CWnd* pBar, UINT nID);
    ~RightBarViewRight() override;
    RightBarViewRight(const RightBarViewRight&) = delete;
    RightBarViewRight& operator=(const RightBarViewRight&) = delete;

    CWnd* GetWindow() override;
    bool GetShownStock(StockKey& key) override;
    // The strip's tabs for the kind and market; the selected panel stays when the new tabs
    // have it, else the first tab is selected.
    void OnPageShown(int nIndexFlag, int nPageKind, MarketType word) override;
    CViewCutPage* GetPage() override;
    void ShowPageStock(const StockEntry* pStock) override;
    CViewRight* GetView();

private:
    CViewRight* m_pView = nullptr;  // deletes itself with its window
    HWND m_hView = NULL;
};

// The right bar's view maker that puts a CViewRight in the bar.
RightBarView* MakeRightBarViewRight(CWnd* pBar, UINT nID);
void InstallRightBarView();
