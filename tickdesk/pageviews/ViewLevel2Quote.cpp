#include "tickdesk/pageviews/ViewLevel2Quote.h"

IMPLEMENT_DYNCREATE(CViewLevel2Quote, CViewCutPage)

CViewLevel2Quote::CViewLevel2Quote() {}
