// CChildFrameSplit: a page frame class of the page templates.
#pragma once
#include "tickdesk/frame/ZqChildFrame.h"

class CChildFrameSplit : public CZqChildFrame {
    DECLARE_DYNCREATE(CChildFrameSplit)
public:
    CChildFrameSplit();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
};
