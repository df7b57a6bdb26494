#include "tickdesk/pageviews/ViewQuote.h"

IMPLEMENT_DYNCREATE(CViewQuote, CViewCutPage)

CViewQuote::CViewQuote() {}
