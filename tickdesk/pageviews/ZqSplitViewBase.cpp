/*
 * Supplies only the run-time class data and an empty constructor, leaving the behaviour to
 * CViewCutPage.
 */
#include "tickdesk/pageviews/ZqSplitViewBase.h"

IMPLEMENT_DYNCREATE(CZqSplitViewBase, CViewCutPage)

CZqSplitViewBase::CZqSplitViewBase() {}
