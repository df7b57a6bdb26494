// CChildFrameSplit: a page frame class of the page templates.
#pragma once
#include "tickdesk/frame/ChildFrame.h"

class CChildFrameSplit : public CChildFrame {
    DECLARE_DYNCREATE(CChildFrameSplit)
public:
    CChildFrameSplit();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
};
