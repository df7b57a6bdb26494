#include "tickdesk/pageviews/ViewCompare.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"

IMPLEMENT_DYNCREATE(CViewCompare, CViewQuote)

CViewCompare::CViewCompare() {}

int CViewCompare::OpenGraphAnalysis(const ChartOpenRequest* pRequest) { return ::OpenGraphAnalysis(*this, pRequest, false); }

int CViewCompare::OpenTechnicalPane(StockEntry* pStock, int)
{
    // The pane host reuses the page's pane (or the shared one) and sets the request's period.
    OpenKLinePane(pStock, 0);
    if (auto* pPane = dynamic_cast<CCutTechAnalysis*>(GetActivePane()))
        pPane->SetActiveFigure(pPane->GetMainFigure());
    return 1;
}
