// CViewNewSplit: a page view class of the page templates; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ZqSplitViewBase.h"

class CViewNewSplit : public CZqSplitViewBase {
    DECLARE_DYNCREATE(CViewNewSplit)
public:
    CViewNewSplit();
};
