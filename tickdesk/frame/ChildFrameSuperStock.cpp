#include "tickdesk/frame/ChildFrameSuperStock.h"

IMPLEMENT_DYNCREATE(CChildFrameSuperStock, CChildFrameSplit)

CChildFrameSuperStock::CChildFrameSuperStock() {}

BOOL CChildFrameSuperStock::IsSplitFrame() const { return FALSE; }

BOOL CChildFrameSuperStock::IsNeverSavedOnClose() const { return TRUE; }
