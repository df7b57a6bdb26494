#include "tickdesk/info/InfoTreeDisp.h"

IMPLEMENT_DYNCREATE(CInfoTreeDisp, CViewCutPage)

CInfoTreeDisp::CInfoTreeDisp() {}
