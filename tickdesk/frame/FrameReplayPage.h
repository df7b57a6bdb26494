// The history player's view of a page frame's active page (command 30280).
#pragma once
#include "tickdesk/tools/ReplayPage.h"

class CViewCutPage;
class CWnd;

class FrameReplayPage : public ReplayPage {
public:
    explicit FrameReplayPage(CViewCutPage* pPage) : m_pPage(pPage) {}
    int GetChartKind() override;
    // The active pane's figures, in its drawing order.
    std::vector<CZqBase*> GetChartObjects() override;

private:
    CViewCutPage* m_pPage;
};

// 30280 for chart kinds 3 to 9: the player over the page, modal; false for another page.
bool RunReplayDialog(CWnd* pParent, CViewCutPage* pPage);
