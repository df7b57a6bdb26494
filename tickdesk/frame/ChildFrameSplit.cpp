#include "tickdesk/frame/ChildFrameSplit.h"

IMPLEMENT_DYNCREATE(CChildFrameSplit, CChildFrame)

CChildFrameSplit::CChildFrameSplit() {}

BOOL CChildFrameSplit::IsSplitFrame() const { return TRUE; }

BOOL CChildFrameSplit::IsNeverSavedOnClose() const { return TRUE; }
