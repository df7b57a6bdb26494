#include "tickdesk/frame/ChildFrameSplit.h"

IMPLEMENT_DYNCREATE(CChildFrameSplit, CZqChildFrame)

CChildFrameSplit::CChildFrameSplit() {}

BOOL CChildFrameSplit::IsSplitFrame() const { return TRUE; }

BOOL CChildFrameSplit::IsNeverSavedOnClose() const { return TRUE; }
