#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"

IMPLEMENT_DYNCREATE(CViewGraphAnalyse, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewGraphAnalyse, CViewCutPage)
    ON_REGISTERED_MESSAGE_NAME("Info Module Operate Message", OnInfoModuleMessage)
END_MESSAGE_MAP()

CViewGraphAnalyse::CViewGraphAnalyse() {}

int CViewGraphAnalyse::OpenGraphAnalysis(const ChartOpenRequest* pRequest)
{
    return ::OpenGraphAnalysis(*this, pRequest, true);
}

LRESULT CViewGraphAnalyse::OnInfoModuleMessage(WPARAM, LPARAM) { return -1; }
