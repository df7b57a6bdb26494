// CZqHtmlView: a page view class of the page templates; its content comes with its page.
#pragma once
#include "tickdesk/pages/ZqBaseView.h"

class CZqHtmlView : public CZqBaseView {
    DECLARE_DYNCREATE(CZqHtmlView)
public:
    CZqHtmlView();
};
