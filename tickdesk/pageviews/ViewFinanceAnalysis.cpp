/*
 * Registers the page class for runtime creation on top of CViewCutPage.
 */
#include "tickdesk/pageviews/ViewFinanceAnalysis.h"

IMPLEMENT_DYNCREATE(CViewFinanceAnalysis, CViewCutPage)

CViewFinanceAnalysis::CViewFinanceAnalysis() {}
