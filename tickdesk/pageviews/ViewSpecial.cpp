/*
 * Makes the page creatable at run time; its constructor is empty.
 */
#include "tickdesk/pageviews/ViewSpecial.h"

IMPLEMENT_DYNCREATE(CViewSpecial, CViewCutPage)

CViewSpecial::CViewSpecial() {}
