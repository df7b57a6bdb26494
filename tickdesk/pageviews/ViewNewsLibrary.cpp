/*
 * Registers the page view for run-time creation and adds no behaviour to its base.
 */
#include "tickdesk/pageviews/ViewNewsLibrary.h"

IMPLEMENT_DYNCREATE(CViewSpecial, CViewCutPage)

CViewSpecial::CViewSpecial() {}
