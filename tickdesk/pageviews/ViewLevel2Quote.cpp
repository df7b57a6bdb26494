/*
 * Turns F5 into a posted command, so the key handler returns before it runs; other keys go to
 * CViewQuote.
 */
#include "tickdesk/pageviews/ViewLevel2Quote.h"
#include "tickdesk/pageviews/PageChartCommands.h"

IMPLEMENT_DYNCREATE(CViewLevel2Quote, CViewQuote)

CViewLevel2Quote::CViewLevel2Quote() {}

int CViewLevel2Quote::KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_F5) {
        PostMessage(WM_COMMAND, kCmdTechAnalysis, 0);
        return 1;
    }
    return CViewQuote::KeyDownDefault(nChar, nRepCnt, nFlags);
}
