/*
 * Adds only class-name creation; everything else comes from the base.
 */
#include "tickdesk/info/ViewSearchContent.h"

IMPLEMENT_DYNCREATE(CViewSearchContent, CZqHtmlView)

CViewSearchContent::CViewSearchContent() {}
