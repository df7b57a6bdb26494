// CChildFrame: a page frame class of the page templates.
#pragma once
#include "tickdesk/frame/ZqChildFrame.h"

class CChildFrame : public CZqChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
};
