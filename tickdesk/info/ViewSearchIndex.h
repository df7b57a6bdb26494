// CViewSearchIndex: the search page's upper row, the browser view of the index of what can be
// searched. The page frame makes it by class name.
#pragma once
#include "tickdesk/info/ZqHtmlView.h"

class CViewSearchIndex : public CZqHtmlView {
    DECLARE_DYNCREATE(CViewSearchIndex)
public:
    CViewSearchIndex();
};
