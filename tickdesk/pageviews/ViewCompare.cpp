#include "tickdesk/pageviews/ViewCompare.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"

IMPLEMENT_DYNCREATE(CViewCompare, CViewQuote)

CViewCompare::CViewCompare() {}

int CViewCompare::OpenGraphAnalysis(const ChartOpenRequest* pRequest) { return ::OpenGraphAnalysis(*this, pRequest, false); }
