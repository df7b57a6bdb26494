/*
 * Walks from the active frame through its view to the K-line pane and has that redraw its cost
 * distribution, and registers this walk with the two places that trigger it.
 */
#include "tickdesk/info/RecalcActiveTechAnalysis.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {
constexpr int kAnalysisPaneKind = 4;
}  // namespace

void RecalcActiveTechAnalysis()
{
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr)
        return;
    CZqBaseView* view = frame->GetFrameActiveView();
    if (view == nullptr)
        return;
    // A null pane or one of another type fails the cast and is skipped.
    if (auto* pane = dynamic_cast<CCutTechAnalysis*>(view->GetKLinePane(kAnalysisPaneKind)))
        pane->ShowCostDistribution(nullptr, -1);
}

void InstallTechAnalysisRecalc()
{
    GetServiceCommandHooks().recalcTechAnalysis = [](CZqChildFrame*) { RecalcActiveTechAnalysis(); };
    SetRightCostRecalc(&RecalcActiveTechAnalysis);
}
