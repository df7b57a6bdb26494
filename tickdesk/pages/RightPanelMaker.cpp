/*
 * Turns a panel id into a created pane that follows its view, and registers that function for the
 * right-hand views through SetRightPanelMaker.
 */
#include "tickdesk/pages/RightPanelMaker.h"
#include <memory>
#include "tickdesk/pages/DefFinance.h"
#include "tickdesk/pages/DefRightChartValue.h"
#include "tickdesk/pages/DefRightPlacing.h"
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pageviews/ViewRight.h"

CWnd* MakeRightPanel(CWnd* view, int id)
{
    if (view == nullptr || view->GetSafeHwnd() == NULL)
        return nullptr;
    std::unique_ptr<CDefRightBase> panel;
    switch (id) {
    case kPanelFinance: panel = std::make_unique<CDefFinance>(); break;
    case kPanelRights: panel = std::make_unique<CDefRightPlacing>(); break;
    case kPanelValue: panel = std::make_unique<CDefRightChartValue>(); break;
    default: return nullptr;
    }
    // The unique_ptr still owns the pane here, so a failed Create frees it; release hands it over
    // after FollowView.
    if (!panel->Create(view, static_cast<UINT>(id)))
        return nullptr;
    panel->FollowView();
    return panel.release();
}

void InstallRightSmallPanels() { SetRightPanelMaker(&MakeRightPanel); }
