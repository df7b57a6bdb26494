#include "tickdesk/pageviews/ViewReport.h"

IMPLEMENT_DYNCREATE(CViewReport, CViewCutPage)

CViewReport::CViewReport() {}
