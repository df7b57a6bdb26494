// CViewLevel2Quote: the level-2 quote page: F5 goes to the technical chart (技术分析).
#pragma once
#include "tickdesk/pageviews/ViewQuote.h"

class CViewLevel2Quote : public CViewQuote {
    DECLARE_DYNCREATE(CViewLevel2Quote)
public:
    CViewLevel2Quote();
    int KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
