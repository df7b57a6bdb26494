#include "tickdesk/info/ViewInfo.h"

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

CViewInfo::CViewInfo() {}
