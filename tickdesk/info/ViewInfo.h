// CViewInfo: a page view class of the page templates; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
public:
    CViewInfo();
};
