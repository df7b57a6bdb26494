#include "UnitTestSupport.h"

IMPLEMENT_DYNCREATE(CStandInPage, CViewCutPage)
IMPLEMENT_DYNCREATE(CCountingTabView, CZqTabManagerView)

BEGIN_MESSAGE_MAP(CCountingTabView, CZqTabManagerView)
    ON_MESSAGE(kLastTabClosedMessage, OnLastTabClosed)
END_MESSAGE_MAP()
