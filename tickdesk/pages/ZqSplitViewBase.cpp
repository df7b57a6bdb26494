#include "tickdesk/pages/ZqSplitViewBase.h"

IMPLEMENT_DYNCREATE(CZqSplitViewBase, CViewCutPage)

CZqSplitViewBase::CZqSplitViewBase() {}
