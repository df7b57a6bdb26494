#include "tickdesk/pageviews/ViewTLFX.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"

IMPLEMENT_DYNCREATE(CViewTLFX, CViewQuote)

CViewTLFX::CViewTLFX() {}

int CViewTLFX::OpenGraphAnalysis(const ChartOpenRequest* pRequest) { return ::OpenGraphAnalysis(*this, pRequest, true); }

int CViewTLFX::OpenTechnicalPane(StockEntry* pStock, int) { return OpenKLinePane(pStock, 1); }
