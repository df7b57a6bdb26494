// CViewLevel2Quote: a page view class of the page templates; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewLevel2Quote : public CViewCutPage {
    DECLARE_DYNCREATE(CViewLevel2Quote)
public:
    CViewLevel2Quote();
};
