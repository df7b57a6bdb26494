#include "tickdesk/info/ZqHtmlView.h"

IMPLEMENT_DYNCREATE(CZqHtmlView, CZqBaseView)

CZqHtmlView::CZqHtmlView() {}
