// CViewSearchIndex: the search page's upper pane: the index of what can be searched; its content comes with its page.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewSearchIndex : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSearchIndex)
public:
    CViewSearchIndex();
};
