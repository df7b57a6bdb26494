#include "tickdesk/pages/FLHomeView.h"

IMPLEMENT_DYNCREATE(CFLHomeView, CViewCutPage)

CFLHomeView::CFLHomeView() {}
