#include "tickdesk/pages/ZqGraphicFinanceView.h"

IMPLEMENT_DYNCREATE(CZqGraphicFinanceView, CViewCutPage)

CZqGraphicFinanceView::CZqGraphicFinanceView() {}
