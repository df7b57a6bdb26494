/*
 * Makes the class creatable at run time; behaviour comes from CViewCutPage.
 */
#include "tickdesk/pageviews/ViewSearchContent.h"

IMPLEMENT_DYNCREATE(CViewSearchContent, CViewCutPage)

CViewSearchContent::CViewSearchContent() {}
