#include "tickdesk/pageviews/ViewReportAnalysis.h"

IMPLEMENT_DYNCREATE(CViewReportAnalysis, CViewCutPage)

CViewReportAnalysis::CViewReportAnalysis() {}
