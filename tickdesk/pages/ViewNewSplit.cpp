#include "tickdesk/pages/ViewNewSplit.h"

IMPLEMENT_DYNCREATE(CViewNewSplit, CZqSplitViewBase)

CViewNewSplit::CViewNewSplit() {}
