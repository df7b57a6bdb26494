// CChildFrameSuperStock: a page frame class of the page templates.
#pragma once
#include "tickdesk/frame/ZqChildFrame.h"

class CChildFrameSuperStock : public CZqChildFrame {
    DECLARE_DYNCREATE(CChildFrameSuperStock)
public:
    CChildFrameSuperStock();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
};
