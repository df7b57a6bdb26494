// CViewReportAnalysis: a page view class of the page templates; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewReportAnalysis : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReportAnalysis)
public:
    CViewReportAnalysis();
};
