#include "tickdesk/pageviews/ViewMulti.h"

IMPLEMENT_DYNCREATE(CViewMulti, CViewCutPage)

CViewMulti::CViewMulti() {}
