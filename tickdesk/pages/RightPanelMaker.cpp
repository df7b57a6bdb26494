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
    if (!panel->Create(view, static_cast<UINT>(id)))
        return nullptr;
    panel->FollowView();
    return panel.release();
}

namespace {
CDefRightBase* AsPanel(CWnd* window) { return dynamic_cast<CDefRightBase*>(window); }

// A hidden pane shows the page's stock by itself once it is shown (FollowView), so only a
// visible one is told here: the stock is fetched once either way.
void ShowPanelStock(CWnd* window, int, const StockEntry* stock)
{
    if (CDefRightBase* panel = AsPanel(window); panel != nullptr && (panel->GetStyle() & WS_VISIBLE) != 0)
        panel->ShowStock(stock);
}

void RefreshPanel(CWnd* window, const StockEntry* stock)
{
    if (CDefRightBase* panel = AsPanel(window))
        panel->ShowStock(stock);
}

void ReleasePanel(CWnd* window)
{
    if (CDefRightBase* panel = AsPanel(window))
        panel->DeleteGrid();
}
}  // namespace

void InstallRightSmallPanels()
{
    SetRightPanelMaker(&MakeRightPanel);
    RightPanelCalls calls;
    calls.showStock = &ShowPanelStock;
    calls.refresh = &RefreshPanel;
    calls.release = &ReleasePanel;
    SetRightPanelCalls(calls);
}
