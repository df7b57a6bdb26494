/*
 * Supplies run-time creation and an empty constructor, nothing more.
 */
#include "tickdesk/pageviews/ViewSuperStock.h"

IMPLEMENT_DYNCREATE(CViewSuperStock, CViewCutPage)

CViewSuperStock::CViewSuperStock() {}
