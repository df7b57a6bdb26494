/*
 * Adds only run-time class identity; drawing and hiding are inherited.
 */
#include "tickdesk/pages/ViewSuperStock.h"

IMPLEMENT_DYNCREATE(CViewSuperStock, CViewNewSplit)

CViewSuperStock::CViewSuperStock() {}
