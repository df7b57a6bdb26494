/*
 * Supplies just the class-name creation; behaviour is all inherited.
 */
#include "tickdesk/info/ViewSearchIndex.h"

IMPLEMENT_DYNCREATE(CViewSearchIndex, CZqHtmlView)

CViewSearchIndex::CViewSearchIndex() {}
