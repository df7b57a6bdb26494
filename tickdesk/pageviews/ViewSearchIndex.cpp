/*
 * Adds run-time creation to CViewCutPage, with an empty constructor.
 */
#include "tickdesk/pageviews/ViewSearchIndex.h"

IMPLEMENT_DYNCREATE(CViewSearchIndex, CViewCutPage)

CViewSearchIndex::CViewSearchIndex() {}
