// CViewSearchContent: the search page's lower pane: what a search found; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewSearchContent : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSearchContent)
public:
    CViewSearchContent();
};
