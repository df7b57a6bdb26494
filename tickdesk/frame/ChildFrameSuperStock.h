// CChildFrameSuperStock: a page frame class of the page templates.
#pragma once
#include "tickdesk/frame/ChildFrameSplit.h"

class CChildFrameSuperStock : public CChildFrameSplit {
    DECLARE_DYNCREATE(CChildFrameSuperStock)
public:
    CChildFrameSuperStock();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
};
