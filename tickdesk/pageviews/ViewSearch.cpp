#include "tickdesk/pageviews/ViewSearch.h"

IMPLEMENT_DYNCREATE(CViewSearch, CViewCutPage)

CViewSearch::CViewSearch() {}
