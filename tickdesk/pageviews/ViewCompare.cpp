#include "tickdesk/pageviews/ViewCompare.h"

IMPLEMENT_DYNCREATE(CViewCompare, CViewCutPage)

CViewCompare::CViewCompare() {}
