#include "tickdesk/pageviews/ViewDetail.h"

IMPLEMENT_DYNCREATE(CViewDetail, CViewCutPage)

CViewDetail::CViewDetail() {}
