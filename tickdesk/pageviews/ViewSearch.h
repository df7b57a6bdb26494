// CViewSearch: the search page, a table page: its table window (the search results) paints
// itself, the page draws nothing of its own.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CViewSearch : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSearch)
public:
    CViewSearch();

protected:
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
};
