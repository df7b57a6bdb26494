// CZqSplitViewBase: a page view class of the page templates; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CZqSplitViewBase : public CViewCutPage {
    DECLARE_DYNCREATE(CZqSplitViewBase)
public:
    CZqSplitViewBase();
};
