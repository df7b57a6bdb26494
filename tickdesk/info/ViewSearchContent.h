// CViewSearchContent: the search page's lower row, the browser view of what a search found.
// The page frame makes it by class name.
#pragma once
#include "tickdesk/info/ZqHtmlView.h"

class CViewSearchContent : public CZqHtmlView {
    DECLARE_DYNCREATE(CViewSearchContent)
public:
    CViewSearchContent();
};
