/*
 * Gives the page a 100 x 100 scroll size and draws nothing itself.
 */
#include "tickdesk/pageviews/ViewSearch.h"

IMPLEMENT_DYNCREATE(CViewSearch, CViewCutPage)

CViewSearch::CViewSearch() {}

void CViewSearch::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CViewSearch::OnDraw(CDC*) {}
