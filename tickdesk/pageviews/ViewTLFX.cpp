#include "tickdesk/pageviews/ViewTLFX.h"

IMPLEMENT_DYNCREATE(CViewTLFX, CViewCutPage)

CViewTLFX::CViewTLFX() {}
